// Where --screenshot writes its picture: first into a fresh file of its own beside the target, which is
// then renamed over the target. Only a regular file (or nothing) is ever replaced: a link, a folder, a
// device or a FIFO under that name is refused before the run starts, and again before the rename.
#pragma once

#include <string>

namespace app {

class ScreenshotFile {
public:
    explicit ScreenshotFile(std::string target) : target_(std::move(target)) {}
    ~ScreenshotFile();  // removes the temporary file when the picture was not placed
    ScreenshotFile(const ScreenshotFile&) = delete;
    ScreenshotFile& operator=(const ScreenshotFile&) = delete;

    // Checks the target and makes the temporary file; the reason when the picture cannot go there.
    std::string Prepare();
    // The file the frame is to be written to.
    const std::string& temporary() const { return temporary_; }
    // Renames the written picture over the target; the reason when it cannot.
    std::string Place();

    // Why target may not be replaced, or "" when it may (a regular file, or nothing yet).
    static std::string TargetProblem(const std::string& target);

private:
    std::string target_;
    std::string temporary_;
};

}  // namespace app
