function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12 reports -Wrestrict false positives inside std::string concatenation at -O2/-O3 (GCC bug 105329),
  # and -Warray-bounds and -Wstringop-overflow ones on the same inlined string copies once a unity batch
  # gives the inliner more to see (out-of-bounds accesses are still caught by the address sanitizer run).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  # In a unity build each .cpp is included into a batch file, and GCC then takes a .cpp's private types
  # (anonymous namespace) used by its own classes for a header's, which that warning is about.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND ORVANE_UNITY_BUILD)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(ORVANE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
