/*
 * Passes the command line to the shell and returns its result.
 */
#include "shell/Shell.h"

int main(int argc, char **argv)
{
    return shell::runProgram(argc, argv);
}
