/*
 * Hands the arguments after the program name to RunCli and turns running out of memory into a
 * message and exit code 1.
 */
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return nvq::RunCli(arguments, std::cout, std::cerr, nvq::RealFileSystem());
  } catch (const std::bad_alloc&) {
    std::cerr << "nvq-cli: out of memory" << std::endl;
    return 1;
  }
}
