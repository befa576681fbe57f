#pragma once
// An off-screen target a camera can draw into (the UI shows character portraits this way). The
// null backend only keeps the size; the GL backend makes its framebuffer lazily from `version`.
#include <memory>
#include <string>

namespace hf {

class RenderTexture {
  public:
    RenderTexture() = default;
    RenderTexture(int width, int height, std::string name = {});

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    // Sizes below 1 are refused (logged); the texture keeps its old size.
    bool Resize(int width, int height);

    // Created: the backend may hold GPU storage for it. Release drops it; the size stays.
    void Create() {
        created_ = true;
        ++version_;
    }
    void Release() {
        created_ = false;
        ++version_;
    }
    bool IsCreated() const { return created_; }
    unsigned version() const { return version_; }

  private:
    int width_ = 256;
    int height_ = 256;
    bool created_ = false;
    unsigned version_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace hf
