// The shipped publisher service reading a remote-configuration file, as the shipped configuration and as
// the --remote-config override. Any file must end in values or the caller's defaults (a float read is
// always a finite number), and a file laid over itself must change no value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/services/PublisherService.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

const Fuzz::ScratchDataFolder& Folder() {
    static const Fuzz::ScratchDataFolder folder;
    return folder;
}

// Some of the game's keys, and short ones that the fuzzer finds on its own.
constexpr const char* kKeys[] = {"v0_bonus_type_switch", "v0_capacity_random_increase_value",
                                 "v0_random_stamina_hardness_multiplier", "IS_min_swerve_delta", "a", "b", "k", ""};

struct Values {
    std::string s;
    float f;
    int i;
    bool b;
    std::int64_t l;
    bool operator==(const Values& o) const {
        // NaN never comes back from a float read, so plain comparison is exact here.
        return s == o.s && f == o.f && i == o.i && b == o.b && l == o.l;
    }
};

Values Read(Engine::LocalPublisherService& service, const char* key) {
    return {service.GetRemoteString(key, "default"), service.GetRemoteFloat(key, -2.5f), service.GetRemoteInt(key, -3),
            service.GetRemoteBool(key, true), service.GetRemoteLong(key, -4)};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = Folder().File("remote_config.json");
    std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);

    Engine::LocalPublisherService alone(file, "");
    Engine::LocalPublisherService overSelf(file, file);
    for (const char* key : kKeys) {
        const Values v = Read(alone, key);
        Fuzz::Check(std::isfinite(v.f), std::string("the remote float \"") + key + "\" is not a finite number");
        Fuzz::Check(Read(overSelf, key) == v, std::string("the file laid over itself changed \"") + key + "\"");
    }
    Folder().Clear();
    return 0;
}
