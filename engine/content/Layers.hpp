// Named physics layers of the project. content/project.json may list "layers" (name -> number 0..31;
// "Default" is always 0) and "ignoreLayerCollisions" (pairs of names whose colliders neither trigger nor
// push each other); template objects may then give their "layer" by name. The physics world applies the
// ignored pairs when it is made, so a layer table lives in content rather than in code.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class LoadContext;

struct ProjectLayers {
    std::vector<std::pair<std::string, int>> named;   // "Default" first, then by name
    std::vector<std::pair<int, int>> ignored;         // layer numbers, in file order
};

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr std::string_view DefaultName = "Default";

    // The layer of `name` in the project's table; none when the project does not name it.
    static std::optional<int> NameToLayer(std::string_view name);
    // The project's name of `layer`; empty when it has none.
    static std::string LayerToName(int layer);
    // One bit per named layer; a name the project does not know is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static const std::vector<std::pair<int, int>>& IgnoredPairs();

    // Reads the project's "layers" and "ignoreLayerCollisions" (either may be missing) into `out`; every
    // problem (unknown names, numbers outside 0..31, a name or number or pair given twice) is a content
    // error at its place in the file.
    static void Read(const nlohmann::json& project, LoadContext& ctx, ProjectLayers& out);
    // A template object's "layer": a number 0..31 or a name of the project's table. False (with an error)
    // when it is neither.
    static bool ReadObjectLayer(const nlohmann::json& value, LoadContext& ctx, int& layer);
};

}  // namespace Engine
