#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Takes a fuzz input apart into the values a target needs. Once the bytes run out every read
// gives zero or empty text, so any input decodes to some sequence.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* Data, std::size_t Size)
        : FRest(reinterpret_cast<const char*>(Data), Size) {}

    bool empty() const { return FRest.empty(); }
    std::uint8_t byte();
    std::int32_t int32();
    double number();
    // A text of up to MaxLength bytes, its length taken from the input first.
    std::string text(std::size_t MaxLength);
    // One of the Count choices.
    std::size_t pick(std::size_t Count) { return Count == 0 ? 0 : byte() % Count; }

private:
    std::string_view FRest;
};
