/*
 * Owns a GL texture and, when it serves as a render target, the framebuffer and depth buffer that
 * go with it. Upload creates or resizes the storage and has to come before UploadRegion and
 * MakeRenderTarget, which work on the existing texture and its stored size. The calls change GL
 * bindings and do not restore them, so callers bind again what they need.
 */
#include "platform/backend/gl/GlTexture.h"

#include <epoxy/gl.h>

namespace hf::backend {

GlTexture::~GlTexture() {
    Release();
}

void GlTexture::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (texture_) glDeleteTextures(1, &texture_);
    // Zeroed ids mark the objects as gone, so a repeated call deletes nothing.
    framebuffer_ = depth_ = texture_ = 0;
}

void GlTexture::Upload(int width, int height, const std::uint8_t* rgba, bool smooth) {
    // Noted first because the depth buffer has a fixed size and must be rebuilt to match the new
    // one.
    const bool wasTarget = framebuffer_ != 0;
    if (!texture_) glGenTextures(1, &texture_);
    width_ = width;
    height_ = height;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are read as tightly packed, with no padding between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    // No mipmaps are uploaded, and GL's default minifying filter would need them, so the filter is
    // always set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (wasTarget) {
        // A resized target keeps being a target.
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &depth_);
        framebuffer_ = depth_ = 0;
        MakeRenderTarget();
    }
}

void GlTexture::UploadRegion(int x, int y, int width, int height, const std::uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

bool GlTexture::MakeRenderTarget() {
    if (!texture_) return false;
    if (framebuffer_) return true;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves the default framebuffer bound, so a target in use before this call, or before a
    // resizing Upload, must be bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void GlTexture::Bind(int unit) const {
    // The chosen unit stays active, so a later Upload binds its texture there too.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

void GlTexture::BindAsTarget() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport is not part of a framebuffer's state, so it is set with each switch of target.
    glViewport(0, 0, width_, height_);
}

}  // namespace hf::backend
