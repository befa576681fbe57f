#include "app/StopSignals.h"

#include <csignal>

namespace hf::app {
namespace {
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal flag must be lock-free");

struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};
struct sigaction g_previousHup {};

extern "C" void OnStopSignal(int) {
    g_stop.store(true, std::memory_order_relaxed);
}
}  // namespace

StopSignals::StopSignals() {
    g_stop.store(false, std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
    // A closed terminal ends the game too, and must not lose the progress since the last save.
    sigaction(SIGHUP, &action, &g_previousHup);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGHUP, &g_previousHup, nullptr);
}

const std::atomic<bool>& StopSignals::flag() {
    return g_stop;
}

}  // namespace hf::app
