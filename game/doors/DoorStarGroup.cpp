/*
 * Prepares a row of stars and tracks the one being filled. Init gives each star its limit and
 * value by index, links it to its successor and listens for its lighting, which moves
 * _currentDoorStar one place on. The last star gets no such listener, so it stays current once the
 * row is full.
 */
#include "game/doors/DoorStarGroup.hpp"

#include <algorithm>

#include "engine/content/Registration.hpp"
#include "engine/render/MaterialField.hpp"
#include "game/doors/DoorStar.hpp"
#include "game/doors/StarValueCatalogue.hpp"

namespace OrvaneGame::InGame::Interactable::DoorSystem {

ORVANE_REGISTER_COMPONENT(DoorStarGroup)

void DoorStarGroup::Fields(Engine::FieldVisitor& v) { v.Field("doorStarList", &DoorStarGroup::doorStarList); }

void DoorStarGroup::Init(const StarValueCatalogue& starValueCatalogue, const Engine::Material& mat) {
    SetMaterial(mat);
    _starCount = static_cast<int>(doorStarList.size());
    _currentDoorStar = doorStarList.empty() ? Engine::Ref<DoorStar>() : doorStarList.front();
    // Drops the connections of an earlier Init before new ones are added.
    _advance.clear();
    const auto& limits = starValueCatalogue.FillValueLimit();
    const auto& values = starValueCatalogue.UpgradeValue();
    for (size_t i = 0; i < doorStarList.size(); ++i) {
        DoorStar* star = doorStarList[i].Get();
        // An empty entry is skipped but keeps its place, so later stars still get the limit and
        // value of their own index.
        if (!star) continue;
        // Loading refuses catalogues shorter than the row; a star beyond one still gets a harmless 0.
        star->SetFillValueLimit(i < limits.size() ? limits[i] : 0.0f);
        star->SetUpgradeValue(i < values.size() ? values[i] : 0.0f);
        if (i + 1 < doorStarList.size()) {
            const Engine::Ref<DoorStar> next = doorStarList[i + 1];
            star->SetConnectedStar(next.Get());
            // The first listener of each star, so the door (which listens after) already sees the next one.
            _advance.push_back(star->OnStarActivated.Add([this, next](DoorStar&) { _currentDoorStar = next; }));
        }
    }
}

void DoorStarGroup::ActivateStarts(int starCount) {
    // Asking for 5 in a row of 3 lights 3, and a negative count lights none. Going from the front
    // keeps the current star right: lighting 2 of 3 leaves the third current.
    const int n = std::min(starCount, static_cast<int>(doorStarList.size()));
    for (int i = 0; i < n; ++i)
        if (DoorStar* star = doorStarList[static_cast<size_t>(i)].Get()) star->ActivateStar();
}

void DoorStarGroup::SetMaterial(const Engine::Material& mat) {
    for (const auto& ref : doorStarList)
        if (DoorStar* star = ref.Get()) star->UpdateMoldMaterial(mat);
}

bool DoorStarGroup::AllFilled() const {
    // Empty entries count as filled, and so does a row without stars.
    return std::all_of(doorStarList.begin(), doorStarList.end(), [](const Engine::Ref<DoorStar>& s) {
        return !s.Get() || s->IsFilled();
    });
}

}  // namespace OrvaneGame::InGame::Interactable::DoorSystem
