#include "cli/FormLoading.h"

#include "engine/store/CU2004FormFileObject.h"

#include <filesystem>
#include <new>
#include <ostream>

std::string ProblemOf(const std::exception& Error) {
    if (dynamic_cast<const std::bad_alloc*>(&Error))
        return "out of memory";
    return Error.what();
}

bool LoadExistingForm(TCU2004FormFileObject& Form, const std::string& File, std::ostream& Err,
                      std::string_view Program) {
    std::error_code ec;
    if (!std::filesystem::exists(File, ec)) {
        Err << Program << ": " << File << ": no such file\n";
        return false;
    }
    Form.FileName = File;
    try {
        Form.LoadFromFile();
    } catch (const std::exception& e) {
        Err << Program << ": " << File << ": " << ProblemOf(e) << '\n';
        return false;
    }
    if (Form.HeaderRead != Form.Identification)
        Err << Program << ": " << File
            << ": warning: not a CU form file (identification differs)\n";
    return true;
}
