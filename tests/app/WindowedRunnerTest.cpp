/*
 * Runs a tiny fake game, and scripts driving it, through RunWindowed on a private X server, then
 * judges each run from outside: by its exit code, its printed text and the pixels of the PNG files
 * it leaves. RedBoxBoot supplies the scene, a red box in the middle of a black background, so
 * sampling one pixel at the centre tells whether the scene was drawn. Settings travel in RunConfig
 * and WindowConfig, which hold pointers to streams, scripts and shot lists local to the test, so
 * those locals must outlive the call. The last test needs no window and checks the frame-time
 * arithmetic alone.
 */
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TempPath.h"
#include "app/ScriptRunner.h"
#include "app/WindowedRunner.h"
#include "platform/backend/XServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

// Mesa's software GL drivers are unloaded at exit with their allocations still held, so leak
// reports from this binary would name no module of ours; the other sanitizer checks stay on.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace hf::app {
namespace {

// Initialised before main, so the environment is registered by the time the tests start.
// GoogleTest takes ownership of it and deletes it, so it must not be deleted here. The windowed
// tests check pid_ first, so a missing server stops them with a clear message.
const auto* const g_x = ::testing::AddGlobalTestEnvironment(new backend::testing::XServer);

// A fake game: a camera looking at one red box.
GameBoot RedBoxBoot() {
    GameBoot boot;
    boot.registerGame = [](std::vector<std::string>&) { return true; };
    boot.startGame = [] {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        // The box is left at its default position, so stepping the camera back along z alone keeps
        // it in the middle of the picture, where the tests sample it.
        cam->transform.SetPosition({0, 0, -4});
        cam->AddComponent<Camera>()->backgroundColor = Color::Black();
        GameObject* box = GameObject::Create("box");
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(
            std::make_shared<Material>("Unlit", Color::Red()));
    };
    return boot;
}

// The count is static because the component is created inside startGame, where the test keeps no
// pointer to it. It therefore carries over between runs and has to be reset before each one.
struct FrameCounter : Component {
    static inline int updates = 0;
    void Update() override { ++updates; }
};

// A measured run draws the frames it was told to skip, then the measured ones, and ends.
TEST(WindowedRunner, BenchRunSkipsTheFramesAskedBeforeMeasuring) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    for (const std::int64_t skip : {0, 7}) {
        SCOPED_TRACE(skip);
        GameBoot boot = RedBoxBoot();
        // The init-capture copies the old startGame before the assignment replaces it. Capturing
        // boot by reference instead would make the lambda call itself without end.
        boot.startGame = [start = boot.startGame] {
            start();
            GameObject::Create("counter")->AddComponent<FrameCounter>();
        };
        FrameCounter::updates = 0;
        std::ostringstream err;
        RunConfig config;
        config.err = &err;
        WindowConfig window;
        window.mute = true;
        window.benchFrames = 3;
        window.benchSkip = skip;
        EXPECT_EQ(RunWindowed(config, window, boot), 0) << err.str();
        // Exact equality also catches one frame too many: a skip of 0 must give 3 updates and a
        // skip of 7 must give 10.
        EXPECT_EQ(FrameCounter::updates, skip + 3);
    }
}

// Asked for, the measured run also prints where its frames' drawing went, pass by pass.
TEST(WindowedRunner, BenchRunWithPassesPrintsTheirTimes) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    for (const bool passes : {false, true}) {
        SCOPED_TRACE(passes);
        std::ostringstream err;
        RunConfig config;
        config.err = &err;
        WindowConfig window;
        window.mute = true;
        window.benchFrames = 4;
        window.benchSkip = 2;
        window.benchPasses = passes;
        ::testing::internal::CaptureStdout();
        const int code = RunWindowed(config, window, RedBoxBoot());
        // Capturing ends here, ahead of the checks, so a fatal failure below cannot leave stdout
        // redirected for later tests.
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0) << err.str();
        // Only measured frames are reported: 4, not the 6 drawn once the 2 skipped ones are added.
        EXPECT_NE(out.find("frames 4 at 540x960: median "), std::string::npos) << out;
        const std::size_t at = out.find("passes (CPU ms per frame): setup ");
        if (!passes) {
            EXPECT_EQ(at, std::string::npos) << out;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << out;
        // Searching from `at` ignores matches in earlier output, and the spaces around each name
        // make it match as a whole word.
        for (const char* name : {" opaque ", " upscale ", " ui ", " all "}) {
            EXPECT_NE(out.find(name, at), std::string::npos) << name << " in " << out;
        }
        const std::size_t all = out.find(" all ", at);
        ASSERT_NE(all, std::string::npos);
        // The offset 5 is the length of " all ", so stod starts at the number that follows it.
        EXPECT_GT(std::stod(out.substr(all + 5)), 0.0) << "drawing four frames takes some time";
    }
}

TEST(WindowedRunner, BoundedRunWritesAScreenshotOfTheLastFrame) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    const std::string file = hf::test::TempPath("holdfire-shot").string() + ".png";
    // A picture left by an earlier run would otherwise let the test pass without anything being
    // written.
    std::filesystem::remove(file);
    std::ostringstream err;
    RunConfig config;
    config.frames = 3;
    config.err = &err;
    WindowConfig window;
    window.mute = true;
    window.screenshotFile = file;
    EXPECT_EQ(RunWindowed(config, window, RedBoxBoot()), 0) << err.str();

    int w = 0, h = 0, n = 0;
    // The final 4 forces four channels per pixel whatever the file holds, which is why the offsets
    // below multiply by 4 and not by n.
    unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "no PNG at " << file;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // At 540x960 this is row 480, column 270: (480 * 540 + 270) * 4 = byte 1037880.
    const unsigned char* centre = px + (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    const unsigned char* corner = px + (static_cast<std::size_t>(5) * w + 5) * 4;
    EXPECT_GT(centre[0], 200);  // the box
    EXPECT_LT(centre[1], 40);
    EXPECT_LT(corner[0], 40);  // the background
    stbi_image_free(px);
}

