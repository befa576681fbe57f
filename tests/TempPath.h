#pragma once
// A temporary path of this test process's own. Test suites of several checkouts may run side by
// side on one machine; with a fixed name in the temporary folder one run deletes or reads the
// files of another.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hf::test {

inline std::filesystem::path TempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
}

}  // namespace hf::test
