#pragma once

#include <cstdint>
#include <string>

// What a form file was when the workstation read it: whether it was there, its size, its time of
// last change and a hash of its bytes. Another program's save between the workstation's load and
// its save changes at least one of them (the hash catches a save of the same size within the
// same tick of the clock).
class TFileFingerprint {
public:
    // The file at Path as it is now. A file that cannot be read has a fingerprint of its own, so
    // a file that becomes unreadable counts as changed.
    static TFileFingerprint Of(const std::string& Path);

    bool operator==(const TFileFingerprint& Other) const = default;

private:
    bool FExists = false;
    bool FReadable = false;
    std::uint64_t FSize = 0;
    std::int64_t FModifiedNs = 0;
    std::uint64_t FHash = 0;
};
