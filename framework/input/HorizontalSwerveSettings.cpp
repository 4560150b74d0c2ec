/*
 * Supplies the steering's two tuning numbers, asking remote configuration first and passing each
 * answer through one check. The getters look the value up on each call and cache nothing. The
 * authored field serves twice: as the default handed to the lookup and as the replacement when the
 * answer is unusable. Authored values must meet the same rule at validation.
 */
#include "framework/input/HorizontalSwerveSettings.hpp"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "framework/analytics/PublisherExtension.hpp"
#include "framework/input/InputSystemRemoteKeys.hpp"

namespace OrvaneCore::InputSystemHandler {

ORVANE_REGISTER_ASSET(HorizontalSwerveSettings)

void HorizontalSwerveSettings::Fields(Engine::FieldVisitor& v) {
    v.Field("minDistanceToMove", &HorizontalSwerveSettings::minDistanceToMove);
    v.Field("minSwerveDelta", &HorizontalSwerveSettings::minSwerveDelta);
}

void HorizontalSwerveSettings::OnValidate(Engine::LoadContext& ctx) {
    const std::pair<const char*, float> values[] = {{"minDistanceToMove", minDistanceToMove},
                                                    {"minSwerveDelta", minSwerveDelta}};
    for (const auto& [name, value] : values) {
        if (std::isfinite(value) && value >= 0.0f) continue;
        auto s = ctx.Enter(name);
        ctx.Error(std::string(name) + " must be a finite number of 0 or more");
    }
}

float HorizontalSwerveSettings::Sane(const char* key, float remote, float authored) const {
    // Zero is accepted, while NaN, infinity and negatives fall through: with 5 authored, a remote
    // 0 returns 0 and a remote -1 returns 5.
    if (std::isfinite(remote) && remote >= 0.0f) return remote;
    // One flag serves both keys, so after the first bad value on this asset a bad value under the
    // other key is replaced without a warning.
    if (!_reportedBadRemote) {
        _reportedBadRemote = true;
        std::ostringstream os;
        // The classic locale writes the floats with a point as decimal mark and no digit grouping,
        // whatever the global locale is.
        os.imbue(std::locale::classic());
        os << "Remote value of " << key << " is not a finite number of 0 or more (" << remote << "); "
           << authored << " from '" << Name() << "' is used instead";
        Engine::Log::Warning(os.str());
    }
    return authored;
}

float HorizontalSwerveSettings::MinDistanceToMove() const {
    const char* key = InputSystemRemoteKeys::MinDistanceToMove;
    return Sane(key, Analytics::PublisherExtension::GetRemoteFloat(key, minDistanceToMove), minDistanceToMove);
}

float HorizontalSwerveSettings::MinSwerveDelta() const {
    const char* key = InputSystemRemoteKeys::MinSwerveDelta;
    return Sane(key, Analytics::PublisherExtension::GetRemoteFloat(key, minSwerveDelta), minSwerveDelta);
}

}  // namespace OrvaneCore::InputSystemHandler
