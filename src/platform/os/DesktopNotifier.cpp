#include "platform/os/DesktopNotifier.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"

namespace hf {

// The few libnotify and GObject entry points used, declared with plain C types so no GLib header
// is needed (gboolean is an int, gchar a char).
struct DesktopNotifier::Api {
    void* library = nullptr;
    int (*notify_init)(const char* appName) = nullptr;
    void* (*notify_notification_new)(const char* summary, const char* body,
                                     const char* icon) = nullptr;
    int (*notify_notification_show)(void* notification, void** error) = nullptr;
    int (*notify_notification_close)(void* notification, void** error) = nullptr;
    void (*g_object_unref)(void* object) = nullptr;
};

namespace {
// Without a session bus libnotify would fail on every show, and could try to start a bus; a
// headless run has none, so it is not even loaded.
bool SessionBusPresent() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

template <class F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    return out != nullptr;
}
}  // namespace

DesktopNotifier::~DesktopNotifier() {
    if (!api_) return;
    for (void* n : shown_) api_->g_object_unref(n);
    // The library stays loaded: GLib keeps types registered that cannot be unloaded safely.
    delete api_;
}

bool DesktopNotifier::Load() {
    if (tried_) return api_ != nullptr;
    tried_ = true;
    if (!SessionBusPresent()) {
        Log::Info("notifications", "No desktop session bus; notifications are logged only");
        return false;
    }
    void* library = ::dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        Log::Info("notifications", "libnotify is not available; notifications are logged only");
        return false;
    }
    auto* api = new Api;
    api->library = library;
    const bool bound = Bind(library, "notify_init", api->notify_init) &&
                       Bind(library, "notify_notification_new", api->notify_notification_new) &&
                       Bind(library, "notify_notification_show", api->notify_notification_show) &&
                       Bind(library, "notify_notification_close", api->notify_notification_close) &&
                       Bind(library, "g_object_unref", api->g_object_unref);
    if (!bound || !api->notify_init("Holdfire")) {
        Log::Info("notifications", "libnotify could not start; notifications are logged only");
        delete api;
        return false;
    }
    api_ = api;
    return true;
}

bool DesktopNotifier::available() {
    return Load();
}

bool DesktopNotifier::Show(std::string_view title, std::string_view text) {
    if (!Load()) return false;
    const std::string t(title), b(text);
    void* n = api_->notify_notification_new(t.c_str(), b.c_str(), nullptr);
    if (!n) return false;
    if (!api_->notify_notification_show(n, nullptr)) {
        api_->g_object_unref(n);
        return false;
    }
    shown_.push_back(n);
    return true;
}

void DesktopNotifier::CloseShown() {
    if (!api_) return;
    for (void* n : shown_) {
        api_->notify_notification_close(n, nullptr);
        api_->g_object_unref(n);
    }
    shown_.clear();
}

}  // namespace hf
