// Loads the camera rig's list entries from content: state bindings {"state": "Game", "camera": {"path": …,
// "component": "VirtualCamera"}} and blends {"from": "Game", "to": "Bonus", "style": "Linear", "time": 1}.
// Include it only from .cpp files: it brings in the JSON library.
#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "engine/content/Fields.hpp"
#include "engine/camera/CameraBlend.hpp"
#include "engine/camera/StateDrivenCamera.hpp"
#include "engine/camera/VirtualCamera.hpp"

namespace Engine::CameraCodecDetail {

// Hands each key of a JSON object to `readKey`; a value that is no object, or a key `readKey` refuses, is
// a content error at its own path.
template <class ReadKey>
void ReadObject(const nlohmann::json& j, LoadContext& ctx, const char* shape, ReadKey&& readKey) {
    if (!j.is_object()) {
        ctx.Error(std::string("expected ") + shape + ", got " + Detail::Describe(j));
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto scope = ctx.Enter(it.key());
        if (!readKey(it.key(), it.value())) ctx.Error("unknown key '" + it.key() + "' (" + shape + ")");
    }
}

}  // namespace Engine::CameraCodecDetail

template <>
struct Engine::FieldCodec<Engine::CameraStateBinding> {
    static std::string TypeName() { return "camera state binding"; }
    static void Read(CameraStateBinding& v, const nlohmann::json& j, LoadContext& ctx) {
        CameraCodecDetail::ReadObject(j, ctx, "{\"state\", \"camera\"}", [&](const std::string& key, const nlohmann::json& value) {
            if (key == "state") FieldCodec<std::string>::Read(v.state, value, ctx);
            else if (key == "camera") FieldCodec<Ref<VirtualCamera>>::Read(v.camera, value, ctx);
            else return false;
            return true;
        });
    }
};

template <>
struct Engine::FieldCodec<Engine::CameraBlendDefinition> {
    static std::string TypeName() { return "camera blend"; }
    static void Read(CameraBlendDefinition& v, const nlohmann::json& j, LoadContext& ctx) {
        CameraCodecDetail::ReadObject(j, ctx, "{\"from\", \"to\", \"style\", \"time\"}",
                                      [&](const std::string& key, const nlohmann::json& value) {
                                          if (key == "from") FieldCodec<std::string>::Read(v.from, value, ctx);
                                          else if (key == "to") FieldCodec<std::string>::Read(v.to, value, ctx);
                                          else if (key == "style") FieldCodec<CameraBlendStyle>::Read(v.style, value, ctx);
                                          else if (key == "time") FieldCodec<float>::Read(v.time, value, ctx);
                                          else return false;
                                          return true;
                                      });
    }
};
