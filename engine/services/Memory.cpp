#include "engine/services/Memory.hpp"

#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANE_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVANE_SANITIZER_HEAP 1
#endif
#endif

#if defined(ORVANE_SANITIZER_HEAP)
#include <cstddef>
// The sanitizer runtimes of both compilers provide these; GCC ships no header that declares them.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Engine {

Memory::Usage Memory::Current() {
    Usage usage;
#if defined(ORVANE_SANITIZER_HEAP)
    // A sanitizer build allocates through the sanitizer's own heap, which glibc's figures do not see.
    usage.liveHeapBytes = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
    usage.heldHeapBytes = static_cast<int64_t>(__sanitizer_get_heap_size());
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    // Every arena: the main heap, the other threads' arenas and the blocks large enough to be mapped alone.
    const struct mallinfo2 info = mallinfo2();
    usage.liveHeapBytes = static_cast<int64_t>(info.uordblks + info.hblkhd);
    usage.heldHeapBytes = static_cast<int64_t>(info.arena + info.hblkhd);
#endif
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) {
            usage.residentBytes = std::stoll(line.substr(6)) * 1024;
            break;
        }
    return usage;
}

void Memory::GiveBackFreed() {
#if !defined(ORVANE_SANITIZER_HEAP) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace Engine
