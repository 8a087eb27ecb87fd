// Every example of doc/language.md, run through the built talint. A fenced
// block tagged `src` is a source, checked as prog.src in a scratch folder;
// the `out` block after it is what talint prints after its banner and the
// blank line, and an `lst` block after that is the listing prog.lst.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::read_file;
using talint_test::write_file;

constexpr const char* kDoc = "doc/language.md";
constexpr const char* kBanner =
    "<<<< Grammar checker for TALON--  talint " TALINT_VERSION " >>>>\n";

struct Block {
  std::string tag;
  std::string text;
  std::size_t line;  // of the opening fence, counted from 1
};

std::vector<Block> fenced_blocks() {
  std::istringstream in(read_file(fs::path(TALINT_SOURCE_DIR) / kDoc));
  std::vector<Block> blocks;
  bool inside = false;
  std::size_t number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (line.rfind("```", 0) != 0) {
      if (inside) blocks.back().text += line + "\n";
    } else if (inside) {
      inside = false;
    } else {
      blocks.push_back({line.substr(3), "", number});
      inside = true;
    }
  }
  return blocks;
}

struct Example {
  std::size_t line;
  std::string source;
  std::string out;
  const std::string* listing;  // null when the example shows none
};

// The examples, and what is wrong with the blocks' order: an `out` block
// belongs right after a `src` block, an `lst` block right after an `out`.
std::vector<Example> examples(const std::vector<Block>& blocks, std::vector<std::string>& faults) {
  std::vector<Example> result;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    std::string where = std::string(kDoc) + ":" + std::to_string(b.line) + ": ";
    if (b.tag == "src") {
      if (i + 1 == blocks.size() || blocks[i + 1].tag != "out") {
        faults.push_back(where + "a source without an out block after it");
        continue;
      }
      const std::string* listing = nullptr;
      if (i + 2 < blocks.size() && blocks[i + 2].tag == "lst") listing = &blocks[i + 2].text;
      result.push_back({b.line, b.text, blocks[i + 1].text, listing});
      i += listing ? 2 : 1;
    } else if (b.tag == "out" || b.tag == "lst") {
      faults.push_back(where + "a " + b.tag + " block that follows no source");
    } else if (b.tag.empty()) {
      faults.push_back(where + "a block without a tag: an example is tagged src");
    }
  }
  return result;
}

// The document writes the end-of-source byte 255 as its Latin-1 letter.
std::string with_end_byte(std::string text) {
  const std::string letter = "\xC3\xBF";
  for (std::size_t at; (at = text.find(letter)) != std::string::npos;) {
    text.replace(at, letter.size(), "\xFF");
  }
  return text;
}

TEST(LanguageDocTest, EveryBlockBelongsToAnExample) {
  std::vector<std::string> faults;
  std::vector<Example> found = examples(fenced_blocks(), faults);
  EXPECT_FALSE(found.empty()) << "no examples found in " << kDoc;
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(LanguageDocTest, EveryExamplePrintsWhatItShows) {
  char pattern[] = "/tmp/talint-doc-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::vector<Block> blocks = fenced_blocks();
  std::vector<std::string> faults;
  for (const Example& example : examples(blocks, faults)) {
    SCOPED_TRACE(std::string(kDoc) + ":" + std::to_string(example.line));
    fs::remove(dir / "prog.lst");
    write_file(dir / "prog.src", example.source);
    std::string command =
        "cd '" + dir.string() + "' && '" TALINT_BINARY "' prog.src >out.txt 2>err.txt";
    int raw = std::system(command.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;

    std::string expected = with_end_byte(example.out);
    bool clean = expected.ends_with("\tNo error detected.\n");
    EXPECT_EQ(read_file(dir / "out.txt"), kBanner + std::string("\n") + expected);
    EXPECT_EQ(read_file(dir / "err.txt"), "");
    EXPECT_EQ(status, clean ? 0 : 2);
    if (example.listing) {
      EXPECT_EQ(read_file(dir / "prog.lst"), *example.listing);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
