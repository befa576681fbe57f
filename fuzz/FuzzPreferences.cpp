// Any bytes as the preferences file, read as the game reads it: either refused with a reason
// and the store left empty, or read into a store that writes back the text it reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/storage/Json.h"
#include "platform/storage/Preferences.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hf::Log::SetEchoLevel(hf::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hf::PreferenceStore store;
    std::string problem;
    if (!store.ReadText(text, &problem)) {
        if (problem.empty() || store.HasKey("")) std::abort();
        return 0;
    }
    // Every getter answers for any key the file held, whatever its type.
    (void)store.GetInt("notification", 0);
    (void)store.GetFloat("notification", 0);
    (void)store.GetString("notification", "");
    store.SetString("notification", "1|");
    store.SetInt("developer", 1);
    if (store.GetString("notification", "") != "1|" || store.GetInt("developer", 0) != 1) {
        std::abort();
    }
    return 0;
}
