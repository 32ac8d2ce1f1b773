// Keeps a second copy of the game off a data folder that one copy is playing from. Two copies on one
// store would each read a counter, change it and write it back, and one copy's change would be lost; so
// the folder is locked for the whole run and a second copy is refused with a message. The lock is an
// advisory lock on the file pawlinko.lock in the folder (the system drops it when the process ends,
// however it ends); a folder this user may write in but not list still takes it. Copies of the game
// from before the lock file locked the folder itself, so that lock is taken too where it can be.
// When neither lock can be had (a folder this user may not list that takes no new file, or holds
// something other than a file where the lock file belongs), nobody can be kept off: the run must not
// save. problem() says why the lock file could not serve, whether or not the folder's lock stood in.
#pragma once

#include <string>

namespace desktop {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "pawlinko.lock";

    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when another process (or another lock in this one) holds the folder.
    bool inUse() const { return inUse_; }
    // True when this run holds the folder and may save in it.
    bool held() const { return held_; }
    // Why the lock file could not be locked, when it could not; empty when it was.
    const std::string& problem() const { return problem_; }
    // The message for a refused copy, naming the folder and what to do.
    std::string Refusal() const;

private:
    std::string folder_;
    int fileFd_ = -1;
    int folderFd_ = -1;
    bool inUse_ = false;
    bool held_ = false;
    std::string problem_;
};

}  // namespace desktop
