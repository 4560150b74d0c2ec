/*
 * Finds a star row by its length. OnValidate builds each template once and stores its star count,
 * and the lookups read only those stored counts, so it has to run before them. Until then each row
 * counts as 0 stars.
 */
#include "game/doors/DoorStarGroupCatalogue.hpp"

#include <algorithm>
#include <memory>

#include "engine/content/Content.hpp"
#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "game/doors/DoorStarGroup.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_ASSET(DoorStarGroupCatalogue)

void DoorStarGroupCatalogue::Fields(Engine::FieldVisitor& v) {
    v.Field("doorStarGroupList", &DoorStarGroupCatalogue::doorStarGroupList);
}

void DoorStarGroupCatalogue::OnValidate(Engine::LoadContext& ctx) {
    auto s = ctx.Enter("doorStarGroupList");
    if (doorStarGroupList.empty()) ctx.Error("a star door needs at least one star row");
    // One zero per template keeps the indices of both lists aligned, even where an entry is empty
    // or fails to build.
    _starCounts.assign(doorStarGroupList.size(), 0);
    // Built trees are never adopted, so no hook of theirs runs; a scratch scene keeps the game's untouched.
    Engine::Scene* current = Engine::Scene::Current();
    {
        // The inner block ends the scratch scene's life before the earlier scene is made current
        // again.
        Engine::Scene scratch;
        for (size_t i = 0; i < doorStarGroupList.size(); ++i) {
            const auto& ref = doorStarGroupList[i];
            if (ref.IsEmpty()) continue;
            auto at = ctx.Enter(i);
            try {
                std::unique_ptr<Engine::GameObject> tree = Engine::Content::BuildTemplate(scratch, ref.name);
                if (const DoorStarGroup* group = tree->GetComponent<DoorStarGroup>())
                    _starCounts[i] = static_cast<int>(group->doorStarList.size());
            } catch (const Engine::ContentError& e) {
                // A template that fails is reported under its index and the loop goes on, so one
                // load shows the errors of all rows.
                for (const auto& message : e.Errors()) ctx.Error(message);
            }
        }
    }
    Engine::Scene::SetCurrent(current);
}

const Engine::TemplateRef<DoorStarGroup>* DoorStarGroupCatalogue::GetStarGroup(int starCount) const {
    if (doorStarGroupList.empty()) return nullptr;
    // For rows of 3, 5 and 5 stars, asking for 5 gives the second row, and asking for 4 matches
    // none and gives the last.
    for (size_t i = 0; i < doorStarGroupList.size(); ++i)
        if (StarCountOf(i) == starCount) return &doorStarGroupList[i];
    return &doorStarGroupList.back();
}

int DoorStarGroupCatalogue::LongestRow() const {
    // max_element returns the end iterator for an empty list, which must not be dereferenced.
    return _starCounts.empty() ? 0 : *std::max_element(_starCounts.begin(), _starCounts.end());
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
