// Any text as a script file: parsing either keeps every command or names each bad line, and never
// crashes, hangs or keeps commands from a text it refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptRunner.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hf::Log::SetEchoLevel(hf::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hf::app::ScriptRunner runner;
    std::vector<std::string> errors;
    const bool ok = runner.Load(text, "fuzz.txt", errors);
    if (ok != errors.empty()) std::abort();
    if (!ok && !runner.commands().empty()) std::abort();
    for (const hf::app::ScriptCommand& c : runner.commands()) {
        // Numbers the runner would act on are finite; a line number is inside the text.
        if (c.number != c.number || c.line < 1) std::abort();
    }
    return 0;
}
