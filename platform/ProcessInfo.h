#pragma once

#include <string>

// The full path of the executable of the running process; empty when it cannot be told.
std::string CurrentExecutablePath();

// The file name of a path, without its folder.
std::string FileNameOf(const std::string& Path);
