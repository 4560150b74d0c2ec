// Clips by name: content/audio/<name>.json is synthesised once at the mixer's rate and shared. A recipe
// that changes on disk (or another content folder) is synthesised again on its next load.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace Engine::Audio {

// Throws ContentError (every message names "audio/<name>.json" and the JSON path) when the recipe is
// missing or broken.
std::shared_ptr<AudioClip> LoadClip(std::string_view name);
// The same, reporting problems in `errors` and returning nullptr instead of throwing.
std::shared_ptr<AudioClip> TryLoadClip(std::string_view name, std::vector<std::string>& errors);

std::vector<std::string> ClipNames();   // every recipe of content/audio/, sorted
// Reads every recipe of content/audio/ without synthesising it; returns every error found.
std::vector<std::string> ValidateClips();
// Drops the cache; clips still held by sources and voices stay valid.
void ForgetClips();

}  // namespace Engine::Audio
