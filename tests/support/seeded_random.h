#pragma once

#include "base/seeded_random.h"

namespace nvq::test {

using nvq::SeededRandom;

}  // namespace nvq::test
