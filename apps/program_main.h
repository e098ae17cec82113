#pragma once
// A program's run: settings, the company window and its event loop, with
// the program's edition. Each program's main() is this call.

namespace velto::editions {
class Edition;
}

namespace velto::app {

int RunProgram(int argc, char** argv, const editions::Edition& edition);

} // namespace velto::app
