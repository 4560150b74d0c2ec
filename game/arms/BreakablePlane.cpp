/*
 * Dresses a rectangle of road in its material and size, then answers the level's slaps with plane
 * holes. Awake sets the look once. While enabled, the plane listens to the OnHandHit event of the
 * current level, and CheckInsidePlane filters each slap, sets the level's flags for it, and spawns
 * and initialises the hole.
 */
#include "game/arms/BreakablePlane.hpp"

#include <string>

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "framework/helpers/SerializedDictionaryCodec.hpp"
#include "framework/presentation/audio/SfxData.hpp"
#include "game/arms/BreakableMaterialCatalog.hpp"
#include "game/arms/Hand.hpp"
#include "game/arms/HoleCatalog.hpp"
#include "game/arms/VoxHole.hpp"
#include "game/player/Level.hpp"

namespace Game::Scripts::InGame::Player {

ORVANE_REGISTER_COMPONENT(BreakablePlane)

void BreakablePlane::Fields(Engine::FieldVisitor& v) {
    v.Field("planeType", &BreakablePlane::planeType);
    v.Field("overrideXP", &BreakablePlane::overrideXP);
    v.Field("xpPerPiece", &BreakablePlane::xpPerPiece);
    v.Field("length", &BreakablePlane::length);
    v.Field("width", &BreakablePlane::width);
    v.Field("planeColorCatalog", &BreakablePlane::planeColorCatalog);
    v.Field("holeCatalog", &BreakablePlane::holeCatalog);
    v.Field("mRenderer", &BreakablePlane::mRenderer);
    v.Field("plane", &BreakablePlane::plane);
    v.Field("breakableTypeSoundDict", &BreakablePlane::breakableTypeSoundDict);
}

void BreakablePlane::OnValidate(Engine::LoadContext& ctx) {
    if (!holeCatalog) {
        auto s = ctx.Enter("holeCatalog");
        ctx.Error("a breakable plane needs a hole catalog: its slaps dig plane holes");
    }
    for (auto [name, value] : {std::pair{"length", length}, std::pair{"width", width}}) {
        // Written so that a NaN size fails as well as zero or a negative one.
        if (value > 0.0f) continue;
        auto s = ctx.Enter(name);
        ctx.Error("must be positive, got " + std::to_string(value));
    }
}

// The colour must come before the tiling: ChangePlaneColor overwrites the whole material in slot
// 0, including its tiling, and ChangeMaterialTiling then sets the tiling for this plane's size.
void BreakablePlane::Awake() {
    _transform.Reset(&transform());
    ChangePlaneColor();
    ChangeMaterialTiling();
    FitPlaneToSize();
}

// The level is looked up again at every enable. If there is none, nothing is connected and slaps
// are not heard.
void BreakablePlane::OnEnable() {
    _gameLevel.Reset(OrvaneGame::InGame::Level::Current());
    if (auto* level = _gameLevel.Get())
        _handHit = level->OnHandHit.Add([this](const Engine::Vector3& pos, HandSystem::Hand& hand) {
            CheckInsidePlane(pos, hand);
        });
}

// The handler captures this plane, so the connection has to end before the plane goes away.
void BreakablePlane::OnDisable() { _handHit.Disconnect(); }

bool BreakablePlane::IsInside(const Engine::Vector3& pos) const {
    const Engine::Vector3 o = transform().Position();
    const float half = width * 0.5f;
    // The origin is the middle of the near edge, and the bounds follow the world's axes. At the
    // world's origin with width 4 and length 10, x must lie between -2 and 2 and z between 0 and
    // 10, ends excluded.
    return o.x - half < pos.x && pos.x < o.x + half && o.z < pos.z && pos.z < o.z + length;
}

void BreakablePlane::CheckInsidePlane(const Engine::Vector3& pos, HandSystem::Hand& hand) {
    OrvaneGame::InGame::Level* level = _gameLevel.Get();
    if (!level || !IsInside(pos) || level->HasObject()) return;
    const Engine::TemplateRef<VoxHole>* hole = holeCatalog ? holeCatalog->GetSpecialTemplate(hand.Level()) : nullptr;
    // Leaves before the sound and the level's flags, so a slap with no hole to dig changes
    // nothing.
    if (!hole || hole->IsEmpty()) return;

    if (const auto* sound = breakableTypeSoundDict.Find(planeType); sound && *sound) (*sound)->PlaySfx();
    level->SetGiveHitEffect(false);
    level->SetHasBreakablePlane(true);

    // The hole is a child of the level, not of this plane, so the plane's own transform does not
    // affect it.
    Engine::GameObject& made = gameObject().scene().Instantiate(hole->name, &level->transform());
    // The template's own rotation, in the world, at the slap point.
    const Engine::Quaternion rotation = made.transform().LocalRotation();
    made.transform().SetPosition(pos);
    // Writing the local rotation back as the world rotation cancels the turn that the level's
    // transform would otherwise add.
    made.transform().SetRotation(rotation);

    // Without an amount of its own the plane's pick-ups carry the catalog's value for its material.
    if (!overrideXP) xpPerPiece = 0.0f;
    const float value = overrideXP ? xpPerPiece : 0.0f;
    if (auto* voxHole = made.GetComponent<VoxHole>()) voxHole->Init(planeType, value, true, value);
}

void BreakablePlane::ChangePlaneColor() {
    Engine::MeshRenderer* r = mRenderer.Get();
    if (!r || !planeColorCatalog) return;
    // Copies the catalog's material into the renderer's slot, so the tiling set later does not
    // reach the shared catalog entry.
    if (const Engine::Material* m = planeColorCatalog->GetPlaneMaterial(planeType)) r->GetMaterial(0) = *m;
}

void BreakablePlane::ChangeMaterialTiling() {
    // One tiling cell per two units: width 4 and length 10 give (2, 5), so cells keep their size
    // on planes of different dimensions.
    if (Engine::MeshRenderer* r = mRenderer.Get()) r->GetMaterial(0).tiling = Engine::Vector2(width * 0.5f, length * 0.5f);
}

void BreakablePlane::FitPlaneToSize() {
    Engine::Transform* p = plane.Get();
    if (!p) return;
    const Engine::Vector3 scale = p->LocalScale();
    const Engine::Vector3 at = p->LocalPosition();
    p->SetLocalScale(Engine::Vector3(width, scale.y, length));
    // The rectangle runs forward from the origin, so the box's centre sits half a length ahead: at
    // length 10 it is at z = 5 and covers 0 to 10, matching IsInside. Height and thickness stay as
    // authored.
    p->SetLocalPosition(Engine::Vector3(0.0f, at.y, length * 0.5f));
}

}  // namespace Game::Scripts::InGame::Player
