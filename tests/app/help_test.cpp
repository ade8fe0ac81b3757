// F1 shows the help of where the user is.
#include <gtest/gtest.h>

#include "support/app_fixture.h"

namespace nvq {
namespace {

using test::AppFixture;

TEST(Help, F1ShowsTheHelpOfWhereTheUserIs) {
  struct Case {
    std::vector<std::string> keys;  // to get there
    std::string help;               // a line of the help shown
    std::string still;              // on the screen again once the help is closed
  };
  const std::vector<Case> cases = {
      {{}, "F10, Alt+letter  open the menus", "Alt-X Exit"},
      {{"F10"}, "Up, Down  the next item; Enter or the item's hot letter  choose it", "Heap"},
      {{"Alt+I", "s"}, "Grey rows: unexplored sectors", " List of sectors "},
      {{"Alt+I", "p"},
       "Negative amounts: the port buys; positive amounts: it sells",
       " List of known ports "},
      {{"Alt+I", "a"}, "(n) name  the area", " List of known areas "},
      {{"Alt+D"}, "(1234)  a warp to an unexplored sector", " Display sector "},
      {{"F5"}, "Enter, a mouse click  centre the map on that sector", ""},
      {{"Alt+P", "e"}, "Tab, Shift+Tab  the next or the previous field", " Setup "},
      {{"Alt+O", "u"}, "Pause  stop reading and stepping the job", " Online Activity "},
  };
  for (const Case& c : cases) {
    AppFixture f;
    f.store.StartSector = 1;
    for (const std::string& key : c.keys) f.term.Keys({key});
    f.term.Key(ui::FunctionKey(1));
    f.term.Then([&] {
      EXPECT_TRUE(f.term.Contains(" Help ")) << c.help << f.Screen();
      EXPECT_TRUE(f.term.Contains(c.help)) << c.help << f.Screen();
    });
    f.term.Key(ui::FunctionKey(1));  // no help of the help
    f.term.Key(ui::kKeyEsc);
    f.term.Then([&] {
      EXPECT_FALSE(f.term.Contains(" Help ")) << c.help << f.Screen();
      if (!c.still.empty()) {
        EXPECT_TRUE(f.term.Contains(c.still)) << c.help << f.Screen();
      }
    });
    f.Start();
    f.Run();
  }
}

}  // namespace
}  // namespace nvq
