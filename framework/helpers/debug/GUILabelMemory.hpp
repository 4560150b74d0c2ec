// Memory label source for the overlay: the process's memory counters as byte sizes ("12.5 MB").
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.hpp"

namespace OrvaneCore::Utility::Tools::GUILabelTool {

class GUILabelMemory : public Engine::Component {
public:
    static constexpr const char* TotalReservedMemory = "Total Reserved Memory";
    static constexpr const char* GCReservedMemory = "GC Reserved Memory";
    static constexpr const char* TextureMemory = "Texture Memory";
    static constexpr const char* MeshMemory = "Mesh Memory";
    static constexpr std::array<const char*, 9> SizeSuffixes = {"bytes", "KB", "MB", "GB", "TB",
                                                                "PB",    "EB", "ZB", "YB"};

    // The value in the largest unit (1 KB = 1024 bytes) that keeps it, shown with `decimalPlaces` decimals,
    // below 1000; thousands separated by ',' and '.' as decimal point: 1536 gives "1.5 KB", 999 "999.0 bytes".
    static std::string SizeSuffix(int64_t value, int decimalPlaces = 1);

    // Reads one memory counter by name. Counters the platform has no reading for stay invalid.
    class MemoryRecorder {
    public:
        MemoryRecorder() = default;
        MemoryRecorder(const MemoryRecorder&) = delete;
        MemoryRecorder& operator=(const MemoryRecorder&) = delete;
        ~MemoryRecorder() { Dispose(); }

        void Start(std::string_view counterName);
        void Dispose();
        bool Valid() const { return _source != Source::None; }
        // Takes a sample; false (keeping the last value) when the reading failed.
        bool Sample();
        int64_t LastValue() const { return _last; }

    private:
        enum class Source { None, ResidentSize, AllocatorHeap };
        Source _source = Source::None;
        int _statm = -1;  // /proc/self/statm, kept open while recording
        int64_t _last = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The label text of a counter after the last frame; empty for an invalid counter.
    const std::string& Text(std::string_view labelID) const;
    const MemoryRecorder& Recorder(std::string_view labelID) const;

private:
    static constexpr std::array<const char*, 4> kLabels = {TotalReservedMemory, GCReservedMemory, TextureMemory,
                                                           MeshMemory};
    size_t IndexOf(std::string_view labelID) const;

    std::array<MemoryRecorder, 4> _recorders;
    std::array<std::string, 4> _texts;
};

}  // namespace OrvaneCore::Utility::Tools::GUILabelTool
