/*
 * Turns recipe JSON into mono float samples in two steps. Parse checks the text and builds an
 * AudioRecipe. Its readers go on after most mistakes, so one load reports many, and a recipe comes
 * out only if no error was added. Synthesize then has every layer add its sound into one shared
 * buffer, and applies the recipe's gain and the peak limit at the end. Times stay in seconds until
 * SpanOf turns them into sample positions. The renderers rely on the ranges the readers enforce,
 * such as frequencies above zero.
 */
#include "engine/audio/AudioRecipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <numbers>

#include "engine/content/ContentJson.hpp"
#include "engine/content/Fields.hpp"

namespace Engine {

using nlohmann::json;

// With attack 0.1, decay 0.1, sustain 0.5, release 0.2 and length 1, the level is 0.5 at t = 0.05,
// 0.75 at 0.15 and 0.5 from 0.2 on. At 0.9 the release halves that to 0.25.
float Envelope::Level(float t, float length) const {
    float level;
    // A stage of zero length is skipped, which also keeps the division away from zero.
    if (attack > 0.0f && t < attack) level = t / attack;
    else if (decay > 0.0f && t < attack + decay) level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    else level = sustain;
    // The release multiplies whatever attack and decay gave, so a sound too short for all its
    // stages still fades out. If the release is longer than the sound, the fade is already under
    // way at t = 0. The max stops the gain from going negative when rounding puts the last sample
    // just past `length`.
    if (release > 0.0f && t > length - release) level *= std::max(0.0f, (length - t) / release);
    return level;
}

namespace {

// ---- reading ----

struct Range {
    double lo;
    double hi;
    bool loOpen;        // lo itself is not allowed
    const char* unit;   // for messages
};

constexpr Range kSeconds{0.0, AudioRecipe::kMaxDuration, false, "seconds"};
// Zero is excluded because an exponential sweep divides by its first frequency, and because a
// frequency of 0 marks a rest in ParseNote.
constexpr Range kFrequency{0.0, AudioRecipe::kMaxFrequency, true, "Hz"};
constexpr Range kLevel{0.0, 1.0, false, ""};
constexpr Range kGain{0.0, 16.0, false, ""};

// %g drops trailing zeros and rounds to six digits, so a float limit widened to double still reads
// as 0.001 in a message.
std::string FormatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// kFrequency reads "above 0 and at most 20000 Hz", kLevel "from 0 to 1" with no unit.
std::string RangeText(const Range& r) {
    std::string s = r.loOpen ? "above " + FormatNumber(r.lo) + " and at most " + FormatNumber(r.hi)
                             : "from " + FormatNumber(r.lo) + " to " + FormatNumber(r.hi);
    if (*r.unit) s += std::string(" ") + r.unit;
    return s;
}

bool InRange(double v, const Range& r) {
    return std::isfinite(v) && (r.loOpen ? v > r.lo : v >= r.lo) && v <= r.hi;
}

// obj[key] as a number within `r`; absent leaves `out` alone (an error when `required`).
bool ReadNumber(const json& obj, const char* key, float& out, const Range& r, LoadContext& ctx, bool required = false) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        // Reported before the key's scope is entered, so the error points at the object that lacks
        // the key.
        if (required) ctx.Error(std::string("needs \"") + key + "\"");
        return !required;
    }
    auto scope = ctx.Enter(key);
    if (!it->is_number()) {
        ctx.Error("expected a number " + RangeText(r) + ", got " + Detail::Describe(*it));
        return false;
    }
    // The range is checked on the double, before narrowing, and `out` is written only once the
    // value has passed. A failed read therefore leaves the default in place.
    double v = it->get<double>();
    if (!InRange(v, r)) {
        ctx.Error("expected a number " + RangeText(r) + ", got " + it->dump());
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Picks an enum value by its exact, case-sensitive name. A missing key counts as success and
// leaves `out` at its default. The list of names is built up front because both error messages
// quote it.
template <class E>
bool ReadName(const json& obj, const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names,
              LoadContext& ctx) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    auto scope = ctx.Enter(key);
    std::string list;
    for (const auto& n : names) list += std::string(list.empty() ? "" : ", ") + n.first;
    if (!it->is_string()) {
        ctx.Error("expected one of " + list + ", got " + Detail::Describe(*it));
        return false;
    }
    const std::string& s = it->get_ref<const std::string&>();
    for (const auto& n : names)
        if (s == n.first) {
            out = n.second;
            return true;
        }
    ctx.Error("unknown " + std::string(key) + " '" + s + "' (" + list + ")");
    return false;
}

// Reports every unknown key, so a misspelt optional key is an error and does not silently leave
// the default in force.
bool CheckKeys(const json& obj, std::initializer_list<const char*> allowed, const std::string& what, LoadContext& ctx) {
    bool ok = true;
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) continue;
        auto scope = ctx.Enter(it.key());
        std::string list;
        for (const char* k : allowed) list += std::string(list.empty() ? "" : ", ") + k;
        ctx.Error("unknown key '" + it.key() + "' of " + what + " (" + list + ")");
        ok = false;
    }
    return ok;
}

