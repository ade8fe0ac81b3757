#include <string>
#include <vector>

#include "app/nvq_program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return nvq::RunNvq(arguments);
}
