// Keeps a second copy of the game off a data folder that one copy is playing from. Two copies on one
// store would each read a counter, change it and write it back, and one copy's change would be lost; so
// the folder is locked for the whole run (an advisory lock on the folder itself, which the system drops
// when the process ends, however it ends) and a second copy is refused with a message.
#pragma once

#include <string>

namespace desktop {

class DataFolderLock {
public:
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when another process (or another lock in this one) holds the folder.
    bool inUse() const { return inUse_; }
    // The message for a refused copy, naming the folder and what to do.
    std::string Refusal() const;

private:
    std::string folder_;
    int fd_ = -1;
    bool inUse_ = false;
};

}  // namespace desktop
