/*
 * Holds a render texture's size and raises its version when that size changes, so a backend can
 * tell its framebuffer is stale.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Log.h"

namespace hf {

RenderTexture::RenderTexture(int width, int height, std::string textureName)
    : name(std::move(textureName)) {
    if (!Resize(width, height)) {
        width_ = 256;
        height_ = 256;
    }
}

bool RenderTexture::Resize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("render", "Render texture '" + name + "' refused size " +
                                   std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    // An unchanged size keeps the version, so nothing is rebuilt for it.
    if (width == width_ && height == height_) return true;
    width_ = width;
    height_ = height;
    ++version_;
    return true;
}

}  // namespace hf
