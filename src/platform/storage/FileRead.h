#pragma once
// Whole-file reads of read-only files outside the data folder (the content in assets/).
#include <filesystem>
#include <optional>
#include <string>

namespace hf {

// The file's whole text; nothing when it is not a regular file (a folder opens as a stream too,
// and reads as empty text) or cannot be read.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path);

}  // namespace hf
