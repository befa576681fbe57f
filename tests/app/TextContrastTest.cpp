// Text a player cannot read is text the game does not have: every label on the screens a player
// meets is measured from the rendered pixels. The real game runs in a window on a private X
// server; at each picture the script asks for, the labels of the named screen are drawn once as
// they are and once fully transparent in the next frame, so the pixels that change are the
// label's own and the same pixels in the second frame are what lies behind it. Their contrast
// (relative luminance, as the web's accessibility rules measure it) must reach 4.5:1 for body
// text and 3:1 for large titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SeenTutorials.h"
#include "TempPath.h"
#include "app/ScriptRunner.h"
#include "app/UiScriptHost.h"
#include "app/WindowedRunner.h"
#include "level/soldier/PlayerController.h"
#include "platform/backend/Window.h"
#include "platform/backend/XServer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace hf::app {
namespace {

namespace fs = std::filesystem;

// Body text and large titles (24 px and up, or bold from 18.7 px: 18 pt and 14 pt bold).
constexpr double kBodyContrast = 4.5;
constexpr double kTitleContrast = 3.0;
constexpr double kLargePixels = 24.0;
constexpr double kLargeBoldPixels = 18.7;
// A pixel whose colour moves by more than this when the label goes is one of the label's.
constexpr int kGlyphChange = 40;
// ...and lies this close to the label's own colour (0-255 per channel).
constexpr int kOwnColour = 70;

double Channel(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const std::uint8_t* p) {
    return 0.2126 * Channel(p[0]) + 0.7152 * Channel(p[1]) + 0.0722 * Channel(p[2]);
}

double Median(std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct Measured {
    ui::Text* text = nullptr;
    Color color;  // as set, restored after the measure
    Color drawn;  // with the state tint, as drawn
    std::string path;
    ui::Rect visible;   // screen pixels, from the bottom-left
    double pixels = 0;  // rendered font size
};

// The label's rectangle as far as the masks above it and the screen let it show.
bool VisibleRect(ui::Text& t, int w, int h, ui::Rect& out) {
    ui::Rect r = t.rectTransform()->screenRect();
    auto clip = [&](const ui::Rect& m) {
        const float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
        const float x1 = std::min(r.x + r.width, m.x + m.width);
        const float y1 = std::min(r.y + r.height, m.y + m.height);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    };
    clip({0, 0, static_cast<float>(w), static_cast<float>(h)});
    for (Transform* p = t.transform->parent(); p; p = p->parent()) {
        if (p->gameObject->GetComponent<ui::RectMask2D>()) {
            clip(ui::RectTransform::Of(p->gameObject)->screenRect());
        }
    }
    out = r;
    // A label scrolled mostly out of its list is not one the player is reading.
    return r.width >= 4 && r.height >= 0.6f * t.rectTransform()->screenRect().height;
}

// The label of a button that cannot be pressed now (a price not yet paid for, an offer still
// coming in): an inactive control, which the accessibility rules leave out of the measure.
bool OnAnInactiveControl(const ui::Text& t) {
    for (const Transform* p = t.transform; p; p = p->parent()) {
        if (const auto* s = p->gameObject->GetComponent<ui::Selectable>()) {
            return !s->IsInteractable();
        }
    }
    return false;
}

void Collect(Transform& node, const std::string& prefix, std::string path, int w, int h,
             std::vector<Measured>& out) {
    GameObject* go = node.gameObject;
    if (!go->activeSelf()) return;
    if (auto* c = go->GetComponent<ui::Canvas>(); c && !c->enabled()) return;
    path += (path.empty() ? "" : "/") + go->name;
    const bool inside = path.rfind(prefix, 0) == 0;
    if (auto* t = go->GetComponent<ui::Text>();
        inside && t && t->enabled() && !t->plainText().empty() && t->drawnColor().a > 0.05f &&
        !OnAnInactiveControl(*t)) {
        Measured m;
        m.text = t;
        m.color = t->color();
        m.drawn = t->drawnColor();
        m.path = path;
        const ui::Rect screen = t->rectTransform()->screenRect();
        const ui::Rect local = t->rectTransform()->rect();
        m.pixels = local.height > 0 ? t->fontSize() * screen.height / local.height : 0;
        if (VisibleRect(*t, w, h, m.visible)) out.push_back(m);
    }
    for (Transform* c : node.children()) Collect(*c, prefix, path, w, h, out);
}

// Compares the frame with the labels (`with`) to the one without (`without`).
void Judge(const Measured& m, const std::vector<std::uint8_t>& with,
           const std::vector<std::uint8_t>& without, int w, int h, const std::string& screen,
           std::vector<std::string>& failures) {
    struct Px {
        int change;
        double text, back;
    };
    std::vector<Px> glyph;
    const int x0 = static_cast<int>(m.visible.x), y0 = static_cast<int>(m.visible.y);
    const int x1 = static_cast<int>(m.visible.x + m.visible.width);
    const int y1 = static_cast<int>(m.visible.y + m.visible.height);
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const std::size_t i = (static_cast<std::size_t>(h - 1 - y) * w + x) * 4;
            int change = 0;
            for (int c = 0; c < 3; ++c)
                change = std::max(change, std::abs(with[i + c] - without[i + c]));
            // Inline icons (a coin, a gem) and the soft edges of glyphs are not the text's
            // colour: only the glyphs' own pixels count.
            // A label drawn see-through is its colour laid over what is behind it.
            const Color& drawn = m.drawn;
            const float own[3] = {drawn.r, drawn.g, drawn.b};
            int off = 0;
            for (int c = 0; c < 3; ++c) {
                const float expect = drawn.a * own[c] * 255.0f + (1 - drawn.a) * without[i + c];
                off = std::max(off, std::abs(with[i + c] - static_cast<int>(expect)));
            }
            if (change > kGlyphChange && off <= kOwnColour)
                glyph.push_back({change, Luminance(&with[i]), Luminance(&without[i])});
        }
    }
    const std::string who = screen + ": " + m.path + " \"" + m.text->plainText() + "\"";
    if (glyph.size() < 6) {
        char alpha[48];
        std::snprintf(alpha, sizeof alpha, " (drawn at alpha %.2f)", m.drawn.a);
        failures.push_back(
            who + " cannot be seen: hardly a pixel of it differs from what is behind it" + alpha);
        return;
    }
    // The cores of the glyphs, not their soft edges: the half that changes most.
    std::sort(glyph.begin(), glyph.end(),
              [](const Px& a, const Px& b) { return a.change > b.change; });
    glyph.resize((glyph.size() + 1) / 2);
    std::vector<double> text, back;
    for (const Px& p : glyph) {
        text.push_back(p.text);
        back.push_back(p.back);
    }
    const double lt = Median(text), lb = Median(back);
    const double ratio = (std::max(lt, lb) + 0.05) / (std::min(lt, lb) + 0.05);
    const bool large = m.pixels >= kLargePixels || (m.text->bold() && m.pixels >= kLargeBoldPixels);
    const double need = large ? kTitleContrast : kBodyContrast;
    if (ratio >= need) return;
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  " has contrast %.2f:1 against what is behind it, needs %.1f:1 (%s, %.0f px)",
                  ratio, need, large ? "large title" : "body text", m.pixels);
    failures.push_back(who + buf);
}

