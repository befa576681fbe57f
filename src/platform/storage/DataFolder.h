#pragma once
// The persistent data folder: the command line's --data-dir (SetOverride) wins over the
// HOLDFIRE_DATA_DIR environment variable, which wins over $XDG_DATA_HOME/holdfire, which falls
// back to ~/.local/share/holdfire. Files inside it are addressed by a name relative to it; the
// game's own form with a leading slash ("/PlayerSave") is accepted.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hf {

class DataFolder {
  public:
    // An empty path clears the override. A relative path is made absolute at the time of the call,
    // so a later change of the working folder does not move the data.
    static void SetOverride(const std::filesystem::path& folder);
    static void ClearOverride() { SetOverride({}); }

    // The folder the rules above choose; empty only when no home folder can be found at all.
    static std::filesystem::path Path();
    // Changes whenever the override does, so that a holder of a resolved path (an open log file)
    // knows when to resolve it again without building the path on every use.
    static std::uint64_t Generation();
    // Creates the folder (and its parents) when missing. False, with an error line, when it cannot.
    static bool Ensure();

    // Takes the folder for this process (a lock file ".lock" inside it, held until exit), so a
    // second game on the same folder cannot overwrite the first one's saves. Nothing on success;
    // otherwise the message naming the folder and why it cannot be used.
    static std::optional<std::string> Lock();
    // True while this process holds the lock of the folder Path() names now.
    static bool Locked();

    // The full path of `name` inside the folder, or nothing (with a log line) when the name is
    // empty, climbs out with "..", or is an absolute path outside the folder.
    static std::optional<std::filesystem::path> Resolve(std::string_view name);
};

}  // namespace hf