// A missing envelope keeps the defaults of Envelope. On failure `env` may be partly filled in,
// which does no harm because Parse drops the whole layer.
bool ReadEnvelope(const json& layer, Envelope& env, LoadContext& ctx) {
    auto it = layer.find("envelope");
    if (it == layer.end()) return true;
    auto scope = ctx.Enter("envelope");
    if (!it->is_object()) {
        ctx.Error("expected {\"attack\", \"decay\", \"sustain\", \"release\"}, got " + Detail::Describe(*it));
        return false;
    }
    bool ok = CheckKeys(*it, {"attack", "decay", "sustain", "release"}, "an envelope", ctx);
    // `&=` evaluates its right side even when `ok` is already false, unlike `&&`, so all bad
    // fields are reported together.
    ok &= ReadNumber(*it, "attack", env.attack, kSeconds, ctx);
    ok &= ReadNumber(*it, "decay", env.decay, kSeconds, ctx);
    ok &= ReadNumber(*it, "sustain", env.sustain, kLevel, ctx);
    ok &= ReadNumber(*it, "release", env.release, kSeconds, ctx);
    return ok;
}

// At namespace scope the array behind the list lives as long as the program, so the list can be
// handed around by value.
constexpr std::initializer_list<std::pair<const char*, Waveform>> kWaves = {
    {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle}, {"saw", Waveform::Saw}};

// "C5", "F#4:2", "Bb3:0.5", "-" (a rest), "-:2". Gives the frequency (0 for a rest) and the beats.
bool ParseNote(const std::string& text, float& frequency, float& beats, std::string& problem) {
    std::string name = text;
    beats = 1.0f;
    // "F#4:2" splits into the name "F#4" and the count "2"; without a colon the note lasts one
    // beat.
    if (size_t colon = text.find(':'); colon != std::string::npos) {
        name = text.substr(0, colon);
        std::string count = text.substr(colon + 1);
        char* end = nullptr;
        double b = count.empty() ? 0.0 : std::strtod(count.c_str(), &end);
        // strtod stops at the first character it can't use, so `end` must reach the end of the
        // text or "2x" would pass as 2. It also accepts "inf" and "nan", hence the isfinite test.
        if (count.empty() || end != count.c_str() + count.size() || !std::isfinite(b) || b <= 0.0 || b > 64.0) {
            problem = "the beats after ':' must be a number above 0 and at most 64";
            return false;
        }
        beats = static_cast<float>(b);
    }
    // A rest leaves here with its beats already set, so "-:2" is a rest of two beats.
    if (name == "-") {
        frequency = 0.0f;
        return true;
    }
    // Semitones above the C of the same octave. Octaves begin at C, so A and B are the highest
    // entries although they come first in the table.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    // The size test comes first because the code below reads name[1]. The casts are needed since
    // toupper is undefined for negative char values. The letter may be in either case.
    if (name.size() < 2 || std::toupper(static_cast<unsigned char>(name[0])) < 'A' ||
        std::toupper(static_cast<unsigned char>(name[0])) > 'G') {
        problem = "expected a note such as \"C5\", \"F#4:2\", \"Bb3:0.5\" or a rest \"-\"";
        return false;
    }
    int semitone = kSemitone[std::toupper(static_cast<unsigned char>(name[0])) - 'A'];
    size_t pos = 1;
    if (name[pos] == '#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == 'b') {
        // The result may leave 0..11, and the sum below carries it into the next octave: "Cb4"
        // gives -1 and note number 59, the same as "B3".
        --semitone;
        ++pos;
    }
    // Exactly one digit must remain, which limits octaves to 0..9. For "C#" the length test fails
    // first, so name[pos] is not read past the text.
    if (pos + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[pos]))) {
        problem = "expected a note such as \"C5\", \"F#4:2\", \"Bb3:0.5\" or a rest \"-\"";
        return false;
    }
    int octave = name[pos] - '0';
    // MIDI numbering, where A4 is 69 and sounds at 440 Hz. "C5" gives 12 * 6 + 0 = 72, three
    // semitones higher, or about 523.25 Hz.
    int midi = 12 * (octave + 1) + semitone;
    frequency = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
    if (frequency > AudioRecipe::kMaxFrequency) {
        problem = "the note is above " + FormatNumber(AudioRecipe::kMaxFrequency) + " Hz";
        return false;
    }
    return true;
}

