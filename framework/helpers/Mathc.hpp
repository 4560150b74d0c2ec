// Value mapping between ranges and the parabolic hops that collectables fly along.
#pragma once
#include "engine/core/Math.hpp"

namespace OrvaneCore::Helpers {

// A degenerate input range (inMin == inMax) maps every input to outMax, the end of the output range,
// instead of dividing by zero; Remap and CartesianFormula guard their divisions the same way.
class Mathc {
public:
    static double Map(double x, double inMin, double inMax, double outMin, double outMax);
    // Holds outMin/outMax outside the input range; a falling range (inMin > inMax) works the other way.
    static double ClampedMap(double x, double inMin, double inMax, double outMin, double outMax);
    static double Step(double x, double edge);
    // The one coordinate x tested against both the horizontal and the vertical extent of the square.
    static bool InSquare(double x, double minX, double minY, double width, double height);
    static float OutSine(float baseValue, float currentLevel);
    static float SquareRoot(float baseValue, float currentLevel);
    // A straight move from start to end (t clamped) plus a hop whose peak, at t = 0.5, lies `height` above.
    static Engine::Vector2 SmoothCurve(const Engine::Vector2& start, const Engine::Vector2& end, float height,
                                       float t);
    static Engine::Vector3 SmoothCurveX(const Engine::Vector3& start, const Engine::Vector3& end, float height,
                                        float t);
    static Engine::Vector3 SmoothCurveY(const Engine::Vector3& start, const Engine::Vector3& end, float height,
                                        float t);
    static Engine::Vector3 SmoothCurveZ(const Engine::Vector3& start, const Engine::Vector3& end, float height,
                                        float t);
    // tan(x² / divisionFactor) · multiplierFactor, in radians; a zero divisionFactor gives a flat 0.
    static float CartesianFormula(float x, float divisionFactor, float multiplierFactor);
};

}  // namespace OrvaneCore::Helpers
