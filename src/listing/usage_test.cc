// The lists of globals used and never used, whatever the room of their flags.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "src/listing/listing.h"

namespace talint {
namespace {

// A run whose globals are a to e, its output and listing in memory.
struct FiveGlobals {
  std::string out_text, listing_text;
  TextSink out = sink_to_memory(out_text), listing = sink_to_memory(listing_text);
  SymbolTables t;
  NamePool names;
  Diagnostics diagnostics{"t.src", &out, 0};
  FiveGlobals() {
    for (const char* name : {"a", "b", "c", "d", "e"})
      append(t.global_list, intern_name(names, name));
  }
};

// Five globals a to e; `used` are the positions used in a function that has
// ended, `room` the flags' table, which may end before the list does.
TEST(UsageTest, GlobalsNeverUsedAreFoundWhereverTheirFlagsEnd) {
  struct Case {
    std::vector<int32_t> used;
    std::size_t room;
    std::string unused_line;  // empty when every global is used
  };
  const std::vector<Case> cases = {
      {{}, 0, "### UNUSED GLOBAL : a b c d e\n"},
      {{0}, 2, "### UNUSED GLOBAL : b c d e\n"},
      {{0, 3}, 4, "### UNUSED GLOBAL : b c e\n"},
      {{1, 4}, 5, "### UNUSED GLOBAL : a c d\n"},
      {{0, 1, 2, 3, 4}, 64, ""},
  };
  for (const Case& c : cases) {
    FiveGlobals run;
    if (c.room > 0) make_room(run.t.global_used, c.room);
    for (int32_t p : c.used) set_flag(run.t.global_used, p);
    reset(run.t.global_used);
    Listing l{run.listing, run.t, run.names, run.diagnostics};
    write_totals(l, 9);
    EXPECT_EQ(run.listing_text,
              "\n==================== total definitions =======================\n"
              "    GLOBAL : a b c d e\n"
              "    LIBRARY :\n" +
                  c.unused_line)
        << c.unused_line;
    EXPECT_EQ(run.diagnostics.error_count, static_cast<int>(5 - c.used.size()));
  }
}

// A function's list of the globals it used, all of them or some, with a
// flags' table that may end before the list does.
TEST(UsageTest, GlobalsUsedHereAreListedInOrder) {
  struct Case {
    std::vector<int32_t> used;
    std::size_t room;
    std::string listing;
  };
  const std::vector<Case> cases = {
      {{0, 1, 2, 3, 4}, 5, "    GLOBAL : a b c d e\n\n"},
      {{0, 1}, 2, "    GLOBAL : a b\n\n"},
      {{0, 2, 4}, 5, "    GLOBAL : a c e\n\n"},
      {{4}, 5, "    GLOBAL : e\n\n"},
      {{}, 0, "\n"},
  };
  for (const Case& c : cases) {
    FiveGlobals run;
    if (c.room > 0) make_room(run.t.global_used, c.room);
    for (int32_t p : c.used) set_flag(run.t.global_used, p);
    Listing l{run.listing, run.t, run.names, run.diagnostics};
    end_function(l, 9);
    EXPECT_EQ(run.listing_text, c.listing);
  }
}

// Once the global section has written its list, the lists that name every
// global repeat its text; a list of some globals, or a list of globals
// changed since, is written name by name.
TEST(UsageTest, ListsOfEveryGlobalRepeatTheGlobalSectionsText) {
  FiveGlobals run;
  Listing l{run.listing, run.t, run.names, run.diagnostics};
  end_global_section(l);
  EXPECT_NE(run.listing_text.find("    GLOBAL : a b c d e\n\n"), std::string::npos);
  const std::vector<std::pair<std::vector<int32_t>, std::string>> functions = {
      {{4, 0, 1, 3, 2}, "    GLOBAL : a b c d e\n\n"},
      {{0, 2}, "    GLOBAL : a c\n\n"},
      {{0, 1, 2, 3}, "    GLOBAL : a b c d\n\n"},
  };
  for (const auto& [used, listing] : functions) {
    run.listing_text.clear();
    make_room(run.t.global_used, 5);
    for (int32_t p : used) set_flag(run.t.global_used, p);
    end_function(l, 9);
    EXPECT_EQ(run.listing_text, listing);
  }
  append(run.t.global_list, intern_name(run.names, "f"));
  run.listing_text.clear();
  write_totals(l, 9);
  EXPECT_EQ(run.listing_text.substr(0, 89),
            "\n==================== total definitions =======================\n"
            "    GLOBAL : a b c d e f\n");
}

}  // namespace
}  // namespace talint
