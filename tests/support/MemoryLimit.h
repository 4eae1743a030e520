#pragma once

// Whether a test may run a program under an address-space limit (setrlimit RLIMIT_AS). The
// address sanitizer reserves terabytes of address space at start-up, so under it no limit can be
// set and such tests run without one or are skipped.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryCanBeLimited = false;
#else
constexpr bool MemoryCanBeLimited = true;
#endif
