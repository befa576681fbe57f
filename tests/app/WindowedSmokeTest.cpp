#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "TempPath.h"
#include "app/Autopilot.h"
#include "app/WindowedRunner.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "level/player/PlayerController.h"
#include "platform/backend/XServer.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/storage/DataFolder.h"
#include "squad/SquadMember.h"

namespace hf::app {
namespace {

namespace fs = std::filesystem;

struct Image {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    ~Image() { stbi_image_free(px); }
    // (x, y) from the bottom-left, as screen points are.
    const unsigned char* At(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        return px + (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
    }
    // Mean colour of a square of half-size r around (x, y).
    std::array<double, 3> Mean(int x, int y, int r) const {
        std::array<double, 3> sum{0, 0, 0};
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx, ++n)
                for (int c = 0; c < 3; ++c) sum[c] += At(x + dx, y + dy)[c];
        for (double& v : sum) v /= n;
        return sum;
    }
};

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Largest difference between the spot at `p` and spots around it at `ring` pixels.
double StandsOut(const Image& img, Vec2 p, int ring) {
    const auto centre = img.Mean(static_cast<int>(p.x), static_cast<int>(p.y), 3);
    double best = 0;
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265 / 4;
        const auto around = img.Mean(static_cast<int>(p.x + ring * std::cos(a)),
                                     static_cast<int>(p.y + ring * std::sin(a)), 3);
        best = std::max(best, Distance(centre, around));
    }
    return best;
}

// The real game in a window on a private X server, played by the autopilot into the fight of
// level 0: what a player would see must be on the screenshot.
TEST(WindowedSmoke, TheFirstStageOfLevelZeroShowsTheSoldierTheFirstEnemyAndTheHealthBar) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    const fs::path dir = hf::test::TempPath("holdfire-smoke");
    fs::remove_all(dir);
    fs::create_directories(dir);
    DataFolder::SetOverride(dir);
    const std::string shot = (dir / "smoke.png").string();

    Vec2 soldierAt{-1, -1}, enemyAt{-1, -1};
    bool soldierSeen = false, enemySeen = false;
    std::ostringstream out, err;
    Autopilot pilot(1, out);
    RunConfig config;
    // Level 0's first stage: the soldier is out of cover shooting by 4.5 s after launch.
    config.seconds = 5.0;
    config.autopilot = &pilot;
    config.err = &err;
    WindowConfig window;
    window.mute = true;
    window.screenshotFile = shot;
    window.beforeScreenshot = [&] {
        const Camera* cam = Camera::main();
        if (!cam) return;
        if (auto* p = game::PlayerController::instance; p && p->playingMember) {
            const Vec3 s =
                cam->WorldToScreenPoint(p->playingMember->transform->position() + Vec3(0, 1.0f, 0));
            soldierSeen = s.z > 0;
            soldierAt = {s.x, s.y};
        }
        if (auto* em = game::EnemyManager::instance; em && !em->activeEnemies.empty()) {
            const Vec3 e = cam->WorldToScreenPoint(
                em->activeEnemies.front()->transform->position() + Vec3(0, 1.0f, 0));
            enemySeen = e.z > 0;
            enemyAt = {e.x, e.y};
        }
    };
    ASSERT_EQ(RunWindowed(config, window, RealGameBoot(AssetsDir())), 0) << err.str();
    DataFolder::ClearOverride();

    Image img;
    int n = 0;
    img.px = stbi_load(shot.c_str(), &img.w, &img.h, &n, 4);
    ASSERT_NE(img.px, nullptr) << "no screenshot at " << shot;
    ASSERT_TRUE(soldierSeen) << "the soldier is not in front of the camera";
    ASSERT_TRUE(enemySeen) << "no enemy on the field after 10 s";
    EXPECT_GT(StandsOut(img, soldierAt, 60), 40.0)
        << "soldier at " << soldierAt.x << "," << soldierAt.y;
    EXPECT_GT(StandsOut(img, enemyAt, 25), 25.0) << "enemy at " << enemyAt.x << "," << enemyAt.y;

    // The HUD's health bar: a long run of strong red in one row.
    int longest = 0;
    for (int y = 0; y < img.h; ++y) {
        int run = 0;
        for (int x = 0; x < img.w; ++x) {
            const unsigned char* p = img.At(x, y);
            run = (p[0] > 170 && p[1] < 90 && p[2] < 90) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_GT(longest, img.w / 3) << "no health bar drawn";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hf::app
