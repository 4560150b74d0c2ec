/*
 * Samples process memory counters once per frame and turns each reading into a short size text for
 * the overlay. Enabling the component starts one recorder per label; Update samples the valid
 * ones, formats the value and hands the text to the label table; disabling releases them.
 * Recorders, texts and labels share one index, so their arrays must keep the same length and
 * order. A counter without a source stays invalid and is skipped.
 */
#include "framework/helpers/debug/GUILabelMemory.hpp"

#include <fcntl.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/content/Registration.hpp"
#include "framework/helpers/debug/GUILabelHelper.hpp"

namespace OrvaneCore::Utility::Tools::GUILabelTool {

namespace {

std::string Fixed(double value, int decimals) {
    char buffer[512];  // a double in fixed notation with up to 15 decimals fits
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

// The value as shown, taken to `decimals` places, reaches 1000.
bool ShowsAtLeast1000(double value, int decimals) {
    // Tests the printed text rather than the raw value, because rounding alone can reach 1000:
    // 999.96 with one decimal prints as 1000.0, so SizeSuffix moves on to the next unit.
    const std::string shown = Fixed(value, decimals);
    double back = 0.0;
    std::from_chars(shown.data(), shown.data() + shown.size(), back);
    return back >= 1000.0;
}

std::string WithThousands(const std::string& fixed) {
    const size_t point = fixed.find('.');
    const size_t intEnd = point == std::string::npos ? fixed.size() : point;
    std::string out;
    out.reserve(fixed.size() + intEnd / 3);
    for (size_t i = 0; i < intEnd; ++i) {
        // A comma goes in where the number of digits left is a multiple of three: 1234567 gets one
        // before the 2 and one before the 5.
        if (i > 0 && (intEnd - i) % 3 == 0) out += ',';
        out += fixed[i];
    }
    out.append(fixed, intEnd, std::string::npos);
    return out;
}

}  // namespace

std::string GUILabelMemory::SizeSuffix(int64_t value, int decimalPlaces) {
    const int decimals = std::clamp(decimalPlaces, 0, 15);
    // The magnitude in unsigned arithmetic: negating the smallest 64-bit value would overflow.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    double shown = static_cast<double>(magnitude);
    size_t suffix = 0;
    // Division by 1024 is exact in binary, so the only rounding is the final one to `decimals` places.
    while (suffix + 1 < SizeSuffixes.size() && ShowsAtLeast1000(shown, decimals)) {
        shown /= 1024.0;
        ++suffix;
    }
    // The sign returns only here: -1536 is divided once as 1536, giving 1.5, and becomes -1.5 KB.
    return (value < 0 ? "-" : "") + WithThousands(Fixed(shown, decimals)) + " " + SizeSuffixes[suffix];
}

void GUILabelMemory::MemoryRecorder::Start(std::string_view counterName) {
    // Starting again first closes the descriptor of the earlier run; an unknown name or a failed
    // open then leaves the recorder invalid.
    Dispose();
    if (counterName == TotalReservedMemory) {
        _statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
        if (_statm >= 0) _source = Source::ResidentSize;
    } else if (counterName == GCReservedMemory) {
#if defined(__GLIBC__)
        _source = Source::AllocatorHeap;
#endif
    }
    // Texture and mesh memory belong to the window renderer; without one there is nothing to read.
}

void GUILabelMemory::MemoryRecorder::Dispose() {
    if (_statm >= 0) ::close(_statm);
    _statm = -1;
    _source = Source::None;
    _last = 0;
}

bool GUILabelMemory::MemoryRecorder::Sample() {
    switch (_source) {
        case Source::None: return false;
        case Source::ResidentSize: {
            // "size resident shared text lib data dt", in pages.
            char buffer[256];
            // Reading at offset 0 each time gets fresh figures without reopening or seeking.
            const ssize_t n = ::pread(_statm, buffer, sizeof buffer - 1, 0);
            if (n <= 0) return false;
            const char* p = buffer;
            const char* end = buffer + n;
            long long pages = 0;
            while (p < end && *p != ' ') ++p;  // skip the total size
            while (p < end && *p == ' ') ++p;
            if (std::from_chars(p, end, pages).ec != std::errc()) return false;
            static const long pageSize = ::sysconf(_SC_PAGESIZE);
            // Pages become bytes, with 4096 as the fallback page size: 3200 pages of 4096 are
            // 13107200 bytes, shown as 12.5 MB.
            _last = static_cast<int64_t>(pages) * (pageSize > 0 ? pageSize : 4096);
            return true;
        }
        case Source::AllocatorHeap: {
#if defined(__GLIBC__)
            const struct mallinfo2 info = ::mallinfo2();
            // Heap obtained without mmap plus the blocks mapped separately.
            _last = static_cast<int64_t>(info.arena + info.hblkhd);
            return true;
#else
            return false;
#endif
        }
    }
    return false;
}

void GUILabelMemory::OnEnable() {
    for (size_t i = 0; i < kLabels.size(); ++i) _recorders[i].Start(kLabels[i]);
}

void GUILabelMemory::OnDisable() {
    for (auto& r : _recorders) r.Dispose();
}

void GUILabelMemory::Update() {
    for (size_t i = 0; i < kLabels.size(); ++i) {
        MemoryRecorder& r = _recorders[i];
        // A failed reading leaves the earlier text in place.
        if (!r.Valid() || !r.Sample()) continue;
        _texts[i] = SizeSuffix(r.LastValue(), 1);
        GUILabelHelper::UpdateGUI(_texts[i], kLabels[i]);
    }
}

size_t GUILabelMemory::IndexOf(std::string_view labelID) const {
    for (size_t i = 0; i < kLabels.size(); ++i)
        if (labelID == kLabels[i]) return i;
    // One past the last index means no match; Text and Recorder then return a shared empty object.
    return kLabels.size();
}

const std::string& GUILabelMemory::Text(std::string_view labelID) const {
    static const std::string none;
    const size_t i = IndexOf(labelID);
    return i < _texts.size() ? _texts[i] : none;
}

const GUILabelMemory::MemoryRecorder& GUILabelMemory::Recorder(std::string_view labelID) const {
    static const MemoryRecorder none;
    const size_t i = IndexOf(labelID);
    return i < _recorders.size() ? _recorders[i] : none;
}

ORVANE_REGISTER_COMPONENT(GUILabelMemory)

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
