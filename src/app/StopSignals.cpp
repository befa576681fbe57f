#include "app/StopSignals.h"

#include <csignal>

namespace hf::app {
namespace {
std::atomic<bool> g_stop{false};
std::atomic<int> g_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal flag must be lock-free");
static_assert(std::atomic<int>::is_always_lock_free, "the signal number must be lock-free");

struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};
struct sigaction g_previousHup {};
struct sigaction g_previousQuit {};

extern "C" void OnStopSignal(int sig) {
    g_signal.store(sig, std::memory_order_relaxed);
    g_stop.store(true, std::memory_order_relaxed);
}
}  // namespace

StopSignals::StopSignals() {
    g_stop.store(false, std::memory_order_relaxed);
    g_signal.store(0, std::memory_order_relaxed);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &g_previousInt);
    sigaction(SIGTERM, &action, &g_previousTerm);
    // A closed terminal ends the game too, and must not lose the progress since the last save.
    sigaction(SIGHUP, &action, &g_previousHup);
    // Ctrl+\ dumped core and lost the run unsaved; it stops the game like TERM.
    sigaction(SIGQUIT, &action, &g_previousQuit);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGHUP, &g_previousHup, nullptr);
    sigaction(SIGQUIT, &g_previousQuit, nullptr);
}

const std::atomic<bool>& StopSignals::flag() {
    return g_stop;
}

const std::atomic<int>& StopSignals::signal() {
    return g_signal;
}

}  // namespace hf::app