bool ReadNotes(const json& layer, RecipeLayer& out, LoadContext& ctx) {
    float beat = 0.0f;
    // A bad or missing beat does not stop the reading, so mistakes in the notes are reported as
    // well; `ok` still makes the layer fail.
    bool ok = ReadNumber(layer, "beat", beat, {0.0, 10.0, true, "seconds"}, ctx, true);
    auto it = layer.find("notes");
    if (it == layer.end()) {
        ctx.Error("needs \"notes\"");
        return false;
    }
    auto scope = ctx.Enter("notes");
    if (!it->is_array() || it->empty()) {
        ctx.Error("expected a list of notes such as [\"C5\", \"E5:2\", \"-\"], got " +
                  (it->is_array() ? std::string("an empty list") : Detail::Describe(*it)));
        return false;
    }
    if (it->size() > AudioRecipe::kMaxNotes) {
        ctx.Error("at most " + std::to_string(AudioRecipe::kMaxNotes) + " notes, got " + std::to_string(it->size()));
        return false;
    }
    // The position is summed in beats and turned into seconds only when stored. With a beat of
    // 0.25, "C5", "E5:2", "-", "Bb4:0.5" start at 0, 0.25, 0.75 and 1.0 seconds, and the run lasts
    // 1.125.
    double at = 0.0;   // in beats
    for (size_t i = 0; i < it->size(); ++i) {
        auto noteScope = ctx.Enter(i);
        const json& n = (*it)[i];
        if (!n.is_string()) {
            ctx.Error("expected a note such as \"C5\", \"F#4:2\", \"Bb3:0.5\" or a rest \"-\", got " + Detail::Describe(n));
            // A skipped note does not move `at` on, so later positions are off, but a layer with
            // `ok` false is never used.
            ok = false;
            continue;
        }
        float frequency = 0.0f, beats = 1.0f;
        std::string problem;
        if (!ParseNote(n.get<std::string>(), frequency, beats, problem)) {
            ctx.Error("'" + n.get<std::string>() + "': " + problem);
            ok = false;
            continue;
        }
        // A rest is not stored; it only moves the position on.
        if (frequency > 0.0f)
            out.notes.push_back({frequency, static_cast<float>(at * beat), static_cast<float>(beats * beat)});
        at += beats;
    }
    // Taken from the running position, not the last stored note, so rests at the end count towards
    // the length.
    out.duration = static_cast<float>(at * beat);
    return ok;
}

