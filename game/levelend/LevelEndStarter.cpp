/*
 * Builds the bonus section when the level starts. Start reads the remote switch, instantiates the
 * section template under this object, keeps a reference to it and has it generate its content from
 * this object's position. Both registered component names share this code.
 */
#include "game/levelend/LevelEndStarter.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "framework/analytics/DefaultValueKeys.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/analytics/RemoteKeys.hpp"
#include "game/levelend/LevelEndTypeDefault.hpp"

namespace OrvaneGame::LevelEnd {

ORVANE_REGISTER_COMPONENT(LevelEndManager)

void LevelEndStarter::Fields(Engine::FieldVisitor& v) { v.Field("levelEndTypeDefault", &LevelEndStarter::levelEndTypeDefault); }

void LevelEndStarter::OnValidate(Engine::LoadContext& ctx) {
    if (!levelEndTypeDefault.IsEmpty()) return;
    auto scope = ctx.Enter("levelEndTypeDefault");
    ctx.Error("no section template is set: the level would end without its bonus section");
}

void LevelEndStarter::Start() {
    isDefaultBonus = OrvaneCore::Analytics::PublisherExtension::GetRemoteBool(
        OrvaneCore::Analytics::RemoteKeys::BonusTypeSwitch, OrvaneCore::Analytics::DefaultValueKeys::BonusTypeSwitch);
    // The second check keeps a repeated Start from building another section over the first.
    if (!isDefaultBonus || _section) return;
    auto* section = gameObject().scene().Instantiate(levelEndTypeDefault.name, &transform()).GetComponent<LevelEndTypeDefault>();
    if (!section) return;   // the template's root is checked at load
    // Stored before the section generates its content, so Section() already answers while that
    // runs.
    _section.Reset(section);
    section->GenerateBonus(transform().Position());
}

}  // namespace OrvaneGame::LevelEnd

namespace OrvaneGame::InGame::LevelSystems {

ORVANE_REGISTER_COMPONENT(LevelEndController)

}  // namespace OrvaneGame::InGame::LevelSystems