// The script ends (by its last line or by quit) long before --frames: the picture is still taken,
// of the moment the run ended.
TEST(WindowedRunner, AScriptEndingBeforeTheFrameLimitStillWritesTheScreenshot) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    for (const char* text : {"wait 0.05\n", "wait 0.05\nquit\n"}) {
        SCOPED_TRACE(text);
        const std::string file = hf::test::TempPath("holdfire-early-shot").string() + ".png";
        std::filesystem::remove(file);
        ScriptRunner script;
        std::vector<std::string> errors;
        ASSERT_TRUE(script.Load(text, "early.txt", errors));
        std::ostringstream err;
        RunConfig config;
        // Far more frames than a 0.05 wait needs, so it is the script that ends the run.
        config.frames = 6000;
        config.script = &script;
        config.err = &err;
        WindowConfig window;
        window.mute = true;
        window.screenshotFile = file;
        EXPECT_EQ(RunWindowed(config, window, RedBoxBoot()), 0) << err.str();
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << "no PNG at " << file;
        const unsigned char* centre = px + (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
        EXPECT_GT(centre[0], 200) << "the box is in the picture";
        stbi_image_free(px);
    }
}

// `shot FILE` lines take pictures mid-run, each of the frame drawn after the line, and the run goes
// on; a picture that cannot be written ends the run with 1, naming the file.
TEST(WindowedRunner, ScriptShotsWriteTheNextFrameEachAndABadOneFailsTheRun) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    const std::string a = hf::test::TempPath("holdfire-shot-a").string() + ".png";
    const std::string b = hf::test::TempPath("holdfire-shot-b").string() + ".png";
    for (const std::string& f : {a, b}) std::filesystem::remove(f);
    struct Case {
        std::string text;
        int code;
    };
    // The wait after each shot leaves time for a frame to be drawn and saved before the script
    // runs out.
    const Case cases[] = {{"shot " + a + "\nwait 0.05\nshot " + b + "\nwait 0.05\n", 0},
                          {"shot /nonexistent-folder/mid.png\nwait 1\n", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ShotRequests shots;
        ScriptHost host;
        // The handler only queues the name, and the runner gets the same list through
        // window.shots. It returns true even for the unwritable path, so that failure has to come
        // from the runner when it writes the picture.
        host.shot = [&shots](const std::string& file, std::string&) {
            shots.files.push_back(file);
            return true;
        };
        ScriptRunner script(host);
        std::vector<std::string> errors;
        ASSERT_TRUE(script.Load(c.text, "shots.txt", errors));
        std::ostringstream err;
        RunConfig config;
        config.frames = 600;
        config.script = &script;
        config.err = &err;
        WindowConfig window;
        window.mute = true;
        window.shots = &shots;
        EXPECT_EQ(RunWindowed(config, window, RedBoxBoot()), c.code) << err.str();
        if (c.code != 0) {
            EXPECT_NE(err.str().find("/nonexistent-folder/mid.png"), std::string::npos)
                << err.str();
        }
    }
    // Both files come from the first case, since the second names neither of them.
    for (const std::string& f : {a, b}) {
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(f.c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << "no PNG at " << f;
        const unsigned char* centre = px + (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
        EXPECT_GT(centre[0], 200) << f << ": the box is in the picture";
        stbi_image_free(px);
        std::filesystem::remove(f);
    }
}

TEST(WindowedRunner, BadScreenshotPathFailsTheRunWithAMessage) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    std::ostringstream err;
    RunConfig config;
    config.frames = 1;
    config.err = &err;
    WindowConfig window;
    window.mute = true;
    window.screenshotFile = "/nonexistent-folder/shot.png";
    EXPECT_EQ(RunWindowed(config, window, RedBoxBoot()), 1);
    EXPECT_NE(err.str().find("/nonexistent-folder/shot.png"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace hf::app

namespace hf::app {
namespace {

// The times go in descending order, so percentiles read by position without sorting would come out
// reversed, with p95 near 5. The tolerance of 1 accepts either middle value, 50 or 51, as the
// median.
TEST(FrameStats, PercentilesAndRateOfMeasuredFrames) {
    std::vector<double> ms;
    for (int i = 1; i <= 100; ++i)
        ms.push_back(static_cast<double>(i));  // 1..100 ms, shuffled below
    std::reverse(ms.begin(), ms.end());
    const FrameStats s = ComputeFrameStats(ms);
    EXPECT_NEAR(s.median, 51, 1);
    EXPECT_NEAR(s.p95, 95, 1);
    EXPECT_NEAR(s.p99, 99, 1);
    // The times 1 to 100 add up to 5050 ms, giving about 19.8 frames per second. Averaging each
    // frame's own rate would give about 52 instead.
    EXPECT_NEAR(s.fps, 1000.0 * 100 / 5050.0, 1e-9);  // frames over their total time
    // With no frames the total time is zero, and the rate must be 0, not the result of dividing by
    // it.
    const FrameStats none = ComputeFrameStats({});
    EXPECT_EQ(none.fps, 0);
}

}  // namespace
}  // namespace hf::app
