#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// Regular ELS tags are three capital letters. As a number (26 * 26 * first + 26 * second +
// third, 'A' counting 0) they key small indexes that stay in the processor's cache; any other
// tag has no key and is looked up the slow way.
constexpr int NoTagKey = -1;
constexpr int TagLetters = 26;
// Keys run from 0 to TagKeyCount - 1.
constexpr int TagKeyCount = TagLetters * TagLetters * TagLetters;

// The key of a tag of three capital letters, or NoTagKey.
inline int TagKey(std::string_view Tag) {
    if (Tag.size() != 3)
        return NoTagKey;
    int key = 0;
    for (char c : Tag) {
        if (c < 'A' || c > 'Z')
            return NoTagKey;
        key = key * TagLetters + (c - 'A');
    }
    return key;
}

// The key of Tag in upper case, worked out in one pass over the tag.
inline int UpperTagKey(std::string_view Tag) {
    if (Tag.size() != 3)
        return NoTagKey;
    int key = 0;
    for (char c : Tag) {
        // Setting the 0x20 bit turns exactly the capital letters into small ones.
        const unsigned letter = static_cast<unsigned char>(c | 0x20) - unsigned{'a'};
        if (letter >= TagLetters)
            return NoTagKey;
        key = key * TagLetters + static_cast<int>(letter);
    }
    return key;
}

// From tag keys to the first value added under each: open addressing over a power of two of
// slots, at least twice as many as values, so that a look-up probes a slot or two.
template <class T> class TTagKeyIndex {
public:
    // Empties the index and sizes it for Count values.
    void Reset(std::size_t Count, std::size_t MinSlots = 16) {
        std::size_t size = MinSlots;
        while (size < 2 * Count)
            size *= 2;
        FSlots.assign(size, {NoTagKey, T{}});
    }
    void Clear() { FSlots.clear(); }
    // True before the first Reset and after Clear.
    bool Empty() const { return FSlots.empty(); }

    // Adds Value under Key (not NoTagKey) unless the key has a value already.
    void AddFirst(int Key, T Value) {
        for (std::size_t slot = firstSlot(Key);; slot = nextSlot(slot)) {
            if (FSlots[slot].Key == Key)
                return;
            if (FSlots[slot].Key == NoTagKey) {
                FSlots[slot] = {Key, Value};
                return;
            }
        }
    }

    // The value added under Key, or Missing; the index must not be Empty.
    T Find(int Key, T Missing) const {
        for (std::size_t slot = firstSlot(Key);; slot = nextSlot(slot)) {
            if (FSlots[slot].Key == Key)
                return FSlots[slot].Value;
            if (FSlots[slot].Key == NoTagKey)
                return Missing;
        }
    }

private:
    std::size_t mask() const { return FSlots.size() - 1; }
    std::size_t firstSlot(int Key) const {
        return (static_cast<std::uint32_t>(Key) * 2654435761u >> 8) & mask();
    }
    std::size_t nextSlot(std::size_t Slot) const { return (Slot + 1) & mask(); }

    struct Slot {
        int Key;
        T Value;
    };
    std::vector<Slot> FSlots;
};
