#pragma once
// Writes captured frames as PNG files. The file is written next to its final name and renamed
// into place, so a crash mid-write never leaves a truncated picture under the real name.
#include <cstdint>
#include <string>

namespace hf {

class Screenshot {
  public:
    // `rgba` holds `height` rows of `width` RGBA pixels, top row first. False, with the reason
    // in `error` (when given), for a bad size, missing pixels or a write failure.
    static bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba,
                         std::string* error = nullptr);
    // The same for rows stored bottom row first, as OpenGL reads them back.
    static bool WritePngBottomUp(const std::string& path, int width, int height,
                                 const std::uint8_t* rgba, std::string* error = nullptr);
};

}  // namespace hf
