/*
 * Checks the request, encodes the pixels to a PNG in memory and only then hands the finished bytes
 * to the file writer, so a refused size or a failed encoding never touches the disk. Both public
 * methods take the same path and differ only in a flag for which row comes first. Each refusal
 * returns false through one helper, which also stores the reason if the caller wants it.
 */
#include "platform/render/Screenshot.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/core/FileWrite.h"

namespace hf {

namespace {

// Appends instead of assigning, so the PNG is whole however many pieces the encoder delivers.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool Write(const std::string& path, int width, int height, const std::uint8_t* rgba, bool flip,
           std::string* error) {
    if (path.empty()) return Fail(error, "screenshot: empty path");
    // The upper limit keeps byte counts within int: 16384 * 4 is 65536 bytes a row, and 16384 such
    // rows make 2^30.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) {
        return Fail(error,
                    path + ": bad size " + std::to_string(width) + "x" + std::to_string(height));
    }
    if (!rgba) return Fail(error, path + ": no pixels");
    const int stride = width * 4;
    const std::uint8_t* first = rgba;
    int rowStep = stride;
    if (flip) {
        // For 2x3 pixels the stride is 8: reading starts at byte 16 and steps by -8, taking rows
        // at 16, 8 and 0.
        first = rgba + static_cast<std::ptrdiff_t>(height - 1) * stride;
        rowStep = -stride;
    }
    std::vector<unsigned char> png;
    // stb takes a stride, which may be negative, so bottom-up rows need no copy.
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, first, rowStep)) {
        return Fail(error, path + ": PNG encoding failed");
    }
    // A FIFO or a device named as the screenshot is refused instead of blocking the frame.
    std::string why;
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (!WriteFileReplacing(path, bytes, &why)) return Fail(error, why);
    return true;
}

}  // namespace

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba,
                          std::string* error) {
    return Write(path, width, height, rgba, false, error);
}

bool Screenshot::WritePngBottomUp(const std::string& path, int width, int height,
                                  const std::uint8_t* rgba, std::string* error) {
    return Write(path, width, height, rgba, true, error);
}

}  // namespace hf
