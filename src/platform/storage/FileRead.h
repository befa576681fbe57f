#pragma once
// Whole-file reads of read-only files outside the data folder (the content in assets/).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace hf {

// The largest authored file is under 100 KB; a file far larger is not content, and reading it
// whole would only stall the start.
inline constexpr std::size_t kMaxAssetBytes = 8u << 20;

// The file's whole text; nothing when it is not a regular file (a folder opens as a stream too,
// and reads as empty text, and a FIFO would wait for a writer), is larger than `maxBytes`, or
// cannot be read. `reason`, when given, says which ("too large (N bytes, at most M)").
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           std::string* reason = nullptr,
                                           std::size_t maxBytes = kMaxAssetBytes);

}  // namespace hf
