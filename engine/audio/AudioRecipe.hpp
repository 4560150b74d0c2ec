// Sound recipes: the small JSON descriptions in content/audio/ that clips are synthesised from (tones,
// sweeps, noise and runs of notes, each shaped by an envelope), so the game ships no recorded audio.
//
//   {"duration": 0.3, "gain": 0.8,                 both optional: by default the clip ends with its last layer
//    "layers": [
//      {"type": "tone",  "wave": "sine", "frequency": 880, "start": 0, "duration": 0.1, "gain": 0.5,
//       "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.4, "release": 0.03}},
//      {"type": "sweep", "wave": "square", "from": 300, "to": 900, "curve": "exponential", …},
//      {"type": "noise", "color": "pink", "seed": 3, …},
//      {"type": "notes", "wave": "triangle", "beat": 0.25, "notes": ["C5", "E5:2", "-", "Bb4:0.5"], …}]}
//
// Waves: sine, square, triangle, saw. A layer without "duration" runs to the end of the clip; a notes
// layer lasts as long as its notes ("-" is a rest, ":2" two beats) and gives each note the envelope.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Saw };
enum class NoiseColor { White, Pink };
enum class SweepCurve { Linear, Exponential };

// Attack, decay, sustain, release in seconds (sustain is a level 0..1). The release ends the sound: it
// fades out over the last `release` seconds of its layer or note. The defaults only take the click off.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;

    // Gain at `t` seconds into a sound `length` seconds long.
    float Level(float t, float length) const;
};

struct RecipeNote {
    float frequency = 0.0f;   // Hz
    float start = 0.0f;       // seconds from the start of its layer
    float length = 0.0f;      // seconds
};

struct RecipeLayer {
    enum class Kind { Tone, Sweep, Noise, Notes };
    Kind kind = Kind::Tone;
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;     // tone; first frequency of a sweep
    float toFrequency = 440.0f;   // last frequency of a sweep
    SweepCurve curve = SweepCurve::Linear;
    NoiseColor color = NoiseColor::White;
    uint32_t seed = 1;            // noise is the same on every load
    std::vector<RecipeNote> notes;
    float start = 0.0f;           // seconds into the clip
    float duration = 0.0f;        // seconds
    float gain = 1.0f;
    Envelope envelope;
};

struct AudioRecipe {
    static constexpr float kMaxDuration = 60.0f;     // seconds: keeps a typo from filling the memory
    static constexpr float kMinDuration = 0.001f;
    static constexpr float kMaxFrequency = 20000.0f;
    static constexpr size_t kMaxLayers = 64;
    static constexpr size_t kMaxNotes = 4096;

    float duration = 0.0f;   // seconds
    float gain = 1.0f;
    std::vector<RecipeLayer> layers;

    // Reads recipe text; every problem goes to `errors` as "<file>: <JSON path>: <message>" and gives nullopt.
    static std::optional<AudioRecipe> Parse(std::string_view text, const std::string& file,
                                            std::vector<std::string>& errors);

    // How many samples Synthesize gives at `sampleRate`, known without rendering them.
    size_t SampleCount(int sampleRate) const;

    // Renders the mono samples at `sampleRate`. Layers that add up past full scale are scaled down as a
    // whole; `rawPeak` receives the peak before that.
    std::vector<float> Synthesize(int sampleRate, float* rawPeak = nullptr) const;
};

}  // namespace Engine
