# Warnings are errors on our own code; third-party headers come in as SYSTEM includes.
function(holdfire_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers
    # GCC 12 reports impossible overlaps inside std::string concatenation at -O3 (GCC bug
    # 105329); the warning says nothing about our code there.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

if(HOLDFIRE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
