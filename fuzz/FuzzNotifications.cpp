// Any bytes as the saved notification list, read as the game reads it at start-up: whatever it
// holds, the list that comes out is in firing order, holds each id once, and stays within the cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/os/NotificationService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hf::Log::SetEchoLevel(hf::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    hf::NotificationService service;
    std::vector<std::string> problems;
    service.ReadText(text, problems);
    const auto& list = service.scheduled();
    if (list.size() > hf::NotificationService::kMaxScheduled) std::abort();
    std::set<int> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!ids.insert(list[i].id).second) std::abort();
        if (i > 0 && list[i].fireTime < list[i - 1].fireTime) std::abort();
    }
    return 0;
}
