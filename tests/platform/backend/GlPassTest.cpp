/*
 * Draws with the mesh pass, the sprite batch and the glyph atlas into a real window on a virtual X
 * display, then reads the pixels back and compares colours at chosen points. The fixture opens the
 * window first, because the GL objects need its context before their Init. Each test then follows
 * Begin, draws, End, and glyphs must be uploaded before the batch that uses them is drawn. Colours
 * are checked against loose limits rather than exact values.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/Window.h"
#include "platform/backend/XServer.h"
#include "platform/backend/gl/GlMeshPass.h"
#include "platform/backend/gl/GlSpriteBatch.h"
#include "platform/backend/gl/GlyphAtlas.h"
#include "platform/core/Engine.h"

namespace hf::backend {
namespace {

struct Pixel {
    int r, g, b;
};

class GlPassTest : public ::testing::Test {
  protected:
    // A failed ASSERT in here makes gtest skip the test body, so no test runs without a window.
    void SetUp() override {
        ASSERT_GT(testing::XServer::pid_, 0) << "could not start Xvfb";
        std::string error;
        WindowOptions o;
        o.vsync = false;
        window = Window::Open(o, error);
        ASSERT_TRUE(window) << error;
        glViewport(0, 0, 540, 960);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // (x, y) from the bottom-left, as GL and the UI count.
    Pixel At(int x, int y) {
        // The frame is read once and kept for the rest of the test, so all drawing must be
        // finished before the first call; anything drawn later would not show up.
        if (pixels.empty()) window->ReadPixels(pixels, w, h);
        // Rows are stored top first with four bytes per pixel, so y is flipped: in a window 960
        // high, y = 0 is row 959 and y = 480 is row 479.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Members are destroyed in reverse order, so the window closes before the engine goes.
    Engine engine;
    std::unique_ptr<Window> window;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(GlPassTest, LitBoxInFrontOfTheCameraCoversTheCentreAndCullsItsBack) {
    GlMeshPass pass;
    std::string error;
    ASSERT_TRUE(pass.Init(error)) << error;
    const Vec3 eye{0, 0, -5};
    const glm::mat4 view = glm::lookAtLH(eye, Vec3{0, 0, 0}, Vec3{0, 1, 0});
    // Left-handed like the view, with GL's depth range of -1 to 1 and the window's own aspect
    // ratio.
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 540.0f / 960.0f, 0.1f, 100.f);
    SceneLook light;
    light.skyAmbient = light.groundAmbient = Color::White();  // the box shows its own colour
    light.sun = Color::Black();
    light.fogDensity = 0;
    RenderQuality quality;
    quality.shadows = false;
    pass.Begin(view, proj, eye, light, quality, 0);
    LitDraw red;
    red.color = Color::Red();
    pass.Draw(red);
    // A box the camera sits inside shows only back faces: culled, so it must not cover anything.
    LitDraw around;
    // Scaled first and moved second, which centres the box on the eye. Were its back faces drawn,
    // they would stand in front of the red box and turn the centre blue.
    around.model = glm::translate(glm::mat4(1.0f), eye) * glm::scale(glm::mat4(1.0f), Vec3(2.0f));
    around.color = Color::Blue();
    pass.Draw(around);
    pass.End(false);
    // Both boxes go in one instanced call.
    EXPECT_EQ(pass.drawCalls(), 1);
    const Pixel centre = At(270, 480);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 60);
    // Far from the red box, so any light here would come from the surrounding one.
    const Pixel corner = At(5, 5);
    EXPECT_LT(corner.r + corner.g + corner.b, 30);
}

TEST_F(GlPassTest, SpriteBatchDrawsTintedRectsInPixelsAndClips) {
    GlyphAtlas atlas;  // its white texel serves untextured quads
    std::string error;
    ASSERT_TRUE(atlas.Init(HOLDFIRE_FONT_PATH, HOLDFIRE_FONT_BOLD_PATH, error)) << error;
    GlSpriteBatch batch;
    ASSERT_TRUE(batch.Init(error)) << error;
    batch.Begin(540, 960);
    batch.SetTexture(&atlas.texture());
    // The first four numbers are two opposite corners, not a corner and a size; the next four are
    // texture coordinates.
    batch.Rect(0, 0, 100, 50, 0, 0, 0, 0, Color::Green());
    batch.SetClip({200, 200, 50, 50, true});
    batch.Rect(150, 150, 400, 400, 0, 0, 0, 0, Color::Blue());
    batch.End();
    // A new clip cannot share a draw call with quads queued before it, hence one call per rect.
    EXPECT_EQ(batch.drawCalls(), 2);
    EXPECT_GT(At(50, 25).g, 200);
    EXPECT_LT(At(150, 25).g, 30);    // right of the green rect
    EXPECT_GT(At(225, 225).b, 200);  // inside the clip
    EXPECT_LT(At(160, 160).b, 30);   // outside the clip, inside the rect
}

TEST_F(GlPassTest, GlyphsComeFromTheFontWithCoverageInAlpha) {
    GlyphAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Init(HOLDFIRE_FONT_PATH, HOLDFIRE_FONT_BOLD_PATH, error)) << error;
    const GlyphAtlas::Glyph* m = atlas.Get('M', 64, true);
    const GlyphAtlas::Glyph* i = atlas.Get('i', 64, true);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(i, nullptr);
    // Proportional widths: a wide letter moves the pen further than a narrow one.
    EXPECT_GT(m->advance, i->advance);
    EXPECT_EQ(atlas.Get('M', 64, true), m);  // cached
    // Get only packs the glyph on the CPU side; the texture has it after this call.
    atlas.Upload();
    GlSpriteBatch batch;
    ASSERT_TRUE(batch.Init(error)) << error;
    batch.Begin(540, 960);
    batch.SetTexture(&atlas.texture());
    // Drawn at the glyph's own size, one texel per pixel, so counting lit pixels measures its
    // coverage.
    batch.Rect(100, 100, 100.0f + m->width, 100.0f + m->height, m->u0, m->v0, m->u1, m->v1,
               Color::White());
    batch.End();
    int lit = 0;
    for (int y = 100; y < 100 + m->height; ++y)
        for (int x = 100; x < 100 + m->width; ++x) lit += At(x, y).r > 128;
    EXPECT_GT(lit, m->width * m->height / 8);  // an M covers a good part of its box
}

TEST_F(GlPassTest, GlyphsPackedAfterAnUploadReachTheGpuOnTheNextOne) {
    GlyphAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Init(HOLDFIRE_FONT_PATH, HOLDFIRE_FONT_BOLD_PATH, error)) << error;
    const GlyphAtlas::Glyph* first = atlas.Get('M', 64, true);
    ASSERT_NE(first, nullptr);
    atlas.Upload();
    // Big letters fill more than one row, so the last lands on rows of its own.
    const GlyphAtlas::Glyph* last = nullptr;
    // Only the last result, 'Z', is kept; the other letters are there to fill the atlas.
    for (char c = 'A'; c <= 'Z'; ++c) last = atlas.Get(static_cast<std::uint32_t>(c), 180, true);
    ASSERT_NE(last, nullptr);
    // Guards the premise: on a shared row, the glyph would not show that rows first used after the
    // first upload are sent too.
    ASSERT_GT(last->v0, first->v1) << "the test wants the last glyph on a later row";
    atlas.Upload();
    GlSpriteBatch batch;
    ASSERT_TRUE(batch.Init(error)) << error;
    batch.Begin(540, 960);
    batch.SetTexture(&atlas.texture());
    // This pointer was fetched before 26 more glyphs were packed, so the atlas must keep earlier
    // glyphs at the same address and place.
    batch.Rect(10, 10, 10.0f + first->width, 10.0f + first->height, first->u0, first->v0, first->u1,
               first->v1, Color::White());
    batch.Rect(200, 300, 200.0f + last->width, 300.0f + last->height, last->u0, last->v0, last->u1,
               last->v1, Color::White());
    batch.End();
    // Counts pixels brighter than half inside the glyph's box, whose lower-left corner is (x0,
    // y0).
    auto covered = [&](int x0, int y0, const GlyphAtlas::Glyph& g) {
        int lit = 0;
        for (int y = y0; y < y0 + g.height; ++y)
            for (int x = x0; x < x0 + g.width; ++x) lit += At(x, y).r > 128;
        return lit;
    };
    EXPECT_GT(covered(10, 10, *first), first->width * first->height / 8);
    EXPECT_GT(covered(200, 300, *last), last->width * last->height / 16);  // a Z
}

}  // namespace
}  // namespace hf::backend
