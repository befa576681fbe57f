#pragma once
// Whole-file access to the data folder. Writes are atomic: the text goes to a temporary file in
// the same folder, is flushed to the disk, and is renamed over the target, so a crash or a full
// disk leaves either the old file or the new one, never half of each.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hf {

struct StorageResult {
    bool ok = false;
    std::string error;  // names the file and the reason when !ok
    explicit operator bool() const { return ok; }
};

struct FileReadResult {
    enum class Status { Ok, Missing, Error };
    Status status = Status::Missing;
    std::string text;
    std::string error;  // names the file and the reason when status == Error

    bool ok() const { return status == Status::Ok; }
    bool missing() const { return status == Status::Missing; }
};

// Steps of a write (and the rename of MoveAside) that tests can make fail once, to prove that a
// failure keeps the old file.
enum class StorageFault { None, Open, Write, Sync, Rename, MoveAside, KeepCopy };

class Storage {
  public:
    // Files of the data folder are small; anything larger is refused unread.
    static constexpr std::size_t kMaxReadBytes = 4u << 20;
    // Copies aside kept per file; a new one drops the oldest beyond this.
    static constexpr std::size_t kMaxCopiesAside = 5;

    // Only a regular file of at most `maxBytes` is read. Anything else in its place (a folder, a
    // FIFO, a device, a link to one) or a larger file is an Error naming the file and the reason,
    // found without reading or waiting, so the caller can move it aside.
    static FileReadResult Read(std::string_view name, std::size_t maxBytes = kMaxReadBytes);
    // The text, or nothing when the file is missing or cannot be read (the reason is logged).
    static std::optional<std::string> ReadText(std::string_view name);
    // Refused, with the file untouched, when something other than a regular file (a FIFO, a
    // device, a folder) holds the name.
    static StorageResult Write(std::string_view name, std::string_view text);
    static bool Exists(std::string_view name);
    // Removing a file that is not there succeeds.
    static StorageResult Delete(std::string_view name);
    // Renames the file to "<name>.<reason>-YYYYMMDD-HHMMSS" (local time of Clock::Now(); a number
    // is added when that name is taken) and returns the new name relative to the data folder.
    // Used to keep a damaged file for inspection instead of overwriting it. A file the same as
    // a copy kept earlier is removed instead and that copy's name returned; beyond
    // kMaxCopiesAside copies of one file the oldest are removed, each with a log line.
    static std::optional<std::string> MoveAside(std::string_view name,
                                                std::string_view reason = "damaged");

    // Writes `text` (the file as it was read) beside `name` under the MoveAside naming scheme and
    // returns its name. Used to keep values the game could not use before a save replaces them.
    // Deduplicated and capped like MoveAside.
    static std::optional<std::string> KeepCopy(std::string_view name, std::string_view text,
                                               std::string_view reason);

    // Removes the temporaries ".<file>.tmp-PID-N" that a killed process left in the data folder:
    // all of them while this process holds the folder's lock (DataFolder::Lock), else those whose
    // process no longer runs. Returns how many were removed.
    static int RemoveStaleTemporaries();

    // How many changes (writes, deletes of an existing file, moves aside) the data folder has had.
    // A backend that keeps the folder in memory until it flushes it (the browser's) flushes when
    // this moves.
    static std::uint64_t changeCount();

    // The next `times` writes (or MoveAside, KeepCopy) fail at `step`.
    static void InjectFaultForTesting(StorageFault step, int times = 1);
};

}  // namespace hf
