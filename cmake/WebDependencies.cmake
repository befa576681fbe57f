# The browser build's libraries (emscripten toolchain). scripts/web builds Bullet, SDL2, FreeType
# and SDL2_ttf from Debian's sources into HOLDFIRE_WEB_PREFIX; the header-only libraries come
# from their Debian packages through a private folder of links, so no host header folder
# (/usr/include) is ever on the include path. OpenGL is WebGL 2 and sound is emscripten's OpenAL.
set(HOLDFIRE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web/prefix" CACHE PATH
    "Where scripts/web installed the libraries built with emscripten")
if(NOT EXISTS "${HOLDFIRE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "${HOLDFIRE_WEB_PREFIX} holds no SDL2 built for the web: run scripts/web --build")
endif()

set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir glm nlohmann stb CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/web (it installs the packages)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()

# The toolchain's gaps (floating-point <charconv>, <coroutine>, libepoxy's header for WebGL 2).
set(web_compat "${CMAKE_SOURCE_DIR}/web/compat")
add_library(holdfire_web_compat STATIC "${web_compat}/CharconvFloat.cpp")
target_include_directories(holdfire_web_compat BEFORE PUBLIC "${web_compat}")
target_include_directories(holdfire_web_compat SYSTEM PUBLIC "${web_headers}")

add_library(holdfire_web_glm INTERFACE)
target_link_libraries(holdfire_web_glm INTERFACE holdfire_web_compat)
add_library(glm::glm ALIAS holdfire_web_glm)
add_library(holdfire_web_json INTERFACE)
target_link_libraries(holdfire_web_json INTERFACE holdfire_web_compat)
add_library(nlohmann_json::nlohmann_json ALIAS holdfire_web_json)
add_library(holdfire_web_cli INTERFACE)
target_link_libraries(holdfire_web_cli INTERFACE holdfire_web_compat)
add_library(CLI11::CLI11 ALIAS holdfire_web_cli)
# No threads in this build: the one background check runs in place.
add_library(holdfire_web_threads INTERFACE)
add_library(Threads::Threads ALIAS holdfire_web_threads)

set(p "${HOLDFIRE_WEB_PREFIX}")
add_library(holdfire_sdl2 INTERFACE)
target_include_directories(holdfire_sdl2 SYSTEM INTERFACE "${p}/include/SDL2")
target_link_libraries(holdfire_sdl2 INTERFACE "${p}/lib/libSDL2.a")
add_library(holdfire::sdl2 ALIAS holdfire_sdl2)

add_library(holdfire_sdl2_ttf INTERFACE)
target_include_directories(holdfire_sdl2_ttf SYSTEM INTERFACE "${p}/include/SDL2")
target_link_libraries(holdfire_sdl2_ttf INTERFACE "${p}/lib/libSDL2_ttf.a"
                      "${p}/lib/libfreetype.a" holdfire_sdl2)
add_library(holdfire::sdl2_ttf ALIAS holdfire_sdl2_ttf)

add_library(holdfire_webgl INTERFACE)
target_include_directories(holdfire_webgl BEFORE INTERFACE "${web_compat}")
target_link_options(holdfire_webgl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(holdfire::epoxy ALIAS holdfire_webgl)

add_library(holdfire_web_openal INTERFACE)
target_link_options(holdfire_web_openal INTERFACE -lopenal)
add_library(holdfire::openal ALIAS holdfire_web_openal)

add_library(holdfire_bullet INTERFACE)
target_include_directories(holdfire_bullet SYSTEM INTERFACE "${p}/include/bullet")
target_link_libraries(holdfire_bullet INTERFACE "${p}/lib/libBulletDynamics.a"
                      "${p}/lib/libBulletCollision.a" "${p}/lib/libLinearMath.a")
add_library(holdfire::bullet ALIAS holdfire_bullet)

add_library(holdfire_stb INTERFACE)
target_include_directories(holdfire_stb SYSTEM INTERFACE "${web_headers}/stb")
add_library(holdfire::stb ALIAS holdfire_stb)

# Text is drawn with the same DejaVu fonts, packed into the page's data at /fonts.
find_file(HOLDFIRE_FONT_HOST DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(HOLDFIRE_FONT_BOLD_HOST DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(HOLDFIRE_FONT "/fonts/DejaVuSans.ttf")
set(HOLDFIRE_FONT_BOLD "/fonts/DejaVuSans-Bold.ttf")
set(HOLDFIRE_RUNTIME_ASSETS "/assets")
