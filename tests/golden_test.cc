// Every tests/cases/NAME.src and examples/NAME.src is checked against the
// standard output (after the banner) in NAME.out and the listing in NAME.lst.
// A case is named by its file name; an example by its path from the top of
// the tree, as a reader there types it (`talint examples/demo.src`), so that
// its expected files are exactly what that command prints and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "src/driver/check.h"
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
  std::string out_text, listing_text;
  talint::TextSink out = talint::sink_to_memory(out_text);
  talint::TextSink listing = talint::sink_to_memory(listing_text);
  const bool example = GetParam().rfind("examples/", 0) == 0;
  const std::string name = example ? GetParam() : source.filename().string();
  talint::check_source({name, file, {}}, out, listing);
  std::fclose(file);

  // Read in pieces of a few bytes, every token also meets a buffer edge.
  for (std::size_t chunk : {1, 2, 3, 7}) {
    std::string small_out, small_listing;
    talint::TextSink out2 = talint::sink_to_memory(small_out);
    talint::TextSink listing2 = talint::sink_to_memory(small_listing);
    std::string text = read_file(source);
    talint::check_source({name, nullptr, text, chunk}, out2, listing2);
    EXPECT_EQ(small_out, out_text) << GetParam() << " read " << chunk << " bytes at a time";
    EXPECT_EQ(small_listing, listing_text) << GetParam() << " read " << chunk << " bytes at a time";
  }

  fs::path expected = source;
  EXPECT_EQ(out_text, read_file(expected.replace_extension(".out"))) << GetParam();
  EXPECT_EQ(listing_text, read_file(expected.replace_extension(".lst"))) << GetParam();
}

std::string case_name(const testing::TestParamInfo<std::string>& param) {
  std::string name = fs::path(param.param).stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return (param.param.rfind("examples", 0) == 0 ? "example_" : "") + name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenTest, testing::ValuesIn(golden_sources()), case_name);

}  // namespace
