// Loads aspect-ratio values from content ({"ratio", "position"} per entry, "aspect1".."aspect4" per state;
// keys left out keep their defaults). Include it only from .cpp files: it brings in the JSON library.
#pragma once
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "engine/content/Fields.hpp"
#include "engine/camera/CameraFieldCodecs.hpp"
#include "framework/presentation/camera/AspectRatioValues.hpp"

template <>
struct Engine::FieldCodec<OrvaneCore::Managers::AspectRatioData> {
    static std::string TypeName() { return "aspect ratio data"; }
    static void Read(OrvaneCore::Managers::AspectRatioData& v, const nlohmann::json& j, LoadContext& ctx) {
        CameraCodecDetail::ReadObject(j, ctx, "{\"ratio\", \"position\"}", [&](const std::string& key, const nlohmann::json& value) {
            if (key == "ratio") {
                FieldCodec<float>::Read(v.ratio, value, ctx);
                // A shape of no width (or a missing number) would win or lose every comparison by accident.
                if (!std::isfinite(v.ratio) || !(v.ratio > 0.0f))
                    ctx.Error("a ratio is the screen's width divided by its height and must be above 0");
            } else if (key == "position") {
                FieldCodec<Vector3>::Read(v.position, value, ctx);
            } else {
                return false;
            }
            return true;
        });
    }
};

template <>
struct Engine::FieldCodec<OrvaneCore::Managers::AspectRatioValues> {
    static std::string TypeName() { return "aspect ratio values"; }
    static void Read(OrvaneCore::Managers::AspectRatioValues& v, const nlohmann::json& j, LoadContext& ctx) {
        using Data = FieldCodec<OrvaneCore::Managers::AspectRatioData>;
        CameraCodecDetail::ReadObject(j, ctx, "{\"aspect1\", \"aspect2\", \"aspect3\", \"aspect4\"}",
                                      [&](const std::string& key, const nlohmann::json& value) {
                                          if (key == "aspect1") Data::Read(v.aspect1, value, ctx);
                                          else if (key == "aspect2") Data::Read(v.aspect2, value, ctx);
                                          else if (key == "aspect3") Data::Read(v.aspect3, value, ctx);
                                          else if (key == "aspect4") Data::Read(v.aspect4, value, ctx);
                                          else return false;
                                          return true;
                                      });
    }
};
