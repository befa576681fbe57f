#pragma once
// Opens a web address in the desktop's browser. Only http:// and https:// addresses are opened,
// and the address is handed to the opener as one argument of its own (never through a shell), so
// no text can turn into a command or a local file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hf {

class LinkOpener {
  public:
    // The program that opens addresses; found on PATH.
    static constexpr const char* kOpener = "xdg-open";

    // True when the opener was started. A refused address writes a log line and starts nothing.
    static bool Open(std::string_view url);
    // Why `url` would be refused, or empty when it is acceptable.
    static std::string Check(std::string_view url);

    // Tests: receives the argument vector instead of starting a program; its result is Open()'s.
    // An empty function restores real launching.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
    static void SetLauncherForTesting(Launcher launcher);
};

}  // namespace hf