constexpr const char* kFall = "the-soldier-falls";

struct Screen {
    std::string save;    // empty: a first launch
    std::string script;  // `shot PATH` measures the labels under PATH
};

// Runs the game through `s`, measuring at each shot; returns every failing label.
std::vector<std::string> MeasureRun(const Screen& s, const std::string& name, int& measuredLabels) {
    const fs::path dir = hf::test::TempPath("holdfire-contrast-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (!s.save.empty()) std::ofstream(dir / "PlayerSave") << s.save;
    DataFolder::SetOverride(dir);

    std::vector<std::string> failures;
    std::vector<std::string> pending;  // screens asked for, measured one after another
    std::string measuring;
    std::vector<Measured> labels;
    std::vector<std::uint8_t> with, without;
    int w = 0, h = 0;

    // The same seed as the gallery's, so the fight below runs the same way every time.
    Random::InitState(7);
    ScriptHost host = UiScriptHost();
    host.shot = [&](const std::string& prefix, std::string&) {
        // Not a screen: the soldier falls here, so the result screens come at a known time
        // however the level's fight is tuned.
        if (prefix == kFall) {
            if (auto* p = game::PlayerController::instance) p->Health(0);
            return true;
        }
        pending.push_back(prefix);
        return true;
    };
    std::ostringstream dumps;
    host.out = &dumps;
    ScriptRunner script(host);
    std::vector<std::string> errors;
    EXPECT_TRUE(script.Load(s.script, name + ".txt", errors)) << (errors.empty() ? "" : errors[0]);

    WindowConfig window;
    window.mute = true;
    window.unpaced = true;
    window.afterFrame = [&](backend::Window& win) {
        if (!measuring.empty()) {
            // This frame was drawn without the labels: what lies behind them.
            win.ReadPixels(without, w, h);
            for (const Measured& m : labels) {
                Judge(m, with, without, w, h, measuring, failures);
                m.text->SetColor(m.color);
            }
            measuredLabels += static_cast<int>(labels.size());
            measuring.clear();
            labels.clear();
        }
        if (pending.empty() || !measuring.empty()) return;
        win.ReadPixels(with, w, h);
        for (ui::Canvas* c : ui::UiSystem::Get().canvasesTopFirst()) {
            if (c->renderMode != ui::RenderMode::ScreenSpaceOverlay) continue;
            const std::string root = c->gameObject->transform.Path();
            const std::string parent =
                root.substr(0, root.rfind('/') == std::string::npos ? 0 : root.rfind('/'));
            Collect(c->gameObject->transform, pending.front(), parent, w, h, labels);
        }
        EXPECT_FALSE(labels.empty()) << name << ": no label on screen under " << pending.front();
        for (const Measured& m : labels) m.text->SetColor(m.color.WithAlpha(0));
        measuring = pending.front();
        pending.erase(pending.begin());
    };
    std::ostringstream err;
    RunConfig config;
    config.seconds = 120;
    config.script = &script;
    config.err = &err;
    const int code = RunWindowed(config, window, RealGameBoot(AssetsDir()));
    DataFolder::ClearOverride();
    fs::remove_all(dir);
    EXPECT_EQ(code, 0) << err.str();
    return failures;
}

std::string Now() {
    const auto t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

TEST(TextContrast, TheLessonTheLevelTheResultsTheUpgradeTabsAndThePrestigeQuestionCanBeRead) {
    ASSERT_GT(backend::testing::XServer::pid_, 0) << "could not start Xvfb";
    const std::string seen =
        R"("tutorialData":{"tutorialDones":[true,true,true,true,true,true,true]})";
    // The last stage of the last level; the soldier falls 1 s into the fight, the revive offer
    // asks from 0.5 s after that and lets him refuse from 2.5 s to 4.5 s.
    const std::string boss =
        R"({"lastActiveTime":")" + Now() +
        R"(","levelData":{"currentLevel":35,"currentLevelSequence":4},)"
        R"("playerData":{"playerHighestLevel":35,"playerGold":25000,"playerGem":150,)"
        R"("characterUpgradeUnlockedList":[0,1,2,3,4],"characterUpgradeCountList":[1,1,1,1,1]},)" +
        seen + "}";
    // Every shot is followed by a pause: the frame after it, drawn without the labels, must show
    // the same screen. The upgrade screen's tabs are read the moment they open, when their
    // affordable buttons flash "ready", as well as once they have settled.
    const Screen screens[] = {
        // The lesson dims the level behind it: only its own labels are read then.
        {"", "wait 5\nshot TutorialManager\nwait 0.2\n"},
        {boss,
         "wait 4.5\nshot LevelHud\nwait 0.1\nhold\nwait 1\nshot the-soldier-falls\nwait 2.8\n"
         "shot ResultCanvas\nwait 0.1\n"
         "click ResultCanvas/reviveUI/rejectReviveButton\nwait 2\nshot ResultCanvas\nwait 0.1\n"
         "click ResultCanvas/loseResultUI/loseClaimAccumulatedGoldButton\n"
         "until UpgradeCanvas/finishButton 10\nwait 0.6\nshot UpgradeCanvas\nwait 0.1\n"
         "click UpgradeCanvas/container/upgradeTabController/characterTabButton\nwait 0.05\n"
         "shot UpgradeCanvas\nwait 1\nshot UpgradeCanvas\nwait 0.1\n"
         "click UpgradeCanvas/container/upgradeTabController/gunsTabButton\nwait 0.05\n"
         "shot UpgradeCanvas\nwait 1\n"
         "click UpgradeCanvas/weaponUpgradeScrollRect/prestigeUI/bounceAnim/prestigeGemButton\n"
         "wait 1\nshot UpgradeCanvas/prestigePopUpPanel\nwait 0.2\n"},
    };
    int measured = 0;
    std::vector<std::string> failures;
    int n = 0;
    for (const Screen& s : screens) {
        for (std::string& f : MeasureRun(s, "run" + std::to_string(n++), measured))
            failures.push_back(f);
    }
    EXPECT_GE(measured, 10) << "too few labels measured to speak for the screens";
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace hf::app
