/*
 * Maps each type code to the upper-case name that tag tables use, in enum order.
 */
#include "engine/tables/ELSDataType.h"

#include <array>

std::string_view ELSDataTypeName(TELSDataType Type) {
    static constexpr std::array<std::string_view, 7> Names = {
        "INTEGER", "NAME TEXT", "ADDRESS TEXT", "RSTD NAME TEXT", "TEXT", "QUESTION", "DATE8"};
    // A code of 7 or above gives an empty view.
    return Type < Names.size() ? Names[Type] : std::string_view();
}
