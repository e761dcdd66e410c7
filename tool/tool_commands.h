#pragma once
// kivora-tool: the command-line companion for organisers who prepare data in
// scripts or check a session file before it goes to the tournament software.
#include <QStringList>
#include <string>

namespace kivora::tool {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitHardViolations = 1; // check: some pool has a hard violation
inline constexpr int kExitInputRejected = 2;  // an input could not be read, loaded or imported
inline constexpr int kExitWriteFailed = 3;    // the output file could not be written
inline constexpr int kExitUsage = 64;         // bad command line

// What a command prints; `out` is JSON (or the usage text), `err` a diagnostic.
struct Outcome {
    int exitCode = kExitOk;
    std::string out;
    std::string err;
};

std::string usageText();

// Runs one command line (without the program name).
Outcome run(const QStringList& args);

} // namespace kivora::tool
