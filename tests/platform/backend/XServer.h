#pragma once
// A private X server for the tests of this binary: CI has no display. Registered once, in
// WindowTest.cpp; other files of the binary check XServer::pid_.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

extern char** environ;

namespace hf::backend::testing {

class XServer : public ::testing::Environment {
  public:
    void SetUp() override {
        for (int display = 91; display < 120 && pid_ <= 0; ++display) {
            const std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
            struct stat st {};
            if (stat(lock.c_str(), &st) == 0) continue;
            const std::string name = ":" + std::to_string(display);
            const char* argv[] = {"Xvfb",         name.c_str(), "-screen", "0",
                                  "1024x1024x24", "-nolisten",  "tcp",     nullptr};
            pid_t pid = 0;
            if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0) {
                return;
            }
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
            for (int i = 0; i < 100; ++i) {
                if (stat(socket.c_str(), &st) == 0) {
                    pid_ = pid;
                    setenv("DISPLAY", name.c_str(), 1);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    void TearDown() override {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    static inline pid_t pid_ = 0;
};

}  // namespace hf::backend::testing
