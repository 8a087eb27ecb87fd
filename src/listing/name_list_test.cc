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
  const std::string a16 = "abcdefghijklmnop", b20 = "ABCDEFGHIJKLMNOPQRST",
                    c31 = "c123456789012345678901234567890", d32 = "D" + c31, e33 = "e" + d32;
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
      // Names of 16 to 33 bytes, each whole.
      {{"  H :", 3},
       {a16, b20, c31, d32, e33},
       "  H : " + a16 + " " + b20 + " " + c31 + "\n    " + d32 + " " + e33 + "\n"},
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

// Lists written one after another through one writer, with text between
// them, read as each list written alone: a list starts its width and blanks
// afresh, whatever the one before left.
TEST(NameListTest, ListsThroughOneWriterReadAsEachAlone) {
  const std::vector<std::string_view> wide = {"name00001", "name00002", "name00003", "name00004",
                                              "name00005", "name00006", "name00007"};
  const std::string long_name(130, 'b');
  const std::string long_text = std::string(40, '=') + "\n";
  struct Piece {
    ListLayout layout;
    std::vector<std::string_view> names;
    std::string_view between;  // put after the list
  };
  const std::vector<Piece> pieces = {
      {{"  H :", 3}, wide, "\n"},
      {{"    F :", 20, " <<<main>>>"}, wide, long_text},
      {{"    X :", 4}, {"alpha", long_name}, ""},
      {{"    Y :", 4}, {}, "\n"},
  };
  std::string together, alone;
  TextSink together_sink = sink_to_memory(together), alone_sink = sink_to_memory(alone);
  NameListWriter w(together_sink);
  for (const Piece& p : pieces) {
    add_name_list(w, p.layout, p.names);
    put_text(w, p.between);
    write_name_list(alone_sink, p.layout, p.names);
    sink_write(alone_sink, p.between);
  }
  flush_names(w);
  EXPECT_EQ(together, alone);
}

// A list of many lines goes to the sink in pieces; the lines come out whole.
TEST(NameListTest, ListsLongerThanTheBufferKeepTheirLines) {
  std::vector<std::string> names;
  for (int i = 1; i <= 1200; ++i)
    names.push_back("name" + std::string(5 - std::to_string(i).size(), '0') + std::to_string(i));
  std::string expected = "  H :";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0 && i % 6 == 0) expected += "\n   ";
    expected += " " + names[i];
  }
  expected += "\n";
  std::string text;
  TextSink sink = sink_to_memory(text);
  write_name_list(sink, {"  H :", 3}, std::vector<std::string_view>(names.begin(), names.end()));
  EXPECT_EQ(text, expected);
}

// Names from the pool, short ones copied from their entries, read as the same
// names given as text, whatever their length and wherever the buffer fills.
TEST(NameListTest, PoolNamesReadAsTheirText) {
  NamePool pool;
  std::vector<int32_t> indices;
  std::vector<std::string> texts;
  for (int i = 0; i < 900; ++i) {
    const std::size_t size = std::vector<std::size_t>{1, 15, 16, 17, 30, 40, 128, 129, 300}[i % 9];
    std::string name(size, static_cast<char>('a' + i % 26));
    name += std::to_string(i);
    texts.push_back(name);
    indices.push_back(intern_name(pool, name));
  }
  const ListLayout layout{"    X :", 4, " <<<main>>>"};
  std::string from_pool, from_text;
  TextSink pool_sink = sink_to_memory(from_pool), text_sink = sink_to_memory(from_text);
  NameListWriter w(pool_sink);
  begin_names(w, layout);
  add_pool_names(w, pool, indices);
  end_names(w);
  flush_names(w);
  write_name_list(text_sink, layout, std::vector<std::string_view>(texts.begin(), texts.end()));
  EXPECT_EQ(from_pool, from_text);
  EXPECT_GT(from_pool.size(), 3 * NameListWriter::kFlushAt);
}

}  // namespace
}  // namespace talint
