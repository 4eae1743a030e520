#include "cli/FormLoading.h"

#include "engine/store/CU2004FormFileObject.h"

#include <new>
#include <ostream>

std::string ProblemOf(const std::exception& Error) {
    if (dynamic_cast<const std::bad_alloc*>(&Error))
        return "out of memory";
    return Error.what();
}

std::optional<std::string> LoadFormFile(TCU2004FormFileObject& Form, const std::string& File) {
    Form.FileName = File;
    Form.HeaderRead.clear();
    try {
        Form.LoadFromFile();
    } catch (const std::exception& e) {
        return ProblemOf(e);
    }
    // The store starts an empty form for a file that is not there, and reads no header then;
    // every file it reads has one. Asking the store saves a look-up of its own per form.
    if (Form.HeaderRead.empty())
        return "no such file";
    return std::nullopt;
}

bool IsForeignForm(const TCU2004FormFileObject& Form) {
    return Form.HeaderRead != Form.Identification;
}

bool LoadExistingForm(TCU2004FormFileObject& Form, const std::string& File, std::ostream& Err,
                      std::string_view Program) {
    if (const auto problem = LoadFormFile(Form, File)) {
        Err << Program << ": " << File << ": " << *problem << '\n';
        return false;
    }
    if (IsForeignForm(Form))
        Err << Program << ": " << File << ": " << ForeignFormWarning << '\n';
    return true;
}