// One layer; `hasDuration` tells whether the layer gave its own length.
bool ReadLayer(const json& j, RecipeLayer& out, bool& hasDuration, LoadContext& ctx) {
    hasDuration = false;
    if (!j.is_object()) {
        ctx.Error("expected a layer {\"type\": \"tone\", …}, got " + Detail::Describe(j));
        return false;
    }
    auto type = j.find("type");
    if (type == j.end()) {
        ctx.Error("needs \"type\" (tone, sweep, noise, notes)");
        return false;
    }
    // A type that is not a string matches none of the names below and ends in the same last branch
    // as an unknown name, where the message tells the two apart.
    std::string kind = type->is_string() ? type->get<std::string>() : std::string();
    if (kind == "tone") out.kind = RecipeLayer::Kind::Tone;
    else if (kind == "sweep") out.kind = RecipeLayer::Kind::Sweep;
    else if (kind == "noise") out.kind = RecipeLayer::Kind::Noise;
    else if (kind == "notes") out.kind = RecipeLayer::Kind::Notes;
    else {
        auto scope = ctx.Enter("type");
        ctx.Error(type->is_string() ? "unknown layer type '" + kind + "' (tone, sweep, noise, notes)"
                                    : "expected one of tone, sweep, noise, notes, got " + Detail::Describe(*type));
        return false;
    }

    bool ok = true;
    switch (out.kind) {
        case RecipeLayer::Kind::Tone:
            // The allowed keys depend on the kind, so "from" on a tone is reported as unknown.
            ok &= CheckKeys(j, {"type", "wave", "frequency", "start", "duration", "gain", "envelope"}, "a tone layer", ctx);
            ok &= ReadName(j, "wave", out.wave, kWaves, ctx);
            ok &= ReadNumber(j, "frequency", out.frequency, kFrequency, ctx, true);
            // A tone is rendered as a sweep whose two ends are equal; `curve` keeps its linear
            // default, so the frequency stays constant.
            out.toFrequency = out.frequency;
            break;
        case RecipeLayer::Kind::Sweep:
            ok &= CheckKeys(j, {"type", "wave", "from", "to", "curve", "start", "duration", "gain", "envelope"},
                            "a sweep layer", ctx);
            ok &= ReadName(j, "wave", out.wave, kWaves, ctx);
            ok &= ReadNumber(j, "from", out.frequency, kFrequency, ctx, true);
            ok &= ReadNumber(j, "to", out.toFrequency, kFrequency, ctx, true);
            ok &= ReadName(j, "curve", out.curve, {{"linear", SweepCurve::Linear}, {"exponential", SweepCurve::Exponential}},
                           ctx);
            break;
        case RecipeLayer::Kind::Noise: {
            ok &= CheckKeys(j, {"type", "color", "seed", "start", "duration", "gain", "envelope"}, "a noise layer", ctx);
            ok &= ReadName(j, "color", out.color, {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}}, ctx);
            // The same default as RecipeLayer::seed. ReadNumber returns true for a missing key, so
            // this value is then used.
            float seed = 1.0f;
            if (ReadNumber(j, "seed", seed, {0.0, 1e9, false, ""}, ctx)) {
                if (seed != std::floor(seed)) {
                    auto scope = ctx.Enter("seed");
                    ctx.Error("expected a whole number, got " + j["seed"].dump());
                    ok = false;
                }
                // The upper limit of 1e9 fits in 32 bits. A fractional seed gets here too and is
                // cut, but `ok` is false by then.
                out.seed = static_cast<uint32_t>(seed);
            } else {
                ok = false;
            }
            break;
        }
        case RecipeLayer::Kind::Notes:
            // A run of notes is as long as its notes; each note gets the envelope.
            ok &= CheckKeys(j, {"type", "wave", "beat", "notes", "start", "gain", "envelope"}, "a notes layer", ctx);
            ok &= ReadName(j, "wave", out.wave, kWaves, ctx);
            ok &= ReadNotes(j, out, ctx);
            // Tells Parse not to stretch the layer to the end of the clip; ReadNotes has already
            // set its duration.
            hasDuration = true;
            break;
    }
    ok &= ReadNumber(j, "start", out.start, kSeconds, ctx);
    if (out.kind != RecipeLayer::Kind::Notes && j.contains("duration")) {
        ok &= ReadNumber(j, "duration", out.duration, {0.0, AudioRecipe::kMaxDuration, true, "seconds"}, ctx);
        hasDuration = true;
    }
    ok &= ReadNumber(j, "gain", out.gain, kGain, ctx);
    ok &= ReadEnvelope(j, out.envelope, ctx);
    return ok;
}

// ---- synthesis ----

