// Opening the files of the data folder without ever waiting on them. A FIFO under a file's name would
// hold the game at start until something wrote to it or read from it, and a device could be anything:
// every file is opened non-blocking, used only when it is a regular file, and otherwise refused with
// a reason for the message.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace desktop {

// A descriptor of path opened with flags (O_CLOEXEC and O_NOCTTY added), in blocking mode again once it
// is known to be a regular file; -1 with why set otherwise ("is a FIFO, not a regular file", ...).
int OpenRegularFile(const std::string& path, int flags, std::string& why, mode_t mode = 0644);

// The same as a stdio stream in the given fopen mode ("r", "a", "w"); nullptr with why set.
std::FILE* OpenRegularStream(const std::string& path, const char* mode, std::string& why);

// What stands at path when it is not a regular file ("a FIFO", "a folder", ...).
const char* FileKindName(mode_t mode);

}  // namespace desktop
