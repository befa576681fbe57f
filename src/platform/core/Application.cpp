/*
 * Keeps process-wide screen and application state in static members and announces changes through
 * events. A setter stores the new value before raising, so subscribers that read the state back
 * see it already updated, and setting an unchanged value raises nothing.
 */
#include "platform/core/Application.h"

#include "platform/core/Engine.h"

#ifndef HOLDFIRE_VERSION_STRING
#define HOLDFIRE_VERSION_STRING "0.1.0"
#endif

namespace hf {

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    onResize().Raise(width, height);
}

Event<int, int>& Screen::onResize() {
    static Event<int, int> e;
    return e;
}

void Application::SetFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    onFocusChanged().Raise(focused);
}

Event<bool>& Application::onFocusChanged() {
    static Event<bool> e;
    return e;
}

std::string Application::version() {
    return HOLDFIRE_VERSION_STRING;
}

void Application::Quit(int exitCode) {
    // Without a live engine the request is simply dropped.
    if (Engine::exists()) Engine::current().RequestQuit(exitCode);
}

}  // namespace hf
