#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The values the system keeps under HKEY_CURRENT_USER "Software\TaxOrvex", held in a settings
// file in the .reg text syntax:
//
//     [HKEY_CURRENT_USER\Software\TaxOrvex]
//     "REGISTER_MESSAGE_NAME_1"="OrvexCentralMessaging"
//     "RECEIVER_HANDLE"=dword:0000002a
//
// The file is $TAXORVEX_REGISTRY, else $XDG_CONFIG_HOME/TaxOrvex/registry.reg (XDG_CONFIG_HOME
// defaulting to ~/.config). The workstation only reads it; the substitute host writes it.
class TRegistryKey {
public:
    static constexpr std::string_view TaxOrvexKey = "HKEY_CURRENT_USER\\Software\\TaxOrvex";

    static std::string DefaultSettingsPath();

    // Reads the key's values from the file. False, silently, when the file cannot be read or has
    // no section for the key: the key is then open for writing but holds no values.
    bool Open(const std::string& Path = DefaultSettingsPath(), std::string_view Key = TaxOrvexKey);
    void Close();

    bool ValueExists(std::string_view Name) const;
    // The text of a string value; empty when it is missing or not a string.
    std::string ReadString(std::string_view Name) const;
    // A dword value; none when it is missing or not a dword.
    std::optional<std::uint32_t> ReadInteger(std::string_view Name) const;

    // Changes are kept in memory until Save, which rewrites the file whole (other sections of
    // the file are kept), replacing it only when complete. Raises EInOutError when it cannot.
    void WriteString(std::string_view Name, std::string_view Value);
    void WriteInteger(std::string_view Name, std::uint32_t Value);
    void DeleteValue(std::string_view Name);
    void Save();

private:
    struct TValue {
        bool IsInteger = false;
        std::string Text;
        std::uint32_t Integer = 0;
    };
    std::string FPath;
    std::string FKey;
    std::map<std::string, TValue, std::less<>> FValues;
};
