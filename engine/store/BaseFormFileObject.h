#pragma once

#include <string>
#include <vector>

// What every form has, whatever its layout: file name, identification text, the last load or
// save failure, the ELS tag lines and the test-return flag. The virtual operations are declared
// here in their slot order; TFormFileObject fills in the store and a concrete form the rest.
class TBaseFormFileObject {
public:
    std::string FileName;              // full path of the form file
    std::string HeaderRead;            // identification header read by the last load
    std::string Identification;        // text that begins every file of this form type
    std::string LastError;             // "No filename selected" after a load or save without a name
    std::vector<std::string> TagLines; // built by BuildTagList; never loaded or saved
    bool TestReturn = false;

    TBaseFormFileObject() = default;
    TBaseFormFileObject(const TBaseFormFileObject&) = delete;
    TBaseFormFileObject& operator=(const TBaseFormFileObject&) = delete;
    virtual ~TBaseFormFileObject() = default;

    virtual void ReadHeader() = 0;
    virtual void WriteHeader() = 0;
    virtual void SetTestReturn(bool Value);
    virtual bool GetTestReturn();
    virtual void HeaderMismatch() = 0;
    virtual bool LoadFromFile() = 0;
    virtual bool SaveToFile() = 0;
    virtual void BuildTagList() = 0;
};
