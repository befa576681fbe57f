#include "platform/backend/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>

#include "platform/core/Application.h"
#include "platform/storage/Storage.h"

namespace hf::backend {
namespace {

std::uint64_t g_flushedChanges = 0;
bool g_firstFrameShown = false;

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
// Called by the page on "pagehide" (the tab closing or the page being left).
EMSCRIPTEN_KEEPALIVE void hf_web_page_hidden() {
    SetFocusAndFlush(false);
}
}

void WebPage::Install() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    EM_ASM({
        window.addEventListener(
            'pagehide', function() { Module['_hf_web_page_hidden'](); });
    });
}

void WebPage::AfterFrame() {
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
