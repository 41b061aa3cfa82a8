/*
 * Hands the arguments and standard streams to RunCli and exits with its result.
 */
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) { return cw::RunCli(argc, argv, std::cout, std::cerr); }
