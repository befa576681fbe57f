/*
 * Copies the raw bytes through a string stream; an empty file gives empty text, while a failed
 * check, open or read gives nothing and logs nothing.
 */
#include "platform/storage/FileRead.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace hf {

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

}  // namespace hf
