/*
 * Reads values and texts off the front of the fuzz bytes, consuming what each read uses; missing
 * bytes read as zero.
 */
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstring>

std::uint8_t FuzzInput::byte() {
    if (FRest.empty())
        return 0;
    const auto value = static_cast<std::uint8_t>(FRest.front());
    FRest.remove_prefix(1);
    return value;
}

std::int32_t FuzzInput::int32() {
    std::uint32_t value = 0;
    // Little-endian: bytes 01 02 00 00 give 513.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(byte()) << (8 * i);
    return static_cast<std::int32_t>(value);
}

double FuzzInput::number() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(byte()) << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string FuzzInput::text(std::size_t MaxLength) {
    // The length wraps into 0..MaxLength, then the bytes left cap it: 300 wanted with 10 left
    // takes 10.
    const std::size_t wanted = (static_cast<std::size_t>(byte()) << 8 | byte()) % (MaxLength + 1);
    const std::size_t length = std::min(wanted, FRest.size());
    std::string result(FRest.substr(0, length));
    FRest.remove_prefix(length);
    return result;
}
