#pragma once
// Opening files for writing without ever waiting on them. open() of a FIFO for writing blocks
// until a reader comes, and a device or a folder in a file's place is someone else's: every file
// the game writes (analytics and its rotation, screenshots, the balance report) goes through
// these, so a special file in its place is refused with a reason instead of hanging the game.
#include <filesystem>
#include <string>
#include <string_view>

namespace hf {

enum class WriteMode { Append, Truncate };

// A descriptor for writing (blocking from here on, close-on-exec), or -1 with `error` set to
// "path: reason" ("not a regular file (a FIFO)"). The file is created (0600) when missing.
int OpenRegularForWriting(const std::filesystem::path& path, WriteMode mode, std::string* error);

// Writes `bytes` to a new temporary beside `path` and renames it over `path`, so a reader never
// sees half a file. Refused when something other than a regular file holds the name.
bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes,
                        std::string* error);

// "a FIFO", "a folder", ... for the st_mode of a file that is not a regular one.
std::string SpecialFileKind(unsigned mode);

}  // namespace hf
