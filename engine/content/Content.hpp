// Designer content on disk: templates (content/templates/), data assets (content/assets/), scenes
// (content/scenes/) and the project settings (content/project.json). Parsed files and loaded assets are
// cached; every error names the file and the JSON path.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.hpp"
#include "engine/content/ContentError.hpp"
#include "engine/content/Layers.hpp"
#include "engine/content/TypeRegistry.hpp"

namespace Engine {

class GameObject;
class Scene;

class Content {
public:
    // Changing the root forgets every cached file and asset.
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // Forgets one cached file ("templates/X.json", "assets/X.json", ...) and the asset loaded from it, so
    // the next read sees the file as it is now; everything else stays cached. For tools that rewrite one
    // file over and over; assets and trees already made from the old text keep it.
    static void Forget(std::string_view relativeFile);
    // Forgets a template's parsed file, by the template's name, for one that is built seldom and is large.
    static void ForgetTemplate(std::string_view name);
    // Ends a round of use: forgets every parsed file that no read asked for since the previous call, and
    // starts the next round. Called as each level loads, the cache keeps what consecutive levels share and
    // what play builds again and again, and lets go of start-up's files and of pieces only older levels
    // used, so it holds about one level's pieces however long a session runs. Loaded assets stay loaded.
    static void ForgetIdleFiles();
    // content/ of the source tree this binary was built from, or beside the executable.
    static std::filesystem::path DefaultRoot();

    static bool HasTemplate(std::string_view name);
    static bool HasAsset(std::string_view name);
    static bool HasScene(std::string_view name);
    static std::vector<std::string> TemplateNames();
    static std::vector<std::string> AssetNames();
    static std::vector<std::string> SceneNames();

    // A template's tree, built but not yet part of the scene (Scene::Instantiate adopts it).
    static std::unique_ptr<GameObject> BuildTemplate(Scene& scene, std::string_view name);
    static std::vector<std::unique_ptr<GameObject>> BuildScene(Scene& scene, std::string_view name);

    // Loads (once) and returns the named data asset; throws ContentError if it is missing, broken or not a T.
    template <class T>
    static std::shared_ptr<T> LoadAsset(std::string_view name) {
        auto a = std::dynamic_pointer_cast<T>(LoadAssetAny(name));
        if (!a) ThrowWrongAssetType(name, DemangledName(typeid(T)));
        return a;
    }
    static std::shared_ptr<Asset> LoadAssetAny(std::string_view name);

    // A run-time copy of the named data asset: a fresh instance read again from its file, sharing nothing
    // mutable with the authored one (which never changes at run time) or with other copies. Assets it
    // refers to are the shared authored ones. Throws ContentError like LoadAsset.
    template <class T>
    static std::shared_ptr<T> CopyAsset(std::string_view name) {
        auto a = std::dynamic_pointer_cast<T>(CopyAssetAny(name));
        if (!a) ThrowWrongAssetType(name, DemangledName(typeid(T)));
        return a;
    }
    static std::shared_ptr<Asset> CopyAssetAny(std::string_view name);

    // The root component types of a template (following a root that is itself a template instance).
    static std::vector<const TypeInfo*> TemplateRootTypes(std::string_view name, std::vector<std::string>& errors);

    static const nlohmann::json& ProjectSettings();
    // What is wrong with project.json (a run must not start while this is not empty).
    static const std::vector<std::string>& ProjectErrors();
    static const std::vector<std::string>& BuildOrder();
    // The project's named layers and ignored layer pairs (see Layers).
    static const ProjectLayers& ProjectLayerSettings();
    static std::string ProjectString(std::string_view key, std::string_view fallback);

    // Loads every template, asset and scene of the content folder; returns every error found.
    static std::vector<std::string> ValidateAll();

private:
    [[noreturn]] static void ThrowWrongAssetType(std::string_view name, const std::string& wanted);
};

}  // namespace Engine
