// The one layout of the listing's name lists: wrapping, the continuation
// blanks, the trailer, and names longer than a line.
#include "src/listing/name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talint {
namespace {

TEST(NameListTest, WrapsOnceTheWidthExceeds55) {
  const std::string long_name(130, 'b');
  struct Case {
    ListLayout layout;
    std::vector<std::string_view> names;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {{"    X :", 4}, {}, "    X :\n"},
      {{"    F :", 4, " <<<main>>>"}, {"f"}, "    F : f <<<main>>>\n"},
      // Six names of nine make a width of 60: the seventh goes on a new line.
      {{"  H :", 3},
       {"name00001", "name00002", "name00003", "name00004", "name00005", "name00006", "name00007",
        "name00008"},
       "  H : name00001 name00002 name00003 name00004 name00005 name00006\n"
       "    name00007 name00008\n"},
      {{"    X :", 4},
       {"alpha", long_name, "gamma", long_name},
       "    X : alpha " + long_name + "\n     gamma " + long_name + "\n"},
  };
  for (const Case& c : cases) {
    std::string text;
    TextSink sink = sink_to_memory(text);
    write_name_list(sink, c.layout, c.names);
    EXPECT_EQ(text, c.expected);
  }
}

}  // namespace
}  // namespace talint
