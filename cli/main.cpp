#include "CuformApp.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CuformApp app(std::cout, std::cerr);
    return app.run(args);
}
