#pragma once
// Entry point of the program's windows: builds the main window and runs the event loop.
namespace shell {
int runProgram(int argc, char **argv);
}
