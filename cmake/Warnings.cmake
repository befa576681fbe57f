# Warnings are errors on our own code; third-party headers come in as SYSTEM includes.
function(holdfire_warnings target)
  # The fuzz and browser builds (clang) report their warnings without failing: the g++ builds
  # hold the line.
  if(HOLDFIRE_FUZZ OR EMSCRIPTEN)
    set(werror "")
  else()
    set(werror -Werror)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${werror}
    -Wno-missing-field-initializers
    # GCC 12 reports impossible overlaps inside std::string concatenation at -O3 (GCC bug
    # 105329); the warning says nothing about our code there.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

if(HOLDFIRE_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzz targets link libFuzzer's main.
  # -fsanitize=function with coverage makes clang 14 fail to assemble some files ("Cannot
  # represent a difference across sections"); it only checks calls through mistyped pointers.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(HOLDFIRE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Debug information is most of what a build writes (a test binary is ~250 MB without this):
# compressed sections keep a dev, release and fuzz build together well inside a small disk.
if(NOT EMSCRIPTEN)
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-gz HOLDFIRE_HAS_GZ)
  if(HOLDFIRE_HAS_GZ)
    add_compile_options(-gz)
    add_link_options(-gz)
  endif()
endif()
