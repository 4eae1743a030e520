#pragma once

#include <string>

// Tells the user an error message when no program-specific way is at hand, and returns when it
// was read: a modal error box with one OK button on Windows; standard error elsewhere, where a
// library has no window of its own to show it in.
void ShowSystemMessage(const std::string& Text, const std::string& Caption);
