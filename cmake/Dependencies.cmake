# Third-party libraries, all from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)
# Screenshots are compressed with libdeflate: SDL2_image offers no choice of compression level, and
# libdeflate's fastest level takes two thirds of zlib's time for a smaller file.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
# The local HTTP server of the tests and of the analytics sink; the game itself only makes requests (libcurl).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

add_library(orvane_deps INTERFACE)
target_link_libraries(orvane_deps INTERFACE
  SDL2::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_IMAGE glm::glm nlohmann_json::nlohmann_json CURL::libcurl
  Threads::Threads)
# Angles are degrees at every interface; glm's experimental quaternion helpers are used by the maths layer.
target_compile_definitions(orvane_deps INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
