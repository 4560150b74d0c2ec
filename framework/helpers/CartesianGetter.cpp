/*
 * Samples the curve y = multiplierFactor * tan(x² / divisionFactor) + offsetY and can shift a
 * sample sideways from it. Position queries go from a step index to x, then to y, and the offset
 * variants also sample the step before to get a direction. Because the tangent has poles, CurveY
 * substitutes a fallback height at run time, while ValidateRange lets content loading reject a
 * range that contains one. Both range methods rest on FirstPoleAbsX, which works on |x| since the
 * curve is symmetric about x = 0.
 */
#include "framework/helpers/CartesianGetter.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/services/Log.hpp"
#include "engine/content/Registration.hpp"
#include "framework/helpers/NumberText.hpp"

namespace OrvaneGame::Utility {

namespace {

// Beyond this the point sits on a pole of the tangent (a float argument can come within 1e-7 of π/2,
// where tan reads about 2e7): it places nothing meaningful.
constexpr float kPoleTangent = 1.0e6f;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;


}  // namespace

void CartesianGetter::Fields(Engine::FieldVisitor& v) {
    v.Field("resolution", &CartesianGetter::resolution);
    v.Field("divisionFactor", &CartesianGetter::divisionFactor);
    v.Field("multiplierFactor", &CartesianGetter::multiplierFactor);
    v.Field("offsetY", &CartesianGetter::offsetY);
    v.Field("betweenOffset", &CartesianGetter::betweenOffset);
}

// The checks are independent, so one load reports every bad field. Each scope object lives to the
// end of its block, which places the error under the field it entered.
void CartesianGetter::OnValidate(Engine::LoadContext& ctx) {
    if (resolution < 1) {
        auto s = ctx.Enter("resolution");
        ctx.Error("resolution must be at least 1, got " + std::to_string(resolution));
    }
    if (divisionFactor == 0.0f) {
        auto s = ctx.Enter("divisionFactor");
        ctx.Error("divisionFactor must not be 0: the curve divides x² by it");
    }
    const std::pair<const char*, float> values[] = {{"divisionFactor", divisionFactor},
                                                    {"multiplierFactor", multiplierFactor},
                                                    {"offsetY", offsetY},
                                                    {"betweenOffset", betweenOffset}};
    for (const auto& [name, value] : values) {
        // NaN compares unequal to 0 and so passes the divisor check above; it is caught here, as
        // are infinities.
        if (std::isfinite(value)) continue;
        auto s = ctx.Enter(name);
        ctx.Error(std::string(name) + " must be a finite number");
    }
}

// Step 0 lies on negativeBound. With a spacing of 0.5 and a bound of -3, step 4 gives 4 * 0.5 - 3
// = -1.
float CartesianGetter::XAt(float perDistanceX, int i, float negativeBound) const {
    return static_cast<float>(i) * perDistanceX + negativeBound;
}

// With divisionFactor 8, multiplierFactor 3 and offsetY 1, x = 2 gives tan(0.5), about 0.546, and
// y of about 2.64.
float CartesianGetter::CurveY(float x) const {
    const float tangent = std::tan(x * x / divisionFactor);
    const float y = multiplierFactor * tangent + offsetY;
    // The tangent is tested as well as y, because near a pole it is huge but still finite. A zero
    // divisor leads to NaN, which fails here too.
    if (std::isfinite(y) && std::fabs(tangent) < kPoleTangent) return y;
    // Logged once per asset object, since the curve may be sampled very often; later bad points
    // fall back silently.
    if (!_reportedBadPoint) {
        _reportedBadPoint = true;
        Engine::Log::Error("CartesianGetter '" + Name() + "': the curve has no finite point at x = " + OrvaneCore::Helpers::ToMessageText(x) +
                           (divisionFactor == 0.0f ? " (divisionFactor is 0)" : " (a pole of the tangent)") +
                           "; offsetY is used instead");
    }
    return std::isfinite(offsetY) ? offsetY : 0.0f;
}

Engine::Vector3 CartesianGetter::GetXYPos(float perDistanceX, int i, float negativeBound) const {
    const float x = XAt(perDistanceX, i, negativeBound);
    return {x, CurveY(x), 0.0f};
}

// Moves current at right angles to the direction of travel, to the left for a positive offset and
// to the right for a negative one. From (0, 0) to (3, 4) with offset 10, the unit direction is
// (0.6, 0.8) and the result is (3 - 8, 4 + 6) = (-5, 10).
Engine::Vector2 CartesianGetter::OffsetFromCurve(const Engine::Vector3& current, const Engine::Vector3& previous,
                                                 float offset) {
    const Engine::Vector3 d = current - previous;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Points that nearly coincide have no usable direction; the zero vector avoids dividing by a
    // tiny length and leaves current unmoved.
    const Engine::Vector3 u = length > 1e-5f ? d / length : Engine::Vector3(0.0f);
    // The direction turned a quarter to the left: (ux, uy) -> (−uy, ux).
    return {current.x - u.y * offset, current.y + u.x * offset};
}

Engine::Vector2 CartesianGetter::GetBetweenOffsettedYPos(const Engine::Vector3& current,
                                                         const Engine::Vector3& previous) const {
    return OffsetFromCurve(current, previous, betweenOffset);
}

Engine::Vector2 CartesianGetter::GetAlternateBetweenOffsettedYPos(const Engine::Vector3& current,
                                                                  const Engine::Vector3& previous,
                                                                  float betweenOffsetedValue) const {
    return OffsetFromCurve(current, previous, betweenOffsetedValue);
}

Engine::Vector3 CartesianGetter::GetCartesianOffsettedYPosition(float perDistanceX, int i, float negativeBound) const {
    return GetCartesianAlternateOffsettedYPosition(perDistanceX, i, negativeBound, betweenOffset);
}

Engine::Vector3 CartesianGetter::GetCartesianAlternateOffsettedYPosition(float perDistanceX, int i, float negativeBound,
                                                                         float betweenOffsetedValue) const {
    const Engine::Vector3 current = GetXYPos(perDistanceX, i, negativeBound);
    // For i = 0 this samples one step before negativeBound, so the first point has a direction
    // too.
    const Engine::Vector3 previous = GetXYPos(perDistanceX, i - 1, negativeBound);
    const Engine::Vector2 p = OffsetFromCurve(current, previous, betweenOffsetedValue);
    return {p.x, p.y, 0.0f};
}

// Finds the smallest pole at or beyond fromAbsX by rounding k up to the next whole period, never
// below 0. With a divisor of 2, starting at 0 gives k = 0 and sqrt(π/2 * 2), about 1.77; starting
// at 2 gives k = 1 and about 3.07.
double CartesianGetter::FirstPoleAbsX(double fromAbsX) const {
    const double d = std::fabs(static_cast<double>(divisionFactor));
    if (d == 0.0) return fromAbsX;  // every point but none is undefined: the range is bad from its start
    // |x² / d| = π/2 + kπ at the poles.
    const double argument = fromAbsX * fromAbsX / d;
    const double k = std::max(0.0, std::ceil((argument - kHalfPi) / kPi));
    return std::sqrt((kHalfPi + k * kPi) * d);
}

// Accepts the bounds in either order and folds them into a range of |x|, which starts at 0 when
// they straddle it. With divisor 2, the bounds -1 and 1.5 pass because the first pole, 1.77, lies
// beyond 1.5; -1 and 2 fail. A pole exactly on the far bound fails as well.
bool CartesianGetter::IsFiniteOver(float leftBound, float rightBound) const {
    if (divisionFactor == 0.0f || !std::isfinite(leftBound) || !std::isfinite(rightBound)) return false;
    const double lo = std::min(leftBound, rightBound), hi = std::max(leftBound, rightBound);
    const double nearest = (lo <= 0.0 && hi >= 0.0) ? 0.0 : std::min(std::fabs(lo), std::fabs(hi));
    const double farthest = std::max(std::fabs(lo), std::fabs(hi));
    return FirstPoleAbsX(nearest) > farthest;
}

void CartesianGetter::ValidateRange(float leftBound, float rightBound, Engine::LoadContext& ctx) const {
    if (IsFiniteOver(leftBound, rightBound)) return;
    const double lo = std::min(leftBound, rightBound), hi = std::max(leftBound, rightBound);
    // Recomputed so that the message can name the first pole met going outwards from x = 0.
    const double nearest = (lo <= 0.0 && hi >= 0.0) ? 0.0 : std::min(std::fabs(lo), std::fabs(hi));
    ctx.Error("the curve of '" + Name() + "' has no finite point over [" + OrvaneCore::Helpers::ToMessageText(leftBound) + ", " +
              OrvaneCore::Helpers::ToMessageText(rightBound) + "]: " +
              (divisionFactor == 0.0f ? std::string("divisionFactor is 0")
                                      : "the tangent has a pole at |x| = " + OrvaneCore::Helpers::ToMessageText(FirstPoleAbsX(nearest))));
}

ORVANE_REGISTER_ASSET(CartesianGetter)

}  // namespace OrvaneGame::Utility
