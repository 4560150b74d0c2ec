#include "game/arms/HandCatalog.hpp"

#include "engine/content/Fields.hpp"
#include "engine/content/Registration.hpp"

namespace Game::Scripts::InGame::HandSystem {

// Placeholder: the content codec of HandData comes with the hands.
void HandCatalog::Fields(Engine::FieldVisitor&) {}
void HandCatalog::OnValidate(Engine::LoadContext&) {}

const HandData* HandCatalog::GetHandData(int level) const {
    if (const HandData* d = handDataDict.Find(level)) return d;
    return handDataDict.Find(level <= 20 ? 1 : 20);
}

}  // namespace Game::Scripts::InGame::HandSystem
