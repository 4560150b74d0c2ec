// The steering curve asset: places points along y = m · tan(x² / d) + c and offsets them sideways from the
// curve, for the swerve controller that rides its target along it.
#pragma once
#include "engine/content/Asset.hpp"
#include "engine/core/Math.hpp"

namespace Engine {
class FieldVisitor;
class LoadContext;
}  // namespace Engine

namespace OrvaneGame::Utility {

class CartesianGetter : public Engine::Asset {
public:
    static void Fields(Engine::FieldVisitor& v);
    // A zero divisionFactor, a resolution below 1 or a non-finite parameter is bad content.
    void OnValidate(Engine::LoadContext& ctx);

    int Resolution() const { return resolution; }
    float DivisionFactor() const { return divisionFactor; }
    float MultiplierFactor() const { return multiplierFactor; }
    float OffsetY() const { return offsetY; }
    float BetweenOffset() const { return betweenOffset; }

    // (x(i), y(x(i)), 0) with x(i) = i · perDistanceX + negativeBound.
    Engine::Vector3 GetXYPos(float perDistanceX, int i, float negativeBound) const;
    // The curve point of column i moved `betweenOffset` to the left of the direction of travel (from i − 1).
    Engine::Vector3 GetCartesianOffsettedYPosition(float perDistanceX, int i, float negativeBound) const;
    Engine::Vector3 GetCartesianAlternateOffsettedYPosition(float perDistanceX, int i, float negativeBound,
                                                            float betweenOffsetedValue) const;
    Engine::Vector2 GetBetweenOffsettedYPos(const Engine::Vector3& current, const Engine::Vector3& previous) const;
    Engine::Vector2 GetAlternateBetweenOffsettedYPos(const Engine::Vector3& current, const Engine::Vector3& previous,
                                                     float betweenOffsetedValue) const;

    // y(x). A point the curve cannot place (a zero divisionFactor, or x on a pole of the tangent) is logged
    // once per asset and placed at offsetY instead of at infinity.
    float CurveY(float x) const;

    // For owners that know the x range they steer over: whether the curve stays finite on [leftBound,
    // rightBound], and the same as a content error naming the first pole inside it.
    bool IsFiniteOver(float leftBound, float rightBound) const;
    void ValidateRange(float leftBound, float rightBound, Engine::LoadContext& ctx) const;

private:
    static Engine::Vector2 OffsetFromCurve(const Engine::Vector3& current, const Engine::Vector3& previous, float offset);
    float XAt(float perDistanceX, int i, float negativeBound) const;
    // |x| of the first pole of the tangent at or beyond |x| = fromAbsX; negative when there is none to reach.
    double FirstPoleAbsX(double fromAbsX) const;

    int resolution = 100;
    float divisionFactor = 20.0f;
    float multiplierFactor = 1.5f;
    float offsetY = 0.0f;
    float betweenOffset = 0.1f;

    mutable bool _reportedBadPoint = false;
};

}  // namespace OrvaneGame::Utility
