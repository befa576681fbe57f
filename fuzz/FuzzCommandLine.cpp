// Any argument list (the input split at NUL bytes): the parse either runs with options that hold
// together or stops with an exit code and a one-line message, never a throw or a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    if (args.size() > 64) return 0;

    const hf::app::ParseResult r = hf::app::ParseCommandLine(args);
    if (r.run) {
        if (r.exitCode != 0 || !r.err.empty()) std::abort();
        const hf::app::Options& o = r.options;
        if (o.seconds && (!std::isfinite(*o.seconds) || *o.seconds < 0)) std::abort();
        if (o.frames && *o.frames < 0) std::abort();
        if (o.levels < 1) std::abort();
    } else if (!r.err.empty()) {
        // An error is one line ending in a newline.
        if (r.exitCode == 0 || r.err.back() != '\n' || r.err.find('\n') != r.err.size() - 1) {
            std::abort();
        }
    }
    return 0;
}
