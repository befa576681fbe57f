#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SeenTutorials.h"
#include "TempPath.h"
#include "app/Autopilot.h"
#include "app/WindowedRunner.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/BulletManager.h"
#include "content/GameContent.h"
#include "level/soldier/PlayerController.h"
#include "platform/backend/Window.h"
#include "platform/backend/XServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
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

// One bounded windowed run of the real game from a save at `level` (nothing played yet, no
// input); gives its last frame.
struct ShotRun {
    int level = 0;
    double seconds = 0;
};

void Shoot(const ShotRun& run, const std::string& name, Image& img) {
    const fs::path dir = hf::test::TempPath("holdfire-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "PlayerSave")
        << R"({"levelData":{"currentLevel":)" << run.level
        << R"(,"currentLevelSequence":0},"playerData":{"playerHighestLevel":)" << run.level << "}}";
    DataFolder::SetOverride(dir);
    const std::string shot = (dir / "shot.png").string();
    std::ostringstream err;
    RunConfig config;
    config.seconds = run.seconds;
    config.err = &err;
    WindowConfig window;
    window.mute = true;
    window.screenshotFile = shot;
    const int code = RunWindowed(config, window, RealGameBoot(AssetsDir()));
    DataFolder::ClearOverride();
    ASSERT_EQ(code, 0) << err.str();
    int n = 0;
    img.px = stbi_load(shot.c_str(), &img.w, &img.h, &n, 4);
    ASSERT_NE(img.px, nullptr) << "no screenshot at " << shot;
    fs::remove_all(dir);
}

// The first level of the map called `map`.
int FirstLevelOf(const std::string& map) {
    game::GameContent content;
    std::vector<std::string> problems;
    if (!content.Load(HOLDFIRE_ASSETS_DIR, problems)) return -1;
    int buildIndex = -1;
    for (const game::MapSceneContent& m : content.maps) {
        if (m.name == map) buildIndex = m.buildIndex;
    }
    const auto& levels = content.levels.levelProgress;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].mapIndex == buildIndex) return static_cast<int>(i);
    }
    return -1;
}

// Mean colour of the play area (the screen between the top and bottom HUD bands).
std::array<double, 3> SceneColour(const Image& img) {
    std::array<double, 3> sum{0, 0, 0};
    int n = 0;
    for (int y = img.h / 4; y < img.h * 3 / 4; y += 2) {
        for (int x = 0; x < img.w; x += 2, ++n) {
            for (int c = 0; c < 3; ++c) sum[c] += img.At(x, y)[c];
        }
    }
    for (double& v : sum) v /= n;
    return sum;
}

// A player tells the maps apart at a glance: the first stage of the harbour and of the refinery
// differ in their colours, not only in their layout.
TEST(WindowedSmoke, TheHarbourAndTheRefineryLookDifferent) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    const int harbour = FirstLevelOf("Harbor"), refinery = FirstLevelOf("Refinery");
    ASSERT_GE(harbour, 0);
    ASSERT_GE(refinery, 0);
    Image a, b;
    Shoot({harbour, 4.5}, "harbour", a);
    Shoot({refinery, 4.5}, "refinery", b);
    const auto ca = SceneColour(a), cb = SceneColour(b);
    EXPECT_GT(Distance(ca, cb), 30.0) << "harbour " << ca[0] << "," << ca[1] << "," << ca[2]
                                      << " refinery " << cb[0] << "," << cb[1] << "," << cb[2];
}

// Bright pixels (the white-hot core of a flash) in a square around `p` (from the bottom-left) of
// a frame read top row first.
int BrightAround(const std::vector<std::uint8_t>& px, int w, int h, Vec2 p, int r) {
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const int x = std::clamp(static_cast<int>(p.x) + dx, 0, w - 1);
            const int y = std::clamp(static_cast<int>(p.y) + dy, 0, h - 1);
            const std::uint8_t* c = &px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            n += c[0] > 235 && c[1] > 200;
        }
    }
    return n;
}

// A shot shows: the frame in which an enemy's muzzle flash appears is brighter at the muzzle than
// the frame before it.
TEST(WindowedSmoke, AMuzzleFlashLightsUpTheFrameItAppearsIn) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    constexpr float kFrame = 1.0f / 60.0f;
    std::vector<std::uint8_t> previous, current, with, before;
    int w = 0, h = 0, frame = 0;
    Vec2 muzzle{-1, -1};
    bool found = false;
    WindowConfig window;
    window.mute = true;
    window.afterFrame = [&](backend::Window& win) {
        // The soldier is in cover until about 4 s in; look from then on, until a flash is found.
        if (found || ++frame < 230) return;
        std::swap(previous, current);
        win.ReadPixels(current, w, h);
        auto* bm = game::BulletManager::instance;
        const Camera* cam = Camera::main();
        if (!bm || !cam || previous.empty()) return;
        for (const auto& kind : bm->allMuzzle) {
            for (GameObject* m : kind.muzzlePool) {
                auto* ps = m->activeInHierarchy() ? m->GetComponent<ParticleSystem>() : nullptr;
                // Spawned in this frame: one frame of particle time behind it.
                if (!ps || ps->time() > kFrame * 1.5f) continue;
                // An enemy's flash faces the camera; the soldier's own is behind his back, so a
                // flash at the soldier is not one to look for.
                const Vec3 at = m->transform.position();
                if (glm::length(at - cam->transform->position()) < 8.0f) continue;
                if (auto* p = game::PlayerController::instance;
                    p && p->playingMember &&
                    glm::length(at - p->playingMember->transform->position()) < 3.0f) {
                    continue;
                }
                const Vec3 s = cam->WorldToScreenPoint(at);
                if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x >= w || s.y >= h) continue;
                muzzle = {s.x, s.y};
                with = current;
                before = previous;
                found = true;
                return;
            }
        }
    };
    const fs::path dir = hf::test::TempPath("holdfire-muzzle");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A player who has seen the tutorials: no lesson dims the screen or holds the enemies' fire.
    std::ofstream(dir / "PlayerSave") << hf::test::kTutorialsSeenSave;
    DataFolder::SetOverride(dir);
    std::ostringstream out, err;
    Autopilot pilot(1, out);
    RunConfig config;
    config.seconds = 12;
    config.autopilot = &pilot;
    config.err = &err;
    const int code = RunWindowed(config, window, RealGameBoot(AssetsDir()));
    DataFolder::ClearOverride();
    fs::remove_all(dir);
    ASSERT_EQ(code, 0) << err.str();
    ASSERT_TRUE(found) << "no enemy muzzle flash on screen in the first 12 s of level 0";
    const int lit = BrightAround(with, w, h, muzzle, 14);
    const int dark = BrightAround(before, w, h, muzzle, 14);
    EXPECT_GE(lit, dark + 8) << "at " << muzzle.x << "," << muzzle.y << ": " << lit
                             << " bright pixels with the flash, " << dark << " the frame before";
}

}  // namespace
}  // namespace hf::app
