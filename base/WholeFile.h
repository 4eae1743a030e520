#pragma once

#include <cstddef>
#include <string>

// Reading a file whole, as the form store does: a form file is a few kilobytes.

// The whole content of the regular file at path. What cannot be a form file is refused before its
// content is read: anything but a regular file, before it is even opened (a FIFO or a device would
// be waited on or read for ever, and opening some devices does something), and a file larger than
// maxSize bytes. Raises EInOutError "Cannot read file "PATH": REASON".
std::string ReadWholeFile(const std::string& path, std::size_t maxSize);

// True unless the file surely does not exist: a name that cannot be looked up for another reason
// counts as existing, so that reading it reports that reason.
bool FileExists(const std::string& path);
