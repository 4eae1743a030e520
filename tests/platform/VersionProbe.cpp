// A small program the tests build stamped and unstamped. It reports what it finds about itself,
// the way a host program or the library loaded into it would: its path, then its file version.
#include "platform/FileVersion.h"
#include "platform/ProcessInfo.h"

#include <cstdio>

int main() {
    const std::string path = CurrentExecutablePath();
    std::printf("%s\n%s\n", path.c_str(), FileVersionText(path).c_str());
    return 0;
}
