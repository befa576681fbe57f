#include "platform/backend/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/RenderWorld.h"
#include "platform/storage/Storage.h"

namespace hf::backend {
namespace {

std::uint64_t g_flushedChanges = 0;
bool g_firstFrameShown = false;

// Frames between two animation frames of the page. The first ones (loading, the first level's
// set-up) are left out; the median of the next ones decides.
constexpr int kSkippedFrames = 60;
constexpr int kTimedFrames = 120;
// Below about 35 frames a second the full look costs more than it shows.
constexpr double kSlowFrameMs = 28.0;
std::array<double, kTimedFrames> g_frameMs{};
int g_framesSeen = 0;
double g_lastFrameAt = 0;

void AdaptQuality() {
    const double now = emscripten_get_now();
    const double ms = now - g_lastFrameAt;
    g_lastFrameAt = now;
    const int i = g_framesSeen++ - kSkippedFrames;
    if (i < 0 || i >= kTimedFrames) return;
    g_frameMs[static_cast<std::size_t>(i)] = ms;
    if (i + 1 < kTimedFrames) return;
    auto mid = g_frameMs.begin() + kTimedFrames / 2;
    std::nth_element(g_frameMs.begin(), mid, g_frameMs.end());
    RenderQuality& quality = RenderWorld::Get().quality;
    if (*mid <= kSlowFrameMs || !quality.shadows) return;
    quality = RenderQuality::Low();
    char line[120];
    std::snprintf(line, sizeof line,
                  "the browser draws a frame in %.1f ms (median); drawing with --low's settings",
                  *mid);
    Log::Info("render", line);
}

// The tab's visibility is the browser's focus: a hidden tab may never come back.
void SetFocusAndFlush(bool focused) {
    Application::SetFocus(focused);
    WebPage::FlushIfChanged();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SetFocusAndFlush(!e->hidden);
    return EM_FALSE;
}

}  // namespace

extern "C" {
// Called by the page on "pagehide" (the tab closing or the page being left): the save is
// written as on losing focus and also kept in the page's synchronous storage, which outlives
// the flush that may not finish.
EMSCRIPTEN_KEEPALIVE void hf_web_page_hidden() {
    SetFocusAndFlush(false);
    EM_ASM({ Module['hfStash'](); });
}
}

void WebPage::Install() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    EM_ASM({
        window.addEventListener(
            'pagehide', function() { Module['_hf_web_page_hidden'](); });
    });
}

void WebPage::AfterFrame(bool adaptQuality) {
    if (adaptQuality) AdaptQuality();
    if (!g_firstFrameShown) {
        g_firstFrameShown = true;
        EM_ASM({ Module['hfFirstFrame'](); });
    }
    FlushIfChanged();
}

void WebPage::FlushIfChanged() {
    const std::uint64_t changes = Storage::changeCount();
    if (changes == g_flushedChanges) return;
    g_flushedChanges = changes;
    EM_ASM({ Module['hfFlush'](); });
}

void WebPage::Exit(int code) {
    emscripten_force_exit(code);
    __builtin_unreachable();
}

}  // namespace hf::backend
