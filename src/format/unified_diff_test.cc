#include "src/format/unified_diff.h"

#include <gtest/gtest.h>

#include <string>

namespace talint {
namespace {

std::string diff(std::string_view before, std::string_view after) {
  std::string text;
  TextSink out = sink_to_memory(text);
  write_unified_diff("p.src", before, after, out);
  return text;
}

TEST(UnifiedDiff, HunksCarryThreeLinesOfContextAndMergeWhenClose) {
  struct Case {
    const char* before;
    const char* after;
    const char* diff;
  };
  const Case cases[] = {
      {"a\nb\n", "a\nb\n", ""},
      // One changed line in the middle of eight.
      {"1\n2\n3\n4\n5\n6\n7\n8\n", "1\n2\n3\n4x\n5\n6\n7\n8\n",
       "--- p.src\n+++ p.src\n@@ -1,7 +1,7 @@\n 1\n 2\n 3\n-4\n+4x\n 5\n 6\n 7\n"},
      // Changes seven lines apart are two hunks; six apart would share one.
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1x\n2\n3\n4\n5\n6\n7\n8\n9x\n",
       "--- p.src\n+++ p.src\n@@ -1,4 +1,4 @@\n-1\n+1x\n 2\n 3\n 4\n"
       "@@ -6,4 +6,4 @@\n 6\n 7\n 8\n-9\n+9x\n"},
      {"1\n2\n3\n4\n5\n6\n7\n8\n", "1x\n2\n3\n4\n5\n6\n7\n8x\n",
       "--- p.src\n+++ p.src\n@@ -1,8 +1,8 @@\n-1\n+1x\n 2\n 3\n 4\n 5\n 6\n 7\n-8\n+8x\n"},
      // An inserted line, and a count of one left out; an empty side names
      // the line before it.
      {"a\n", "p\na\n", "--- p.src\n+++ p.src\n@@ -1 +1,2 @@\n+p\n a\n"},
      {"", "x\n", "--- p.src\n+++ p.src\n@@ -0,0 +1 @@\n+x\n"},
      // A last line without a line end says so.
      {"a\nb", "a\nb;",
       "--- p.src\n+++ p.src\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n"
       "+b;\n\\ No newline at end of file\n"},
      {"a\r\n", "a;\r\n", "--- p.src\n+++ p.src\n@@ -1 +1 @@\n-a\r\n+a;\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(diff(c.before, c.after), c.diff) << c.before;
}

}  // namespace
}  // namespace talint
