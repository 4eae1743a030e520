#pragma once

#include <string>
#include <string_view>

// Replaces the file at path with the given bytes so that the old file stays whole until the new
// one is complete: the bytes go to a new file in the same folder (".NAME.tmp" beside NAME), which
// is flushed to disk and then renamed over the old one. The temporary file is locked while it is
// written: a second save of the same file waits for the first, and one left by a save that was
// killed is removed by the next save. A symbolic link is followed, so the file it names is
// replaced. An existing file's permission bits are kept; a new file gets the usual ones (umask
// applied). Raises EInOutError naming the file and the reason when any step fails; the temporary
// file is removed then and the old file is left as it was.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
