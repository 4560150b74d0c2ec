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
};

}  // namespace Engine
