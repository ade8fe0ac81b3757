#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/nvq_program.h"

int main(int argc, char** argv) {
  // The terminal is restored as the stack unwinds, so the message reaches a normal screen.
  try {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return nvq::RunNvq(arguments);
  } catch (const std::bad_alloc&) {
    std::cerr << "nvq: out of memory" << std::endl;
    return 1;
  }
}
