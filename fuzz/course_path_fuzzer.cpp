// Course-path evaluation: the lines of a course display, joined, become one-way warps. A course
// that must not be stored changes nothing; otherwise only unexplored sectors gain warps, in free
// slots after the ones they had; and a course evaluated again adds nothing more.
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_scanning.h"
#include "fuzz_support.h"
#include "support/universe_fixture.h"
#include "universe/database_file.h"

namespace {

// Explored and unexplored sectors, some with every slot taken, among the low numbers that a
// course most often names.
void Furnish(nvq::test::Universe& u) {
  u.Warps(1, {2, 3});
  u.Warps(2, {3, 4, 5, 6, 7, 8}, false);
  u.Warps(3, {1}, false);
  u.Warps(4, {5, 6, 7, 8, 9, 10});
  u.Warps(12, {13}, false);
}

std::vector<nvq::SectorRecord> Sectors(nvq::test::Universe& u) {
  std::vector<nvq::SectorRecord> sectors;
  for (long n = 1; n <= u->SectorCount(); ++n) sectors.push_back(u.Sector(n));
  return sectors;
}

// b is a in the same state, or a's warp list with more warps in slots that were free.
bool GainedWarpsOnly(const nvq::SectorRecord& a, const nvq::SectorRecord& b) {
  if (a.HasPort != b.HasPort || a.Explored != b.Explored) return false;
  bool changed = false;
  for (int i = 0; i < nvq::kWarpSlots; ++i) {
    if (a.Warps[i] == b.Warps[i]) continue;
    if (a.Warps[i] != 0 || b.Warps[i] == 0) return false;
    changed = true;
  }
  return !changed || a.Explored == 0;
}

bool IsCourseText(std::string_view text) {
  return text.find_first_not_of("0123456789 ()>") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nvq::fuzz::Require;
  // Each line of the input is one screen line of the display.
  const std::string_view input = nvq::fuzz::Text(data, size);
  nvq::CourseText course;
  for (std::size_t from = 0; from <= input.size();) {
    const std::size_t lineEnd = std::min(input.find('\n', from), input.size());
    course.Append(input.substr(from, lineEnd - from));
    from = lineEnd + 1;
  }

  nvq::test::Universe u(1000, 1000);
  Furnish(u);
  const std::vector<nvq::SectorRecord> before = Sectors(u);
  const std::string beforeBytes = nvq::EncodeDatabase(u.store());

  nvq::EvaluateCoursePath(course, u.store());
  const std::string onceBytes = nvq::EncodeDatabase(u.store());
  if (course.Overflow || !IsCourseText(course.View())) {
    Require(onceBytes == beforeBytes, "a course that cannot be stored changes nothing");
    return 0;
  }
  const std::vector<nvq::SectorRecord> after = Sectors(u);
  for (std::size_t i = 0; i < before.size(); ++i) {
    Require(GainedWarpsOnly(before[i], after[i]),
            "a course only adds warps to unexplored sectors, in their free slots");
  }
  nvq::EvaluateCoursePath(course, u.store());
  Require(nvq::EncodeDatabase(u.store()) == onceBytes, "a course evaluated again adds nothing");
  return 0;
}