// Removes the step of a square or saw wave within one sample of its edge (polyBLEP), so bright waves
// do not alias into harsh whistles at high notes.
float PolyBlep(double t, double dt) {
    // `t` is the phase since the edge and `dt` the phase step of one sample, both in cycles. The
    // result is shaped for a rising edge from -1 to 1; for a falling edge the caller subtracts it.
    if (dt <= 0.0) return 0.0f;
    if (t < dt) {
        // Just after the edge the correction runs from -1 up to 0. Half a sample in, x is 0.5 and
        // the result -0.25, so a square at 1 becomes 0.75.
        double x = t / dt;
        return static_cast<float>(x + x - x * x - 1.0);
    }
    if (t > 1.0 - dt) {
        // Just before the edge x runs from -1 to 0 and the correction from 0 to 1, so both sides
        // meet at zero on the edge itself.
        double x = (t - 1.0) / dt;
        return static_cast<float>(x * x + x + x + 1.0);
    }
    return 0.0f;
}

double Frac(double x) { return x - std::floor(x); }

// Every wave starts at zero and rises, so a sound without an attack still begins without a click.
float Wave(Waveform w, double phase, double dt) {
    switch (w) {
        case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Triangle:
            // `phase` must lie in 0..1. The three pieces join at 1 for phase 0.25 and at -1 for
            // phase 0.75, and the last returns to 0 at the end of the cycle.
            if (phase < 0.25) return static_cast<float>(4.0 * phase);
            if (phase < 0.75) return static_cast<float>(2.0 - 4.0 * phase);
            return static_cast<float>(4.0 * phase - 4.0);
        case Waveform::Square: {
            // The square rises at phase 0 and falls at 0.5, so the second correction is shifted by
            // half a cycle and subtracted. At phase 0 this gives 1 - 1 = 0.
            float v = phase < 0.5 ? 1.0f : -1.0f;
            return v + PolyBlep(phase, dt) - PolyBlep(Frac(phase + 0.5), dt);
        }
        case Waveform::Saw: {
            // The half-cycle shift puts the drop of the saw in the middle of the cycle, so it
            // starts at 0 and not at -1.
            double p = Frac(phase + 0.5);
            return static_cast<float>(2.0 * p - 1.0) - PolyBlep(p, dt);
        }
    }
    return 0.0f;
}

// Where one sound lies in the clip's buffer. SpanOf keeps first + count within the buffer, and the
// renderers index it without a check of their own.
struct Span {
    size_t first;    // first sample in the clip
    size_t count;    // samples rendered (cut at the end of the clip)
    float length;    // seconds, for the envelope
};

Span SpanOf(float start, float length, size_t total, int rate) {
    size_t first = static_cast<size_t>(std::llround(static_cast<double>(start) * rate));
    size_t count = static_cast<size_t>(std::llround(static_cast<double>(length) * rate));
    // Must come before the subtraction below, which would wrap around on unsigned values if
    // `first` were past the end.
    if (first >= total) return {total, 0, length};
    // `length` stays uncut. A 0.2 s sound starting at 0.1 s in a 0.2 s clip at 48000 Hz gets 4800
    // of its 9600 samples, and its envelope stops midway instead of squeezing its release in.
    return {first, std::min(count, total - first), length};
}

void RenderOscillator(std::vector<float>& out, const Span& s, Waveform wave, float from, float to, SweepCurve curve,
                      const Envelope& env, float gain, int rate) {
    const double invRate = 1.0 / rate;
    // Uses the uncut length, so a sweep that the clip's end cuts off keeps its speed. The minimum
    // of one sample avoids dividing by zero for very short sounds.
    const double lengthSamples = std::max(1.0, static_cast<double>(s.length) * rate);
    double phase = 0.0;
    double f = from;
    // The factor per sample that takes `from` to `to` over the full length. A sweep from 300 to
    // 900 Hz passes about 520 Hz halfway, where a linear one passes 600. `from` must not be zero.
    const double expStep = curve == SweepCurve::Exponential ? std::pow(static_cast<double>(to) / from, 1.0 / lengthSamples) : 1.0;
    for (size_t i = 0; i < s.count; ++i) {
        if (curve == SweepCurve::Linear) f = from + (to - from) * (static_cast<double>(i) / lengthSamples);
        const double dt = f * invRate;
        const float t = static_cast<float>(static_cast<double>(i) * invRate);
        // Adds to what is there, so layers mix and their order hardly matters. The phase moves on
        // only afterwards, which makes the first sample the wave's zero point.
        out[s.first + i] += gain * env.Level(t, s.length) * Wave(wave, phase, dt);
        // The phase is summed step by step because the frequency can change at every sample;
        // computing it as frequency times time would give a sweep the wrong pitch. Wrapping keeps
        // it within the one cycle that Wave expects.
        phase = Frac(phase + dt);
        if (curve == SweepCurve::Exponential) f *= expStep;
    }
}

