# Every dependency is a Debian package installed by scripts/setup.
# Where the game finds assets/ at run time (the browser build reads them from its packed data).
set(HOLDFIRE_RUNTIME_ASSETS "${CMAKE_SOURCE_DIR}/assets")
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

add_library(holdfire::sdl2 ALIAS PkgConfig::SDL2)
add_library(holdfire::sdl2_ttf ALIAS PkgConfig::SDL2_TTF)
add_library(holdfire::epoxy ALIAS PkgConfig::EPOXY)
add_library(holdfire::openal ALIAS PkgConfig::OPENAL)

# Bullet's pkg-config file names its include folder; mark it SYSTEM so its warnings stay its own.
add_library(holdfire_bullet INTERFACE)
target_include_directories(holdfire_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(holdfire_bullet INTERFACE ${BULLET_LINK_LIBRARIES})
add_library(holdfire::bullet ALIAS holdfire_bullet)

# stb_image_write from libstb-dev (header in /usr/include/stb).
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
add_library(holdfire_stb INTERFACE)
target_include_directories(holdfire_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(holdfire::stb ALIAS holdfire_stb)

if(HOLDFIRE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HOLDFIRE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# The font that text is measured and drawn with, headless or windowed.
find_file(HOLDFIRE_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
find_file(HOLDFIRE_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED)
