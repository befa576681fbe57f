#pragma once
// The page around the browser build (emscripten only). The data folder is an IndexedDB-backed
// file system that the page loads before the game starts; files written during play live in
// memory until flushed, so the page flushes after every change that lands. Hiding or closing
// the tab counts as losing focus (which saves), showing it again as regaining it.
namespace hf::backend {

class WebPage {
  public:
    // Listens for the tab being hidden, shown and closed. Call once, before the game starts.
    static void Install();
    // After each drawn frame: marks the first one for the page and flushes the data folder when
    // it changed since the last flush. With `adaptQuality`, a browser that cannot keep up with
    // the full look (a software renderer, a weak phone) is switched to --low's settings once,
    // after the frames of the first seconds were timed.
    static void AfterFrame(bool adaptQuality);
    // Flushes the data folder now if it changed (the page also flushes when the run ends).
    static void FlushIfChanged();
    // Ends the page's run with `code`; the page flushes the data folder and then reports it.
    [[noreturn]] static void Exit(int code);
};

}  // namespace hf::backend
