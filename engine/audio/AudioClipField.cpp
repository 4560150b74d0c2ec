/*
 * Turns a JSON value into a clip by extracting a name from either accepted form and asking the
 * clip library for it, reporting failures to the load context.
 */
#include "engine/audio/AudioClipField.hpp"

#include "engine/audio/ClipLibrary.hpp"

namespace Engine {

void FieldCodec<std::shared_ptr<AudioClip>>::Read(std::shared_ptr<AudioClip>& v, const nlohmann::json& j, LoadContext& ctx) {
    // Cleared first, so null or malformed input never leaves an earlier clip in the field.
    v.reset();
    if (j.is_null()) return;
    std::string name;
    if (j.is_string()) {
        name = j.get<std::string>();
    } else if (j.is_object() && j.size() == 1 && j.contains("clip") && j["clip"].is_string()) {
        name = j["clip"].get<std::string>();
    } else {
        ctx.Error("expected a clip name \"name\" or {\"clip\": \"name\"}, got " + Detail::Describe(j));
        return;
    }
    std::vector<std::string> inner;
    v = Audio::TryLoadClip(name, inner);
    if (!v) {
        ctx.Error("broken reference: clip '" + name + "' could not be loaded");
        // The loader's own messages follow, indented under the broken reference.
        for (auto& e : inner) ctx.Errors().push_back("  " + e);
    }
}

}  // namespace Engine
