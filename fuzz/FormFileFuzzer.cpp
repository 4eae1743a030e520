// The form file loader on any bytes: a load either succeeds or raises one of the engine's
// exceptions, and whatever loads saves and loads back to the same fields and pages. The loaded
// form is then validated, as the library does right after opening a host's file.

#include "fuzz/FuzzTempDir.h"

#include "base/Exceptions.h"
#include "engine/store/CU2004FormFileObject.h"
#include "engine/validation/ValidateClient.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

using PageContent = std::tuple<std::size_t, std::size_t, std::vector<std::string>>;

std::vector<PageContent> pagesOf(const TFormFileObject& Form) {
    std::vector<PageContent> pages;
    for (std::size_t g = 0; g < Form.Groups.size(); ++g)
        if (Form.Groups[g])
            Form.Groups[g]->forEachPage([&](std::size_t p, const TFormFileObject::TPage& page) {
                pages.emplace_back(g, p, page);
            });
    return pages;
}

bool load(TCU2004FormFileObject& Form, const std::string& Path) {
    Form.FileName = Path;
    try {
        return Form.LoadFromFile();
    } catch (const Exception&) {
        return false; // a damaged file is refused with the engine's error
    }
}

// What loaded must save, and read back the same.
void checkRoundTrip(TCU2004FormFileObject& Loaded) {
    FuzzTempDir& dir = FuzzTempDir::instance();
    Loaded.FileName = dir.path("copy.FRM");
    Loaded.SaveToFile(); // an exception here escapes: a loaded form must save
    TCU2004FormFileObject reloaded;
    if (!load(reloaded, Loaded.FileName) || reloaded.Fields != Loaded.Fields ||
        pagesOf(reloaded) != pagesOf(Loaded) || reloaded.HeaderRead != reloaded.Identification)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    FuzzTempDir& dir = FuzzTempDir::instance();
    dir.clear();
    dir.write("input.FRM", {reinterpret_cast<const char*>(Data), Size});

    TCU2004FormFileObject form;
    if (!load(form, dir.path("input.FRM")))
        return 0;
    checkRoundTrip(form);
    try {
        ValidateClient(form);
    } catch (const Exception&) {
        // Field values holding "^" or line breaks can make tag lines the parser refuses.
    }
    return 0;
}
