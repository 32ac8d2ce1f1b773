// Runs a command line or the game's executable (PAWLINKO_BINARY, defined for the test folders that run
// it) and collects what it prints, so every test that starts a program does it the same way.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace testing_support {

struct ProgramRun {
    std::string output;  // what the command wrote to its standard output (and standard error, for RunBinary)
    int exitCode = -1;   // -1 when the program could not start or did not end normally
    int status = -1;     // the wait status as the shell's end reports it (WIFEXITED, WIFSIGNALED, ...)
};

// Runs command through the shell as it stands (redirections included).
inline ProgramRun RunCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    run.status = pclose(pipe);
    if (run.status != -1 && WIFEXITED(run.status)) run.exitCode = WEXITSTATUS(run.status);
    return run;
}

#ifdef PAWLINKO_BINARY
// Runs the game with args (shell words, quoted by the caller where needed), standard error included.
inline ProgramRun RunBinary(const std::string& args) {
    return RunCommand(std::string(PAWLINKO_BINARY) + " " + args + " 2>&1");
}
#endif

}  // namespace testing_support
