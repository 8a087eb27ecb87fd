// Every tests/cases/NAME.src and examples/NAME.src is checked against the
// standard output (after the banner) in NAME.out and the listing in NAME.lst.
// A case is named by its file name; an example by its path from the top of
// the tree, as a reader there types it (`talint examples/demo.src`), so that
// its expected files are exactly what that command prints and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/check_in_memory.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::read_file;

std::vector<std::string> golden_sources() {
  std::vector<std::string> sources;
  for (const char* folder : {"tests/cases", "examples"}) {
    fs::path dir = fs::path(TALINT_SOURCE_DIR) / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".src") {
        sources.push_back(fs::relative(entry.path(), TALINT_SOURCE_DIR).string());
      }
    }
  }
  std::sort(sources.begin(), sources.end());
  return sources;
}

class GoldenTest : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, OutputAndListingMatch) {
  fs::path source = fs::path(TALINT_SOURCE_DIR) / GetParam();
  std::FILE* file = std::fopen(source.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  const bool example = GetParam().rfind("examples/", 0) == 0;
  const std::string name = example ? GetParam() : source.filename().string();
  const talint_test::Checked whole =
      talint_test::check_in_memory({.source_name = name, .file = file, .text = {}});
  std::fclose(file);

  // Read in pieces of a few bytes, every token also meets a buffer edge.
  const std::string text = read_file(source);
  for (std::size_t chunk : {1, 2, 3, 7}) {
    const talint_test::Checked small =
        talint_test::check_in_memory({.source_name = name, .text = text, .read_chunk = chunk});
    EXPECT_EQ(small.out, whole.out) << GetParam() << " read " << chunk << " bytes at a time";
    EXPECT_EQ(small.listing, whole.listing)
        << GetParam() << " read " << chunk << " bytes at a time";
  }

  fs::path expected = source;
  EXPECT_EQ(whole.out, read_file(expected.replace_extension(".out"))) << GetParam();
  EXPECT_EQ(whole.listing, read_file(expected.replace_extension(".lst"))) << GetParam();
}

std::string case_name(const testing::TestParamInfo<std::string>& param) {
  std::string name = fs::path(param.param).stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return (param.param.rfind("examples", 0) == 0 ? "example_" : "") + name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, testing::ValuesIn(golden_sources()), case_name);

}  // namespace
