#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with the given bytes so that the old file stays whole until the new
// one is complete: the bytes go to a new file in the same folder (".NAME.tmp" beside NAME), which
// is flushed to disk and then renamed over the old one. The temporary file is locked while it is
// written: a second save of the same file waits for the first, and one left by a save that was
// killed is removed by the next save. It is readable by its owner alone until it is complete, as
// it holds a client's data; then it gets the old file's permission bits (a new file the usual
// ones, umask applied). This is the save of a file the user keeps, such as a form: a symbolic link
// at path is followed as editors do, but only to a regular file. Anything else at the name (a
// folder, device, FIFO or socket, a link to one or to nothing) is refused, and so is a file the
// user made read-only (no write permission for its owner). Raises EInOutError naming the file and
// the reason when any step fails; the temporary file is removed then and the old file is left as
// it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// What a generated file is, to recognise one of its own kind at the name it is written to.
struct GeneratedKind {
    std::string_view Name;      // "an ELS tag file", for the refusal
    std::string_view Signature; // the bytes every such file begins with; empty takes any file
};

// Writes a file this system generates from a form (an ELS file, a PDF, an exported image) as
// WriteFileAtomically does, except at its own name: a symbolic link there is never followed but
// replaced by the new file, so a link planted in a shared folder cannot lead the write to another
// file. A folder, device, FIFO or socket at the name is refused, and so is a read-only file or a
// non-empty file that does not begin with kind's signature (it is some other file, not an older
// copy of this one).
void WriteGeneratedFile(const std::string& path, std::string_view bytes, GeneratedKind kind = {});

// Removes the temporary file a killed save of path left (".NAME.tmp" beside the file a link at
// path leads to), unless a save of it is in progress. Opening a form calls it, so client data a
// killed save left does not wait for the next save. Never fails: what cannot be removed stays.
void RemoveLeftoverTemporary(const std::string& path);
