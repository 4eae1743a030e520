#pragma once

#include <cstdint>
#include <string>

// The CU form library as the host loads it: by path, with the exports it uses looked up by name.
class TFormLibrary {
public:
    // Raises std::runtime_error naming the library when it cannot be loaded.
    explicit TFormLibrary(const std::string& Path);
    ~TFormLibrary();
    TFormLibrary(const TFormLibrary&) = delete;
    TFormLibrary& operator=(const TFormLibrary&) = delete;

    int32_t DoCommand(int32_t Command, const char* FileName = nullptr);
    void SetField(int32_t FieldNo, const std::string& Value);
    std::string ErrorList();
    std::string LastError();

private:
    void* FHandle = nullptr;
    int32_t (*FDoCommand)(int32_t, const char*, int32_t) = nullptr;
    void (*FSetField)(int32_t, const char*) = nullptr;
    int32_t (*FErrorList)(char*, int32_t) = nullptr;
    int32_t (*FLastError)(char*, int32_t) = nullptr;
};
