// Base of the save records: each record is plain data whose public fields are written, in declaration
// order, as one JSON object in its own file in the data folder.
#pragma once

namespace OrvaneCore::SaveSystem {

struct BaseSaveData {};

}  // namespace OrvaneCore::SaveSystem
