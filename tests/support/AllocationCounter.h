#pragma once

#include <cstddef>

// Bytes requested from operator new so far by the whole test program. Linking
// AllocationCounter.cpp into a test replaces the global operator new to count them, so a test
// can say how much memory an operation takes.
std::size_t BytesAllocated();
