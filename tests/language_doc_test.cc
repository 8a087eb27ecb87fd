// Every example of doc/language.md, run through the built talint. A fenced
// block tagged `src` is a source, checked as prog.src in a scratch folder;
// the `out` block after it is what talint prints after its banner and the
// blank line, an `lst` block after that is the listing prog.lst, and a
// `pretty` block after either is what `talint -f pretty` prints.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "src/format/rule_docs.h"
#include "src/ground/rules.h"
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
  const std::string* pretty;   // what `talint -f pretty` prints, when shown
};

// The examples, and what is wrong with the blocks' order: an `out` block
// belongs right after a `src` block, an `lst` block right after an `out`, a
// `pretty` block right after either.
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
      std::size_t last = i + (listing ? 2 : 1);
      const std::string* pretty = nullptr;
      if (last + 1 < blocks.size() && blocks[last + 1].tag == "pretty") {
        pretty = &blocks[++last].text;
      }
      result.push_back({b.line, b.text, blocks[i + 1].text, listing, pretty});
      i = last;
    } else if (b.tag == "out" || b.tag == "lst" || b.tag == "pretty") {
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

constexpr std::string_view kRulesBegin =
    "<!-- The rules below are made from the rule table (src/ground/rules.cc); a test\n"
    "checks that they match it. -->\n";
constexpr std::string_view kRulesEnd = "<!-- The end of the rules. -->\n";

std::string fenced(std::string_view tag, std::string_view text) {
  std::string latin1_letters;
  for (char c : text) latin1_letters += c == '\xFF' ? std::string("\xC3\xBF") : std::string(1, c);
  return "```" + std::string(tag) + "\n" + latin1_letters + "```\n";
}

std::string wrapped(std::string_view text) {
  std::string out;
  talint::TextSink sink = talint::sink_to_memory(out);
  talint::write_wrapped(text, 0, 76, sink);
  return out;
}

// A section per rule, from the rule table.
std::string rules_section() {
  std::string md;
  for (const talint::RuleInfo& rule : talint::RULES) {
    md += "\n### `" + std::string(rule.id) + "`: " + std::string(rule.summary) + "\n\n";
    std::string messages;
    for (std::string_view rest = rule.messages; !rest.empty();) {
      const std::size_t end = rest.find('\n');
      if (!messages.empty()) messages += rest.size() == end + 1 ? " or " : ", ";
      messages += "`" + std::string(rest.substr(0, end)) + "`";
      rest.remove_prefix(end + 1);
    }
    md += wrapped(std::string(rule.severity == talint::Severity::error ? "An error" : "A warning") +
                  ". The classic output says " + messages + ".");
    md += "\n" + wrapped(std::string(rule.description) + " " + std::string(rule.why));
    md += "\n" + wrapped("How to mend it: " + std::string(rule.help));
    for (const talint::RuleExample& example : rule.examples) {
      md += "\n" + fenced("src", example.source) + "\n" + fenced("out", example.output);
      md += "\n" + wrapped(example.fix) + "\n" + fenced("src", example.mended) + "\n" +
            fenced("out", "\n\tNo error detected.\n");
    }
  }
  return md;
}

// The rules' part of the document is the rule table's text, so the two
// cannot drift; `talint --explain` shows the same.
TEST(LanguageDocTest, TheRulesAreTheRuleTables) {
  const std::string doc = read_file(fs::path(TALINT_SOURCE_DIR) / kDoc);
  const std::size_t begin = doc.find(kRulesBegin);
  const std::size_t end = doc.find(kRulesEnd);
  ASSERT_NE(begin, std::string::npos) << kDoc << " lacks: " << kRulesBegin;
  ASSERT_NE(end, std::string::npos) << kDoc << " lacks: " << kRulesEnd;
  const std::size_t start = begin + kRulesBegin.size();
  const std::string expected = rules_section() + "\n";
  if (doc.substr(start, end - start) != expected) {
    const fs::path wanted = fs::path(TALINT_BINARY).parent_path() / "language-rules.md";
    write_file(wanted, expected);
    ADD_FAILURE() << "the rules in " << kDoc << " differ from the rule table; what they should "
                  << "read is in " << wanted;
  }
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
    if (example.pretty) {
      command = "cd '" + dir.string() +
                "' && '" TALINT_BINARY "' -f pretty --no-listing prog.src >out.txt 2>err.txt";
      raw = std::system(command.c_str());
      EXPECT_EQ(read_file(dir / "out.txt"), *example.pretty);
      EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, status);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
