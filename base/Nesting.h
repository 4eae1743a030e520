#pragma once

// Counts, in Depth, how deeply an activity is nested while the object lives: code that must tell
// its own doings (the program setting a text, a selection, a state) from the user's asks whether
// Depth is above zero.
class TNesting {
public:
    explicit TNesting(int& Depth) : FDepth(Depth) { ++FDepth; }
    ~TNesting() { --FDepth; }
    TNesting(const TNesting&) = delete;
    TNesting& operator=(const TNesting&) = delete;

private:
    int& FDepth;
};
