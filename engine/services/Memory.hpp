// What the process holds in memory, as the platform reports it: the heap blocks in use, the heap the
// allocator has taken from the system (in use or kept free for reuse), and the resident size. Long sessions
// are judged by the live heap; the resident size also moves with what the allocator keeps and with driver
// and library mappings, which the game does not own. Figures a platform cannot give are -1.
#pragma once
#include <cstdint>

namespace Engine {

class Memory {
public:
    struct Usage {
        int64_t liveHeapBytes = -1;   // heap blocks handed out and not yet freed
        int64_t heldHeapBytes = -1;   // heap the allocator holds from the system, in use or free
        int64_t residentBytes = -1;   // pages of the process in memory
    };
    static Usage Current();
    // Hands the heap's free pages back to the system, which the allocator otherwise keeps for reuse: for the
    // moment after much was freed at once (a level let go of), so that the resident size follows what is in
    // use rather than the most ever used. Costs a walk over the heap's free blocks; nothing where the
    // platform's allocator has no such call (and under the sanitizers, whose heap is their own).
    static void GiveBackFreed();
};

}  // namespace Engine
