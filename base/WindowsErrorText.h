#pragma once

#include <string>

// The system's text for a Windows error code (GetLastError), without its line break; the code
// itself when the system has no text for it.
std::string WindowsErrorText(unsigned long Code);
