/*
 * Makes a form file name printable and opens forms for the command-line programs. LoadExistingForm
 * calls LoadFormFile, which runs the store's load and turns a thrown error or a missing header
 * into one problem text. LoadExistingForm then prints that text with the name escaped by
 * ShownName, and escapes the name inside the problem with ShowNameIn, so both show it the same
 * way. ShownName uses Utf8SequenceLength to tell whole UTF-8 characters from stray bytes.
 */
#include "engine/store/FormLoading.h"

#include "engine/store/CU2004FormFileObject.h"
#include "engine/store/Utf8Text.h"

#include <new>
#include <ostream>

std::string ShownName(std::string_view Name) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string shown;
    const auto appendHex = [&](unsigned char Byte) {
        shown += "\\x";
        shown += Hex[Byte >> 4];
        shown += Hex[Byte & 0xF];
    };
    for (std::size_t pos = 0; pos < Name.size();) {
        const auto byte = static_cast<unsigned char>(Name[pos]);
        // 0 when no valid sequence starts here, so the byte goes through the switch below as a
        // single byte.
        const std::size_t length = Utf8SequenceLength(Name, pos);
        // C2 80 to C2 9F encode U+0080 to U+009F, so C2 9B, for example, is written as \xc2\x9b.
        if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(Name[pos + 1]) < 0xA0) {
            appendHex(byte); // a C1 control as a UTF-8 terminal reads it
            appendHex(static_cast<unsigned char>(Name[pos + 1]));
            pos += 2;
            continue;
        }
        if (length > 1) {
            shown.append(Name.substr(pos, length));
            pos += length;
            continue;
        }
        switch (byte) {
        case '\\':
            shown += "\\\\";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        case '\t':
            shown += "\\t";
            break;
        case 0x1B:
            shown += "\\e";
            break;
        default:
            // A lone 0x80 to 0x9F byte is escaped, while a lone byte from 0xA0 up is copied as it
            // is.
            if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0))
                appendHex(byte);
            else
                shown += static_cast<char>(byte);
        }
        ++pos;
    }
    return shown;
}

std::string ShowNameIn(std::string Text, std::string_view Name) {
    const std::string shown = ShownName(Name);
    // An empty Name would match at every position without moving forward, and a name that needs no
    // escaping has nothing to replace.
    if (Name.empty() || shown == Name)
        return Text;
    std::string result;
    std::size_t from = 0;
    // Matches are replaced left to right without overlap, because each search starts after the
    // match just replaced.
    for (std::size_t at; (at = Text.find(Name, from)) != std::string::npos; from = at + Name.size())
        result.append(Text, from, at - from).append(shown);
    return result.append(Text, from);
}

std::string ProblemOf(const std::exception& Error) {
    // The text of bad_alloc::what() differs between libraries, so it gets a fixed wording.
    if (dynamic_cast<const std::bad_alloc*>(&Error))
        return "out of memory";
    return Error.what();
}

std::optional<std::string> LoadFormFile(TCU2004FormFileObject& Form, const std::string& File) {
    Form.FileName = File;
    // Cleared so that a header left from an earlier load of this object cannot pass for this
    // file's header.
    Form.HeaderRead.clear();
    try {
        Form.LoadFromFile();
    } catch (const std::exception& e) {
        // Only std::exception and its subclasses are caught here; anything else propagates to the
        // caller.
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
        // A raw name inside the problem text is escaped here too, otherwise a line feed in the
        // name could split the error line.
        Err << Program << ": " << ShownName(File) << ": " << ShowNameIn(*problem, File) << '\n';
        return false;
    }
    // A foreign form is warned about but still counts as loaded.
    if (IsForeignForm(Form))
        Err << Program << ": " << ShownName(File) << ": " << ForeignFormWarning << '\n';
    return true;
}