// A small, fixed generator: the same recipe always gives the same clip, and the game's own random
// sequence is left untouched.
struct XorShift {
    uint32_t state;
    // The state must not be zero: the shifts and xors would then give zero for ever. A seed of 0
    // is therefore replaced by a fixed nonzero value.
    explicit XorShift(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly. 0 maps to -1 and 16777215 to just below 1, so 1
        // itself is not reached.
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

void RenderNoise(std::vector<float>& out, const Span& s, NoiseColor color, uint32_t seed, const Envelope& env, float gain,
                 int rate) {
    // Each layer has its own generator, so two layers with the same seed and color draw the same
    // sequence, each from its own start. Give layers different seeds if they should sound
    // independent.
    XorShift rng(seed);
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    for (size_t i = 0; i < s.count; ++i) {
        float w = rng.Next();
        float v = w;
        if (color == NoiseColor::Pink) {
            // A three-pole approximation of a -3 dB/octave slope, scaled back to about full range.
            b0 = 0.99765f * b0 + w * 0.0990460f;
            // Each stage keeps part of its last value and adds new noise. Its factor below 1 makes
            // old input die away, slowly in b0, which carries the lows, and quickly in b2.
            b1 = 0.96300f * b1 + w * 0.2965164f;
            b2 = 0.57000f * b2 + w * 1.0526913f;
            // The clamp is needed because a long run of values of one sign adds up: a steady input
            // of 1 would drive the scaled sum to about 13.
            v = std::clamp((b0 + b1 + b2 + w * 0.1848f) * 0.25f, -1.0f, 1.0f);
        }
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        out[s.first + i] += gain * env.Level(t, s.length) * v;
    }
}

}  // namespace

std::optional<AudioRecipe> AudioRecipe::Parse(std::string_view text, const std::string& file,
                                              std::vector<std::string>& errors) {
    json doc;
    if (!ParseContentJson(text, file, doc, errors)) return std::nullopt;
    // `errors` may already hold messages of other files, so success is judged by whether the count
    // grew, not by whether the list is empty.
    const size_t before = errors.size();
    std::vector<std::function<void()>> deferred;
    LoadContext ctx(file, errors, deferred);
    if (!doc.is_object()) {
        ctx.Error("a recipe is an object {\"duration\", \"gain\", \"layers\"}, got " + Detail::Describe(doc));
        return std::nullopt;
    }
    // The results of this call and the two number reads below are not kept; the error count
    // decides before the recipe is returned.
    CheckKeys(doc, {"duration", "gain", "layers"}, "a recipe", ctx);

    AudioRecipe recipe;
    const bool hasDuration = doc.contains("duration");
    ReadNumber(doc, "duration", recipe.duration, {kMinDuration, kMaxDuration, false, "seconds"}, ctx);
    ReadNumber(doc, "gain", recipe.gain, kGain, ctx);

    auto layers = doc.find("layers");
    if (layers == doc.end()) {
        ctx.Error("needs \"layers\", a list of tone, sweep, noise or notes layers");
        return std::nullopt;
    }
    auto layersScope = ctx.Enter("layers");
    if (!layers->is_array() || layers->empty() || layers->size() > kMaxLayers) {
        ctx.Error("expected a list of 1 to " + std::to_string(kMaxLayers) + " layers, got " +
                  (layers->is_array() ? "a list of " + std::to_string(layers->size()) : Detail::Describe(*layers)));
        return std::nullopt;
    }
    float end = 0.0f;
    for (size_t i = 0; i < layers->size(); ++i) {
        auto scope = ctx.Enter(i);
        RecipeLayer layer;
        bool ownDuration = false;
        // A bad layer is left out and reading goes on, so the faults of later layers show up in
        // the same load.
        if (!ReadLayer((*layers)[i], layer, ownDuration, ctx)) continue;
        if (!ownDuration) {
            if (!hasDuration) {
                ctx.Error("needs \"duration\" (the recipe gives none to run to)");
                continue;
            }
            // In a clip of 0.3 s a layer starting at 0.1 gets 0.2. The result is zero or negative
            // if the layer starts too late, and the next check drops such a layer.
            layer.duration = recipe.duration - layer.start;
        }
        if (hasDuration && layer.start >= recipe.duration) {
            auto s = ctx.Enter("start");
            ctx.Error("starts at or after the end of the clip (" + FormatNumber(recipe.duration) + " seconds)");
            continue;
        }
        end = std::max(end, layer.start + layer.duration);
        recipe.layers.push_back(std::move(layer));
    }
    // Must come before the length check: `end` covers only the layers that were read without
    // error, so judging it earlier could add a misleading message.
    if (errors.size() != before) return std::nullopt;
    if (!hasDuration) {
        // Without a duration the clip lasts until its last layer ends.
        if (end > kMaxDuration || end < kMinDuration) {
            ctx.Error("the layers last " + FormatNumber(end) + " seconds; a clip lasts from " + FormatNumber(kMinDuration) +
                      " to " + FormatNumber(kMaxDuration) + " seconds");
            return std::nullopt;
        }
        // `end` includes rests at the end of a notes layer, so they lengthen the clip.
        recipe.duration = end;
    }
    return recipe;
}

// Synthesize sizes its buffer with this, so both agree. The rate is at least 1, and the clamp
// limits recipes that were filled in without Parse. 0.3 s at 44100 Hz gives 13230 samples, and a
// very short clip at a low rate can give 0.
size_t AudioRecipe::SampleCount(int sampleRate) const {
    const int rate = std::max(1, sampleRate);
    return static_cast<size_t>(std::llround(static_cast<double>(std::clamp(duration, 0.0f, kMaxDuration)) * rate));
}

std::vector<float> AudioRecipe::Synthesize(int sampleRate, float* rawPeak) const {
    const int rate = std::max(1, sampleRate);
    const size_t total = SampleCount(rate);
    std::vector<float> out(total, 0.0f);
    for (const RecipeLayer& layer : layers) {
        switch (layer.kind) {
            case RecipeLayer::Kind::Tone:
            case RecipeLayer::Kind::Sweep:
                RenderOscillator(out, SpanOf(layer.start, layer.duration, total, rate), layer.wave, layer.frequency,
                                 layer.toFrequency, layer.curve, layer.envelope, layer.gain, rate);
                break;
            case RecipeLayer::Kind::Noise:
                RenderNoise(out, SpanOf(layer.start, layer.duration, total, rate), layer.color, layer.seed, layer.envelope,
                            layer.gain, rate);
                break;
            case RecipeLayer::Kind::Notes:
                // Each note is an oscillator of its own, with its phase and envelope starting
                // afresh. Its start counts from the layer's start, and equal end frequencies hold
                // the pitch steady.
                for (const RecipeNote& n : layer.notes)
                    RenderOscillator(out, SpanOf(layer.start + n.start, n.length, total, rate), layer.wave, n.frequency,
                                     n.frequency, SweepCurve::Linear, layer.envelope, layer.gain, rate);
                break;
        }
    }
    float peak = 0.0f;
    for (float& s : out) {
        s *= gain;
        peak = std::max(peak, std::abs(s));
    }
    // Measured after the recipe's gain but before scaling, so the caller can see from a value
    // above 1 that the layers were too loud.
    if (rawPeak) *rawPeak = peak;
    // One factor for the whole clip keeps the balance between its parts, where clipping would
    // distort the peaks. A peak of 1.6 gives 0.625, so a sample of 0.8 becomes 0.5. Quieter clips
    // are not raised.
    if (peak > 1.0f) {
        const float scale = 1.0f / peak;
        for (float& s : out) s *= scale;
    }
    return out;
}

}  // namespace Engine
