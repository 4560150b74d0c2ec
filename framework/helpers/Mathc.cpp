/*
 * Stateless range mapping, a threshold test and curves, each computed from its arguments alone.
 * ClampedMap settles inputs outside the range itself and passes the rest to Map. The
 * three-dimensional curves add Arc to one axis of an interpolated point, and the two-dimensional
 * one works out the same parabola inline.
 */
#include "framework/helpers/Mathc.hpp"

#include <cmath>

namespace OrvaneCore::Helpers {

double Mathc::Map(double x, double inMin, double inMax, double outMin, double outMax) {
    if (inMin == inMax) return outMax;
    // Mapping 5 from 0..10 to 100..200 gives 5 * 100 / 10 + 100 = 150. Nothing is clamped here, so
    // 15 gives 250.
    return (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

double Mathc::ClampedMap(double x, double inMin, double inMax, double outMin, double outMax) {
    if (inMin < inMax) {
        if (x < inMin) return outMin;
        if (x > inMax) return outMax;
    } else {
        // For a falling range 10..0, x = 12 lies before the start and gives outMin. Equal bounds
        // land here too: x above them gives outMin, x below gives outMax, and x on them reaches
        // Map.
        if (x > inMin) return outMin;
        if (x < inMax) return outMax;
    }
    return Map(x, inMin, inMax, outMin, outMax);
}

double Mathc::Step(double x, double edge) { return x >= edge ? 1.0 : 0.0; }

bool Mathc::InSquare(double x, double minX, double minY, double width, double height) {
    // With positive sizes, each difference is 1 from the lower edge up to but not including the
    // upper one. For 0 + 10 and 5 + 10, x = 7 gives 1 * 1, while x = 10 gives 0 * 1.
    return (Step(x, minX) - Step(x, minX + width)) * (Step(x, minY) - Step(x, minY + height)) == 1.0;
}

float Mathc::OutSine(float baseValue, float currentLevel) {
    return std::sin(currentLevel * Engine::Math::Pi * 0.5f) + baseValue;
}

float Mathc::SquareRoot(float baseValue, float currentLevel) {
    return baseValue + currentLevel + std::sqrt(std::pow(currentLevel, 5.0f));
}

namespace {
// Zero at t = 0 and t = 1; at t = 0.25 it is height - 0.25 * height = 0.75 * height.
float Arc(float height, float t) { return 4.0f * height * t - 4.0f * height * t * t; }
}  // namespace

Engine::Vector2 Mathc::SmoothCurve(const Engine::Vector2& start, const Engine::Vector2& end, float height,
                                   float t) {
    Engine::Vector2 p = start + (end - start) * Engine::Math::Clamp01(t);
    p.y += 4.0f * height * (t - t * t);
    return p;
}

Engine::Vector3 Mathc::SmoothCurveX(const Engine::Vector3& start, const Engine::Vector3& end, float height,
                                    float t) {
    Engine::Vector3 p = Engine::Math::Lerp(start, end, t);
    p.x += Arc(height, t);
    return p;
}

Engine::Vector3 Mathc::SmoothCurveY(const Engine::Vector3& start, const Engine::Vector3& end, float height,
                                    float t) {
    Engine::Vector3 p = Engine::Math::Lerp(start, end, t);
    p.y += Arc(height, t);
    return p;
}

Engine::Vector3 Mathc::SmoothCurveZ(const Engine::Vector3& start, const Engine::Vector3& end, float height,
                                    float t) {
    Engine::Vector3 p = Engine::Math::Lerp(start, end, t);
    p.z += Arc(height, t);
    return p;
}

float Mathc::CartesianFormula(float x, float divisionFactor, float multiplierFactor) {
    if (divisionFactor == 0.0f) return 0.0f;
    return std::tan(x * x / divisionFactor) * multiplierFactor;
}

}  // namespace OrvaneCore::Helpers
