#include "src/ground/text_sink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace talint {
namespace {

std::string read_all(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, n);
  return text;
}

// Texts that end just before, at and past the buffer's end, and texts as
// large as the buffer or larger, reach the stream whole and in order.
TEST(TextSinkTest, TextsOfEverySizeReachTheStreamInOrder) {
  constexpr std::size_t kAt = TextSink::kFlushAt;
  const std::vector<std::vector<std::size_t>> cases = {
      {0, 1, 0, 5},
      {kAt - 1, 1, 1},
      {kAt - 1, 0, 2},
      {kAt},
      {3, kAt, 4},
      {kAt + 1, kAt - 2, 1, 1, 1},
      {100, 2 * kAt + 7, 0, kAt - 100},
  };
  for (const auto& sizes : cases) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    TextSink sink = sink_to_file(file);
    std::string expected;
    char fill = 'a';
    for (std::size_t size : sizes) {
      const std::string text(size, fill);
      fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
      expected += text;
      sink_write(sink, text);
      EXPECT_LT(sink_pending_size(sink), kAt);
    }
    sink_put(sink, '\n');
    expected += '\n';
    EXPECT_TRUE(sink_finish(sink));
    EXPECT_EQ(sink_pending_size(sink), 0u);
    EXPECT_EQ(read_all(file), expected) << sizes.size() << " texts";
    std::fclose(file);
  }
}

// A stream that takes nothing: the first failure is kept, small texts or large.
TEST(TextSinkTest, AFailedWriteIsRemembered) {
  for (std::size_t size : {std::size_t{10}, TextSink::kFlushAt + 10}) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    TextSink sink = sink_to_file(full);
    sink_write(sink, std::string(size, 'x'));
    sink_write(sink, "more");
    EXPECT_FALSE(sink_finish(sink)) << size;
    EXPECT_EQ(sink.write_error, ENOSPC) << size;
    std::fclose(full);
  }
}

}  // namespace
}  // namespace talint
