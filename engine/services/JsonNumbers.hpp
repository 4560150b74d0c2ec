// Numbers in JSON text read from the player's device that no floating type can hold ("1e999"). The JSON
// parser refuses the whole text for one of them; the files the game reads treat such a value like any other
// value it cannot use, so one bad number costs only its own field.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Engine::JsonNumbers {

// `text` with every number outside strings whose magnitude is beyond double's range replaced by null, or
// nothing when there is no such number (the usual case: no copy is made). Other text is left as it is, so
// text that is not valid JSON stays invalid.
std::optional<std::string> WithOverflowsAsNull(std::string_view text);

}  // namespace Engine::JsonNumbers
