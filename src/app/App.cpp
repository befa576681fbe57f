#include "app/App.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "platform/core/Engine.h"

namespace hf::app {

int Main(int argc, char** argv) {
    CLI::App cli{"Holdfire"};
    bool headless = false;
    double seconds = -1;
    cli.add_flag("--headless", headless, "Run without a window or sound device");
    cli.add_option("--seconds", seconds, "Game seconds to run, then exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    Engine engine;
    engine.RunFor(seconds < 0 ? 5 : seconds);
    return 0;
}

}  // namespace hf::app
