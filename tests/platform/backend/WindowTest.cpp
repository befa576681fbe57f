/*
 * Opens a real window on the X server that XServer starts, clears it in two colours and reads it
 * back, which checks the default size and the row order of ReadPixels together.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <string>

#include "platform/backend/Window.h"
#include "platform/backend/XServer.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"

// Mesa's software GL drivers and libX11 keep allocations until exit, outside our code.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer calls this function by its name at startup; only leak detection is turned
    // off.
    return "detect_leaks=0";
}

namespace hf::backend {
namespace {

using testing::XServer;

// Registered during static initialisation, so googletest runs SetUp, which sets DISPLAY, before
// the first test. Googletest owns the object.
const auto* const g_x = ::testing::AddGlobalTestEnvironment(new XServer);

TEST(Window, OpensPortraitGlContextAndReadsBackWhatWasCleared) {
    ASSERT_GT(XServer::pid_, 0) << "could not start Xvfb";
    Engine engine;
    std::string error;
    WindowOptions o;
    o.vsync = false;
    auto w = Window::Open(o, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->drawableWidth(), 540);
    EXPECT_EQ(w->drawableHeight(), 960);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);

    glViewport(0, 0, w->drawableWidth(), w->drawableHeight());
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The lower half green: the read-back must put it at the bottom of the image.
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom, so this covers rows 0 to 479 of 960.
    glScissor(0, 0, 540, 480);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<std::uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(w->ReadPixels(px, width, height));
    ASSERT_EQ(px.size(), static_cast<std::size_t>(width * height * 4));
    // Four bytes per pixel: at width 540 this is byte (10 * 540 + 10) * 4 = 21640.
    const std::uint8_t* top = &px[(10 * width + 10) * 4];
    const std::uint8_t* bottom = &px[((height - 10) * width + 10) * 4];
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(top[1], 0);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_EQ(bottom[1], 255);
    w->PumpEvents();
    w->Swap();
}

}  // namespace
}  // namespace hf::backend
