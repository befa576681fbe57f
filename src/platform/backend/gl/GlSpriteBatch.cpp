/*
 * Collects coloured quads as triangles on the CPU and draws them in runs that share one texture
 * and one clip rectangle. After one successful Init, a frame goes Begin, then any mix of
 * SetTexture, SetClip, Quad and Rect, then End. Flush is the only place that draws: a change of
 * texture or clip triggers it for the quads queued so far, and End triggers it for the rest. Quads
 * therefore appear in submission order, later ones blended over earlier ones.
 */
#include "platform/backend/gl/GlSpriteBatch.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/backend/gl/GlTexture.h"

namespace hf::backend {

namespace {
// Maps pixels to clip space: on a screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";
// Plain-colour quads (panels, bars, fades) skip the texture: a software rasteriser pays for a
// lookup on every pixel, and a full-screen panel has half a million of them.
const char* kPlainFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Clamps each channel to 0..1 and rounds to the nearest byte, so 0.5 becomes 127.5 + 0.5 = 128.
// Red sits in the lowest byte, which on a little-endian machine gives the r, g, b, a byte order
// the colour attribute reads.
std::uint32_t Pack(const Color& c) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}
}  // namespace

GlSpriteBatch::~GlSpriteBatch() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool GlSpriteBatch::Init(std::string& error) {
    if (!program_.Build("sprite", kVertex, kFragment, error) ||
        !plainProgram_.Build("plain sprite", kVertex, kPlainFragment, error)) {
        return false;
    }
    uScreen_ = program_.Uniform("uScreen");
    uPlainScreen_ = plainProgram_.Uniform("uScreen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glBindVertexArray(0);
    // Room for 4096 quads of six vertices; a larger run just makes the vector grow.
    vertices_.reserve(6 * 4096);
    return true;
}

void GlSpriteBatch::Begin(int screenWidth, int screenHeight) {
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    drawCalls_ = 0;
    texture_ = nullptr;
    clip_ = {};
    vertices_.clear();
    plainProgram_.Use();
    glUniform2f(uPlainScreen_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    // glUniform writes to the program in use, so each is made current before its values are set.
    // The textured one comes last, which is what boundPlain_ = false records.
    program_.Use();
    glUniform2f(uScreen_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    glUniform1i(program_.Uniform("uTexture"), 0);
    boundPlain_ = false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
}

void GlSpriteBatch::SetTexture(const GlTexture* texture) {
    if (texture == texture_) return;
    // Vertices carry no texture, so the queue must be drawn while texture_ is still the old one.
    // The test compares pointers: new contents in the same texture object do not cause a flush.
    Flush();
    texture_ = texture;
}

void GlSpriteBatch::SetClip(const ClipRect& clip) {
    if (clip == clip_) return;
    Flush();
    clip_ = clip;
}

void GlSpriteBatch::Quad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color) {
    const std::uint32_t rgba = Pack(color);
    // Splits the quad along the diagonal from corner 0 to corner 2, giving triangles 0-1-2 and
    // 0-2-3.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder)
        vertices_.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, rgba});
}

void GlSpriteBatch::Rect(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, const Color& color) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(corners, uvs, color);
}

void GlSpriteBatch::Flush() {
    // Without queued vertices no GL state is touched, so switching texture or clip repeatedly
    // costs no draw call.
    if (vertices_.empty()) return;
    if (clip_.enabled) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor rejects negative sizes with an error and would keep the previous box; clamped
        // to 0, an inverted clip draws nothing.
        glScissor(clip_.x, clip_.y, std::max(0, clip_.width), std::max(0, clip_.height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const bool plain = texture_ == nullptr;
    // Switches program only when the kind of run changes, relying on no other code binding a
    // program between Begin and End.
    if (plain != boundPlain_) {
        (plain ? plainProgram_ : program_).Use();
        boundPlain_ = plain;
    }
    if (!plain) texture_->Bind(0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    // Clearing keeps the capacity for the next run.
    vertices_.clear();
}

void GlSpriteBatch::End() {
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace hf::backend
