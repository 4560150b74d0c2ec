# Build time. CI builds the game four times (release, the two sanitizer builds, the fuzz build) on a small
# machine from a cold compiler cache, so every full build must stay cheap.

# Unity builds: each target compiles its sources in batches, one translation unit per batch, so the heavy
# headers every file shares (glm, nlohmann json, the standard library, googletest) are parsed once a batch.
# Files in one batch share a translation unit: names in anonymous namespaces must differ between files.
option(ORVANE_UNITY_BUILD "Compile each target's sources in batches (unity build)" ON)
set(ORVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
set(CMAKE_UNITY_BUILD ${ORVANE_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ORVANE_UNITY_BATCH_SIZE})

# Compiler cache, where installed. Precompiled headers are cacheable only with these two sloppiness
# settings (the cache cannot see inside the compiled header otherwise and compiles uncached).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CCACHE_PROGRAM})
endif()

# lld links the shared libraries and the test programs several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ORVANE_HAVE_LLD)
if(ORVANE_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers: the third-party and standard headers that nearly every file of the game reaches
# through the engine's headers, and googletest for the test suites.
set(ORVANE_PRECOMPILED_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <map> <memory> <mutex> <optional>
  <string> <string_view> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp> <nlohmann/json.hpp>)

function(orvane_precompile target)
  target_precompile_headers(${target} PRIVATE ${ORVANE_PRECOMPILED_HEADERS} ${ARGN})
endfunction()
