#pragma once
// kivora-tool print: the weigh-in list and the pool sheets of a session file as PDF.
#include "tool/tool_commands.h"

namespace kivora::tool {

// Runs "print KIND SESSION.json --out FILE.pdf …" (the arguments after "print").
// Needs a QGuiApplication (fonts); main() makes one for this command.
Outcome runPrint(const QStringList& args);

// The usage lines of the print command.
std::string printUsageText();

} // namespace kivora::tool
