#include "cli/CuformApp.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        CuformApp app(std::cout, std::cerr);
        app.setTerminals(::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1);
        return app.run(args);
    } catch (...) {
        // Only reached when reporting the problem failed too; still one line, never an abort.
        std::fputs("cuform: unexpected error\n", stderr);
        return CuformApp::ExitBadInput;
    }
}
