#pragma once

#include <cstdint>
#include <string_view>

// The ATO data type of an ELS tag. The codes are fixed: the format check receives them.
enum TELSDataType : std::uint8_t {
    edtInteger = 0,
    edtNameText = 1,
    edtAddressText = 2,
    edtRestrictedNameText = 3,
    edtText = 4,
    edtQuestion = 5,
    edtDate8 = 6,
};

// The name of the type as ELS tag tables spell it in upper case ("RSTD NAME TEXT").
std::string_view ELSDataTypeName(TELSDataType Type);
