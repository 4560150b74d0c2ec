/*
 * Loads audio clips by name from JSON recipes under the content root and shares them through one
 * process-wide cache. TryLoadClip checks the name, stamps the file by write time and size, then
 * returns the cached clip or parses the recipe and stores a new clip whose samples a callback
 * makes later. LoadClip wraps it and throws the collected messages. ClipNames lists the recipes on
 * disk, and ValidateClips parses them without touching the cache. TryLoadClip and ForgetClips take
 * the library's mutex before they use the map.
 */
#include "engine/audio/ClipLibrary.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/content/Content.hpp"
#include "engine/content/Fields.hpp"
#include "engine/services/Log.hpp"
#include "engine/audio/Audio.hpp"
#include "engine/audio/AudioRecipe.hpp"

namespace Engine::Audio {

namespace fs = std::filesystem;

namespace {

// The write time and size are the file's stamp from when it was loaded; the clip is reused only
// while both still match the disk.
struct Entry {
    fs::file_time_type written;
    uintmax_t size = 0;
    std::shared_ptr<AudioClip> clip;
};

struct Library {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> clips;   // by content folder and name
};

Library& Lib() {
    static Library lib;
    return lib;
}

// Clip names are relative paths inside content/audio/; nothing may climb out of it.
bool PlainName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // Walking the path yields its parts: "ui/click" passes, "../click" fails on its first part,
    // and "ui/" fails because a trailing slash yields an empty last part.
    for (const auto& part : fs::path(std::string(name)))
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

std::string FileOf(std::string_view name) { return "audio/" + std::string(name) + ".json"; }

bool ReadText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> TryLoadClip(std::string_view name, std::vector<std::string>& errors) {
    if (!PlainName(name)) {
        errors.push_back("clip name '" + std::string(name) + "' is not a plain content name");
        return nullptr;
    }
    const std::string file = FileOf(name);
    const fs::path root = Content::Root();
    const fs::path path = root / file;
    std::error_code ec;
    // The stamp is taken before the text is read. If the file changes in between, the entry keeps
    // the older stamp and the next load reads the file again.
    const auto written = fs::last_write_time(path, ec);
    // file_size clears ec when it succeeds, so it is called only if the first query worked;
    // otherwise it could hide that error.
    const uintmax_t size = ec ? 0 : fs::file_size(path, ec);
    if (ec) {
        errors.push_back(file + ": file not found");
        return nullptr;
    }

    Library& lib = Lib();
    // The lock is held through parsing, so two threads asking for the same new name end up sharing
    // one clip.
    std::lock_guard lock(lib.mutex);
    // The root is part of the key, so equal names in two content folders get separate entries.
    const std::string key = root.generic_string() + '\n' + std::string(name);
    if (auto it = lib.clips.find(key); it != lib.clips.end()) {
        const Entry& e = it->second;
        if (e.written == written && e.size == size) return e.clip;
    }
    std::string text;
    if (!ReadText(path, text)) {
        errors.push_back(file + ": file not found");
        return nullptr;
    }
    auto recipe = AudioRecipe::Parse(text, file, errors);
    if (!recipe) return nullptr;
    // The recipe is checked now, so a broken one is a content error at load; the samples are made when a
    // device that mixes first plays the clip (never for the null device of headless runs).
    const size_t count = recipe->SampleCount(kSampleRate);
    auto clip = std::make_shared<AudioClip>(std::string(name), kSampleRate, count, [recipe = std::move(*recipe), file] {
        float peak = 0.0f;
        auto samples = recipe.Synthesize(kSampleRate, &peak);
        if (peak > 1.0f)
            Log::Warning(file + ": the layers reach " + std::to_string(peak) + " of full scale; the clip was scaled down to fit");
        return samples;
    });
    // This also replaces an outdated entry; whoever holds the old clip keeps it alive through its
    // shared_ptr.
    lib.clips[key] = Entry{written, size, clip};
    return clip;
}

std::shared_ptr<AudioClip> LoadClip(std::string_view name) {
    std::vector<std::string> errors;
    auto clip = TryLoadClip(name, errors);
    if (!clip) {
        if (errors.empty()) errors.push_back(FileOf(name) + ": could not be loaded");
        throw ContentError(std::move(errors));
    }
    return clip;
}

std::vector<std::string> ClipNames() {
    std::vector<std::string> out;
    const fs::path dir = Content::Root() / "audio";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    // The error_code overloads keep a scan error from throwing; the loop then ends and the names
    // found so far are returned.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), dir, ec);
        // "ui/click.json" becomes "ui/click", with forward slashes on every platform, which is the
        // form TryLoadClip accepts.
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> ValidateClips() {
    std::vector<std::string> errors;
    for (const std::string& name : ClipNames()) {
        std::string text;
        if (!ReadText(Content::Root() / FileOf(name), text)) {
            errors.push_back(FileOf(name) + ": file not found");
            continue;
        }
        // The parsed recipe is dropped; only the messages added to errors matter, and a broken
        // recipe does not stop the loop.
        AudioRecipe::Parse(text, FileOf(name), errors);
    }
    return errors;
}

void ForgetClips() {
    Library& lib = Lib();
    std::lock_guard lock(lib.mutex);
    lib.clips.clear();
}

}  // namespace Engine::Audio
