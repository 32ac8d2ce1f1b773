// A file the command line names for the program's output (--screenshot, --trace): it is first written to
// a fresh file of its own beside the target, made with O_EXCL so nothing else stands under that name,
// which is then renamed over the target. Only a regular file (or nothing) is ever replaced: a link, a
// folder, a device or a FIFO under that name is refused before the run starts, and again before each
// rename, so the program never writes through a link or over a device.
#pragma once

#include <string>

namespace app {

class ReplacedFile {
public:
    // option names the file in messages ("--screenshot").
    ReplacedFile(std::string option, std::string target) : option_(std::move(option)), target_(std::move(target)) {}
    ~ReplacedFile();  // removes the temporary file when it was not placed
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Checks the target and makes the temporary file; the reason when the file cannot go there.
    std::string Prepare();
    // The temporary file, for a writer that opens it by name.
    const std::string& temporary() const { return temporary_; }
    // Writes bytes to the temporary file through the descriptor Prepare made; false on any failure.
    bool Write(const std::string& bytes);
    // Renames the written file over the target; the reason when it cannot.
    std::string Place();

    // Why target may not be replaced, or "" when it may (a regular file, or nothing yet).
    static std::string TargetProblem(const std::string& option, const std::string& target);

private:
    void CloseDescriptor();

    std::string option_;
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace app
