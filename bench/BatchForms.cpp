// Writes a practice's folder of varied CU forms for bench/batch-validate.sh: mostly forms that
// pass, some with V errors, a few that cannot be read.
//
//   batch_forms FOLDER COUNT

#include "tests/support/SampleForms.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace {

// Each spoils a passing form in its own way.
constexpr std::pair<int, const char*> Spoilers[] = {
    {12, "123 456 783"}, // a TFN that fails its check digit
    {3, ""},             // no tax agent number
    {18, "X"},           // an unknown sex code
    {16, "31/02/1958"},  // no such date
    {44, "XX"},          // no such state
    {7, "T/A Citizen"},  // a trading name as a family name
};

// Per hundred forms: this many pass, this many have V errors, the rest cannot be read.
constexpr int PassingPerHundred = 81;
constexpr int SpoiledPerHundred = 18;

// A surname of letters only, different for each form, so no two forms are the same.
std::string familyName(int Index) {
    std::string name = "Citizen";
    for (int n = Index; n > 0; n /= 26)
        name += static_cast<char>('a' + n % 26);
    return name;
}

// The form file's bytes as the store writes them (FormFileObject.h), written without the store's
// flush to disk: ten thousand of those would take longer than the run being measured.
void writeBytes(const std::string& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
}

std::string formBytes(const TCU2004FormFileObject& Form) {
    std::string bytes(TCU2004FormFileObject::IdentificationText);
    for (const std::string& value : Form.Fields) {
        bytes += static_cast<char>(value.size() & 0xFF);
        bytes += static_cast<char>(value.size() >> 8);
        bytes += value;
    }
    return bytes;
}

void writeForm(const std::string& Path, int Index) {
    TCU2004FormFileObject form;
    const int kind = Index % 100;
    if (kind < PassingPerHundred + SpoiledPerHundred) {
        FillCompleteIndividual(form);
        form.SetField(7, familyName(Index));
        form.SetField(53, "C-" + std::to_string(Index));
        form.SetField(42, std::to_string(1 + Index % 300) + " Long Street");
    } else {
        FillManyErrors(form);
    }
    if (kind >= PassingPerHundred && kind < PassingPerHundred + SpoiledPerHundred) {
        const auto& [field, value] = Spoilers[Index % std::size(Spoilers)];
        form.SetField(field, value);
    }
    writeBytes(Path, formBytes(form));
}

// Cut short in the middle of a value, or only the start of the identification text.
void writeUnreadable(const std::string& Path, int Index) {
    const std::string text(TCU2004FormFileObject::IdentificationText);
    writeBytes(Path, Index % 2 ? text + std::string("\x40\x00ab", 4) : text.substr(0, 9));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: batch_forms FOLDER COUNT\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int count = std::atoi(argv[2]);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        const std::string path = (folder / (std::to_string(1000 + i) + ".FRM")).string();
        if (i % 150 == 149)
            writeUnreadable(path, i);
        else
            writeForm(path, i);
    }
    return 0;
}
