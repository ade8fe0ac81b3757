/*
 * Hands the arguments after the program name to RunGamesim and returns its result as the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "gamesim/gamesim_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return nvq::RunGamesim(arguments, std::cout, std::cerr, nvq::RealFileSystem(), nvq::RealClock());
}
