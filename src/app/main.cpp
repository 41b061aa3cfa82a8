/*
 * Hands the arguments and the standard streams to RunCli, whose result becomes the exit code.
 */
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) { return cw::RunCli(argc, argv, std::cout, std::cerr); }
