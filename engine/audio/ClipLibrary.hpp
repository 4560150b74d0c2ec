// Clips by name: content/audio/<name>.json is read and checked once and shared; its samples are
// synthesised at the mixer's rate the first time a mixing device plays it. A recipe that changes on disk
// (or another content folder) is read again on its next load.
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
