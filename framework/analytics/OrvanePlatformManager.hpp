// Loads the studio platform settings when it is created and starts the studio's two reporters on its own
// object: the play-time reporter first (it makes the player id), then the level-event send loop.
#pragma once
#include <string>

#include "engine/content/Fields.hpp"
#include "framework/core/ManagerBase.hpp"

namespace OrvaneCore::Analytics {

class OrvanePlatformManager : public Managers::ManagerBase {
public:
    static void Fields(Engine::FieldVisitor& v);

    void Awake() override;
    void Construct() override;

    // The remote switch of the level-event reporter ("v0_enable_orvane_platform_events", default on).
    bool EnableOrvanePlatformEvents() const;

    std::string AppID;
    std::string AuthorizationKey;
    bool canAddComManager = true;
    bool canAddAnalytics = true;
};

}  // namespace OrvaneCore::Analytics
