#pragma once
// Shows a notification through the desktop's notification service. libnotify is loaded at run
// time, so the game neither links it nor needs a desktop bus: without either, Show() says no and
// the caller logs the notification instead.
#include <string>
#include <string_view>
#include <vector>

namespace hf {

class DesktopNotifier {
  public:
    DesktopNotifier() = default;
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // True when the notification was handed to the desktop.
    bool Show(std::string_view title, std::string_view text);
    // Closes the notifications shown by this notifier that are still on screen.
    void CloseShown();
    bool available();

  private:
    bool Load();

    struct Api;
    Api* api_ = nullptr;
    bool tried_ = false;
    std::vector<void*> shown_;
};

}  // namespace hf
