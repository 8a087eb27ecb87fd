// The fixes: each kind on the record that carries it and what applying the
// safe ones makes of the source; --fix and --diff through the binary; and
// over generated and mutated programs, what --fix must never do.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "src/check/check.h"
#include "src/check/fix_source.h"
#include "src/format/unified_diff.h"
#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint::DiagnosticRecord;

// The records stand apart for the loops over them; the result is kept as well because
// FixProperties needs its stopped_at.
struct Checked {
  std::vector<DiagnosticRecord> records;
  talint::CheckResult result;
};

// Checks a text in memory as "p.src". Output and listing go to sinks that drop them, since the
// tests look only at the records and at where the check stopped.
Checked check(std::string_view text) {
  Checked c;
  talint::CheckInput input;
  input.source_name = "p.src";
  input.text = text;
  input.depth = talint::CheckDepth::diagnostics;
  input.classic_output = false;
  talint::TextSink out = talint::sink_to_nothing(), listing = talint::sink_to_nothing();
  c.result = talint::check_source(input, out, listing);
  c.records = c.result.records;
  return c;
}

// Gives a range in the notation of the FixCase edits. The end is the column after the last
// character: "totl" at column 3 is "2:3-2:7", and an insertion has equal ends, as in "3:8-3:8".
std::string place(const talint::SourceRange& r) {
  return std::to_string(r.begin.line) + ":" + std::to_string(r.begin.column) + "-" +
         std::to_string(r.end.line) + ":" + std::to_string(r.end.column);
}

// "RULE LINE:COLUMN" for each diagnostic.
std::vector<std::string> diagnostics_of(std::string_view text) {
  std::vector<std::string> shown;
  for (const DiagnosticRecord& r : check(text).records) {
    shown.push_back(std::string(talint::rule_name(r)) + " " + std::to_string(r.range.begin.line) +
                    ":" + std::to_string(r.range.begin.column));
  }
  return shown;
}

// One row of the table below. For a fix that is not safe, or where there is none, `fixed` repeats
// the source and `remaining` names the diagnostic that is still there.
struct FixCase {
  const char* what;
  const char* source;
  const char* rule;   // the record that carries the fix
  const char* title;  // "" when it has none
  bool safe;
  std::vector<std::pair<const char*, const char*>> edits;  // "L:C-L:C", new text
  const char* fixed;                                       // what --fix makes of the source
  std::vector<std::string> remaining;                      // the check of the fixed source
};

TEST(Fixes, EachKindOnItsRecordAndWhatApplyingTheSafeOnesLeaves) {
  // Each row is a whole program, so that its check yields the one rule under test and an empty
  // `remaining` means the fix cleared everything. The "unused" rows show the other side: the
  // removal of 'spare' is offered on the record, but its text stays and the check still says
  // "unused-global 1:5".
  const FixCase cases[] = {
      {"a misspelled name with one close declared name",
       "int total;\n{ totl = 1; }\n",
       "undefined",
       "Replace 'totl' with 'total'",
       true,
       {{"2:3-2:7", "total"}},
       "int total;\n{ total = 1; }\n",
       {}},
      {"a call before a later definition, no prototype yet",
       "func int first: { return later(2); }\nfunc int later(int v): { return v; }\n{ first; }\n",
       "undefined",
       "Insert the prototype 'proto int later:'",
       true,
       {{"1:1-1:1", "proto int later:\n"}},
       "proto int later:\nfunc int first: { return later(2); }\n"
       "func int later(int v): { return v; }\n{ first; }\n",
       {}},
      {"the same after a prototype; two calls share the one insertion",
       "proto char first:\nfunc char first: { later(1); return later(2); }\n"
       "func pnt later(int v): { return v; }\n{ first; }\n",
       "undefined",
       "Insert the prototype 'proto pnt later:'",
       true,
       {{"1:18-1:18", "\nproto pnt later:"}},
       "proto char first:\nproto pnt later:\nfunc char first: { later(1); return later(2); }\n"
       "func pnt later(int v): { return v; }\n{ first; }\n",
       {}},
      {"a missing ';', inserted after the token before it",
       "int a, b;\n{\n  a = 1\n  b = 2;\n}\n",
       "syntax",
       "Insert ';'",
       true,
       {{"3:8-3:8", ";"}},
       "int a, b;\n{\n  a = 1;\n  b = 2;\n}\n",
       {}},
      {"a '//' comment",
       "// count\n{ }\n",
       "syntax",
       "Write the comment as '/* ... */'",
       true,
       {{"1:1-1:3", "/*"}, {"1:9-1:9", " */"}},
       "/* count */\n{ }\n",
       {}},
      {"x++ as a statement",
       "int i;\n{\n  i++;\n}\n",
       "syntax",
       "Write 'i += 1'",
       true,
       {{"3:4-3:6", " += 1"}},
       "int i;\n{\n  i += 1;\n}\n",
       {}},
      {"'()' on a function without parameters",
       "func int f(): { return 1; }\n{ f; }\n",
       "syntax",
       "Remove the '()'",
       true,
       {{"1:11-1:13", ""}},
       "func int f: { return 1; }\n{ f; }\n",
       {}},
      {"'()' on a call without arguments",
       "func int ready: { return 1; }\n{ ready(); }\n",
       "syntax",
       "Remove the '()'",
       true,
       {{"2:8-2:10", ""}},
       "func int ready: { return 1; }\n{ ready; }\n",
       {}},
      {"'int a, int b' in a parameter list",
       "func int add(int a, int b): { return a + b; }\n{ add(1, 2); }\n",
       "syntax",
       "Separate the parameter groups with ';'",
       true,
       {{"1:19-1:20", ";"}},
       "func int add(int a; int b): { return a + b; }\n{ add(1, 2); }\n",
       {}},
      {"an unused global alone in its declaration",
       "int spare;\n{ }\n",
       "unused-global",
       "Remove the unused 'spare'",
       false,
       {{"1:1-1:11", ""}},
       "int spare;\n{ }\n",
       {"unused-global 1:5"}},
      {"an unused global before another",
       "int a, b;\n{ b = 1; }\n",
       "unused-global",
       "Remove the unused 'a'",
       false,
       {{"1:5-1:8", ""}},
       "int a, b;\n{ b = 1; }\n",
       {"unused-global 1:5"}},
      {"an unused local after another",
       "func int f: int a, b; { a = 1; return a; }\n{ f; }\n",
       "unused-local",
       "Remove the unused 'b'",
       false,
       {{"1:18-1:21", ""}},
       "func int f: int a, b; { a = 1; return a; }\n{ f; }\n",
       {"unused-local 1:20"}},
      {"an unused local group before another",
       "func int f: char c; int a; { a = 1; return a; }\n{ f; }\n",
       "unused-local",
       "Remove the unused 'c'",
       false,
       {{"1:13-1:21", ""}},
       "func int f: char c; int a; { a = 1; return a; }\n{ f; }\n",
       {"unused-local 1:18"}},
      {"a function never used has none",
       "func int f: { return 1; }\n{ }\n",
       "unused-function",
       "",
       false,
       {},
       "func int f: { return 1; }\n{ }\n",
       {"unused-function 1:10"}},
      {"an unused parameter alone in the brackets has none: they would go too",
       "func int f(int n): { return 1; }\n{ f(1); }\n",
       "unused-parameter",
       "",
       false,
       {},
       "func int f(int n): { return 1; }\n{ f(1); }\n",
       {"unused-parameter 1:16"}},
      {"an unused parameter's group after another, offered only: its calls stay",
       "func int f(int n; char c): { return n; }\n{ f(1, 2); }\n",
       "unused-parameter",
       "Remove the unused parameter 'c' (its calls keep their argument)",
       false,
       {{"1:17-1:25", ""}},
       "func int f(int n; char c): { return n; }\n{ f(1, 2); }\n",
       {"unused-parameter 1:24"}},
  };
  for (const FixCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Checked checked = check(c.source);
    const DiagnosticRecord* carrier = nullptr;
    for (const DiagnosticRecord& r : checked.records) {
      // Without a break the last record of the rule wins. Where two calls of later() come before
      // its definition, that is the later call's record, which must carry the same insertion.
      if (talint::rule_name(r) == c.rule) carrier = &r;
    }
    ASSERT_NE(carrier, nullptr);
    if (*c.title == '\0') {
      EXPECT_TRUE(carrier->fixes.empty());
    } else {
      // An ASSERT, as the next line reads the first element.
      ASSERT_EQ(carrier->fixes.size(), 1u);
      const talint::Fix& fix = carrier->fixes[0];
      EXPECT_EQ(fix.title, c.title);
      EXPECT_EQ(fix.safe, c.safe);
      std::vector<std::pair<std::string, std::string>> edits;
      for (const talint::TextEdit& e : fix.edits) edits.emplace_back(place(e.range), e.new_text);
      // The table holds char pointers, whose comparison would compare addresses; as strings the
      // texts are compared. The order of the edits counts too.
      std::vector<std::pair<std::string, std::string>> want(c.edits.begin(), c.edits.end());
      EXPECT_EQ(edits, want);
    }
    // fix_source gets the source and not the fixes examined above, so this tests its own choice
    // and application of them.
    const talint::FixedSource fixed = talint::fix_source(c.source, "p.src");
    EXPECT_EQ(fixed.text, c.fixed);
    // A fix that is merely offered does not count as undone; that list is for fixes tried and
    // taken back.
    EXPECT_TRUE(fixed.undone.empty());
    // The fixed text is checked afresh, so the places are those in the new text.
    EXPECT_EQ(diagnostics_of(fixed.text), c.remaining);
  }
}

// A fix whose result the check refuses is undone and said so: a function's
// name takes no subscript.
TEST(Fixes, AFixThatBringsANewDiagnosticIsUndone) {
  // 'twce' is one letter away from the function 'twice', so the replacement looks safe until the
  // text is checked again: 'twice' fills columns 10 to 14, and the ';' is then expected at 3:15,
  // before the '['.
  const std::string source = "int a;\nfunc int twice: { return 2; }\n{ a = 1; twce[1] = 2; }\n";
  const talint::FixedSource fixed = talint::fix_source(source, "p.src");
  EXPECT_EQ(fixed.text, source);
  EXPECT_EQ(fixed.applied, 0);
  EXPECT_EQ(fixed.undone,
            std::vector<std::string>{"3:10: Replace 'twce' with 'twice': it brings a "
                                     "new diagnostic at 3:15: expected ';' after 'twice'"});

  // Among others, it is found and undone alone; the others are kept.
  const talint::FixedSource among = talint::fix_source(
      "int total;\nfunc int twice: { return 2; }\n{ totl = 1; twce[1] = 2; total = 1\n}\n",
      "p.src");
  // Three fixes meet on one line or the next to it: 'totl' and the missing ';' stay fixed, while
  // 'twce' is put back.
  EXPECT_EQ(among.text,
            "int total;\nfunc int twice: { return 2; }\n{ total = 1; twce[1] = 2; total = 1;\n}\n");
  // The two that were kept: the name 'total' and the inserted ';'.
  EXPECT_EQ(among.applied, 2);
  ASSERT_EQ(among.undone.size(), 1u);
  // The place is given in the original text. In the result 'twce' starts at column 14, because
  // 'total' before it grew by one letter.
  EXPECT_TRUE(among.undone[0].starts_with("3:13: Replace 'twce' with 'twice': "))
      << among.undone[0];
}

class FixCommandLine : public talint_test::BinaryTest {};

TEST_F(FixCommandLine, FixWritesTheSourceKeepingItsModeThenReportsWhatIsLeft) {
  const fs::path src = dir_ / "prog.src";
  // 'totl' and 'tota' are each one letter away from 'total' and get fixed. 'spare' is unused, but
  // its removal is not a safe fix, so it stays and is what the report still shows.
  talint_test::write_file(src, "int total, spare;\n{ totl = 1; tota = 2; }\n");
  // A mode unlike the usual 0644 of a new file, so that a source replaced by a fresh file without
  // its old mode would be noticed.
  ASSERT_EQ(chmod(src.c_str(), 0640), 0);
  const talint_test::Outcome o = run("--fix -f gnu --no-listing prog.src");
  EXPECT_EQ(o.err, "prog.src: 2 fixes applied\n");
  // The report describes the text after the fixes; the two undefined names no longer appear in it.
  EXPECT_EQ(o.out, "prog.src:1:12: warning: Global variable never used. (spare) [unused-global]\n");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(talint_test::read_file(src), "int total, spare;\n{ total = 1; total = 2; }\n");
  struct stat st;
  ASSERT_EQ(stat(src.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions with the setuid, setgid and sticky
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Neither a listing nor a leftover temporary file may be in the folder.
  EXPECT_EQ(talint_test::names_in(dir_), (std::vector<std::string>{"io", "prog.src"}));

  // Nothing left to fix: nothing said, the classic report as always.
  const talint_test::Outcome again = run("--fix prog.src");
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(again.out, std::string(talint_test::kBannerAndBlank) +
                           "Error prog.src 3 : Global variable never used. (spare)\n"
                           "\n\t1 Error detected.\n");
}

TEST_F(FixCommandLine, StandardInputsFixedTextGoesToStandardOutputAndTheReportToError) {
  // The quotes around EOF keep the shell from expanding anything in the source text.
  const talint_test::Outcome o = run("--fix -f gnu - <<'EOF'\nint total;\n{ totl = 1; }\nEOF");
  EXPECT_EQ(o.out, "int total;\n{ total = 1; }\n");
  // Standard output must hold nothing but the fixed source, so that it can be piped on; the count
  // therefore goes to standard error. No diagnostic is left, so nothing follows it.
  EXPECT_EQ(o.err, "<stdin>: 1 fix applied\n");
  EXPECT_EQ(o.status, 0);
}

TEST_F(FixCommandLine, DiffShowsTheSafeFixesAndWritesNothing) {
  const std::string text = "int total;\n{ totl = 1; }\n";
  talint_test::write_file(dir_ / "prog.src", text);
  const talint_test::Outcome o = run("--diff prog.src");
  EXPECT_EQ(o.out,
            "--- prog.src\n+++ prog.src\n@@ -1,2 +1,2 @@\n int total;\n-{ totl = 1; }\n"
            "+{ total = 1; }\n");
  // The file still has its error, as --diff only shows the change, so the status is that of a
  // check with findings.
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(talint_test::read_file(dir_ / "prog.src"), text);
  EXPECT_EQ(talint_test::names_in(dir_), (std::vector<std::string>{"io", "prog.src"}));
  EXPECT_EQ(run("--diff prog.src --fix").status, 1);  // one or the other
  // Only what is reported is fixed.
  const talint_test::Outcome ignored = run("--diff --ignore=undefined prog.src");
  // With its rule ignored, the undefined name brings no fix along: the diff is empty and the
  // status 0.
  EXPECT_EQ(ignored.out, "");
  EXPECT_EQ(ignored.status, 0);
}

// A folder that takes no new file and a file size limit: the source stays
// byte for byte, and the run says so.
TEST_F(FixCommandLine, AFailedWriteLeavesTheSourceAsItWas) {
  // The 200000 spaces take the source well past the size limit set further down while leaving its
  // one fix as it is.
  const std::string text = "int total;\n{ totl = 1; }\n" + std::string(200000, ' ') + "\n";
  const fs::path folder = dir_ / "locked";
  fs::create_directory(folder);
  talint_test::write_file(folder / "prog.src", text);
  talint_test::RunAs as;
  // Root may write into a folder whatever its mode says, so the locked folder needs another user
  // to have an effect.
  as_unprivileged_user(as);
  // A fatal failure or a skip inside a helper returns only from the helper, so the test has to ask
  // and leave by itself.
  if (HasFatalFailure() || IsSkipped()) return;
  if (as.uid != 0) {
    // The other user gets the file but not the folder. The source itself could then be written
    // while no file can be created beside it, and still it must stay untouched.
    ASSERT_EQ(chown((folder / "prog.src").c_str(), as.uid, as.gid), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  } else {
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  }
  const talint_test::Outcome locked = shell("\"$TALINT\" --fix --no-listing prog.src", folder, as);
  // Write permission comes back before the checks, since removing the file from its folder needs
  // it.
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(locked.status, 1);
  // The first colon is at index 6, after "talint", so the search starts at 8 and finds the one
  // after the file's name. The system's reason behind it is left open.
  EXPECT_EQ(locked.err.substr(0, locked.err.find(':', 8)), "talint: cannot write prog.src");
  EXPECT_EQ(talint_test::read_file(folder / "prog.src"), text);
  EXPECT_EQ(talint_test::names_in(folder), std::vector<std::string>{"prog.src"});

  talint_test::write_file(dir_ / "prog.src", text);
  // 64 blocks are 32 or 64 KiB, depending on the shell's block size, and less than the source
  // either way, so writing the fixed text fails partway. Going over the limit also raises SIGXFSZ,
  // which ends a process by default; status 1 shows that talint lived on to report it.
  const talint_test::Outcome full =
      shell("ulimit -f 64 && \"$TALINT\" --fix --no-listing prog.src");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err.substr(0, full.err.find('\n')),
            "talint: cannot write prog.src: File too large; it is left as it was");
  EXPECT_EQ(talint_test::read_file(dir_ / "prog.src"), text);
  std::vector<std::string> names = talint_test::names_in(dir_);
  std::erase(names, "bin");  // the unprivileged user's copy of talint
  // The text written up to the limit must not stay behind under some other name.
  EXPECT_EQ(names, (std::vector<std::string>{"io", "locked", "prog.src"}));
}

// Programs from the golden cases, with names misspelled and ';'s dropped.
std::vector<std::string> mutated_programs() {
  std::vector<std::string> seeds;
  for (const auto& entry :
       fs::directory_iterator(fs::path(TALINT_SOURCE_DIR) / "tests" / "cases")) {
    if (entry.path().extension() == ".src") seeds.push_back(talint_test::read_file(entry.path()));
  }
  // A folder is listed in no particular order. Sorting the texts, together with the fixed seed of
  // the generator, gives the same programs on each run over the same cases.
  std::sort(seeds.begin(), seeds.end());
  std::mt19937 random(22);
  std::vector<std::string> programs;
  for (const std::string& seed : seeds) {
    if (seed.size() > 4000) continue;
    // Offsets of characters that may be cut: for each name its second character, and each ';'.
    std::vector<std::size_t> words, semicolons;
    // Names of four characters or more; the cut goes after the first.
    const auto starts_name = [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    };
    const auto in_name = [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    };
    // This knows nothing of the grammar: keywords and words in comments or strings count as names
    // too, so "func" may become "fnc". The programs need not be valid, only the same for both
    // checks.
    for (std::size_t i = 0; i < seed.size();) {
      if (!starts_name(seed[i])) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < seed.size() && in_name(seed[end])) ++end;
      // For "total" at offset 10 this stores 11, and the cut makes it "ttal". The first letter
      // stays, so what is left still starts as a name.
      if (end - i >= 4) words.push_back(i + 1);
      i = end;
    }
    for (std::size_t i = 0; i < seed.size(); ++i) {
      if (seed[i] == ';') semicolons.push_back(i);
    }
    // Twelve variants of each seed: n % 3 gives one to three names to cut, and n = 3, 7 and 11
    // drop a ';' as well. So n = 11 draws three names and a ';'.
    for (int n = 0; n < 12; ++n) {
      std::string p = seed;
      // From the back, so the offsets found stay true.
      std::vector<std::size_t> cuts;
      for (int k = 0; k < 1 + n % 3 && !words.empty(); ++k)
        cuts.push_back(words[random() % words.size()]);
      if (n % 4 == 3 && !semicolons.empty())
        cuts.push_back(semicolons[random() % semicolons.size()]);
      // Sorting through reverse iterators puts the largest offset first.
      std::sort(cuts.rbegin(), cuts.rend());
      // The same offset may be drawn twice. Erasing it twice would also take the character that
      // moved into its place.
      cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
      for (std::size_t at : cuts) p.erase(at, 1);
      programs.push_back(std::move(p));
    }
  }
  return programs;
}

int64_t lines_of(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

class FixProperties : public talint_test::BinaryTest {};

// Each mutated program goes through three checks: the fixed text has no more diagnostics than
// before, fixing it again changes nothing, and patch turns the original into it with the diff.
TEST_F(FixProperties, FixNeverAddsDiagnosticsIsStableAndIsWhatTheDiffShows) {
  if (shell("command -v patch").status != 0) {
    if (std::getenv("CI")) FAIL() << "patch is missing; .ci/run installs it";
    GTEST_SKIP() << "needs patch (apt-get install patch)";
  }
  int changed = 0;
  for (const std::string& program : mutated_programs()) {
    SCOPED_TRACE(program);
    const Checked before = check(program);
    const talint::FixedSource fixed = talint::fix_source(program, "p.src");
    // Adds 1 for each program that the fixes altered; the total is checked after the loop.
    changed += fixed.text != program;
    // Counted in the text the first check read: before its stop, if any,
    // moved down by the lines the fixes added.
    const Checked after = check(fixed.text);
    std::size_t counted = 0;
    const int64_t added = lines_of(fixed.text) - lines_of(program);
    for (const DiagnosticRecord& r : after.records) {
      const talint::SourcePosition at{r.range.begin.line - added, r.range.begin.column};
      // Where the first check stopped early, a fix can let the second read further and meet errors
      // that were there all along. Those at or after the old stop are not counted as new; without
      // a stop every record counts.
      counted += !before.result.stopped_at || at < *before.result.stopped_at;
    }
    EXPECT_LE(counted, before.records.size());
    // A second pass over the fixed text must find nothing more to apply.
    EXPECT_EQ(talint::fix_source(fixed.text, "p.src").text, fixed.text);

    std::string diff;
    talint::TextSink out = talint::sink_to_memory(diff);
    talint::write_unified_diff("p.src", program, fixed.text, out);
    // The original is written out in each round, as patch changed the p.src of the round before.
    talint_test::write_file(dir_ / "p.src", program);
    talint_test::write_file(dir_ / "p.diff", diff);
    if (!diff.empty()) {
      // -p0 takes the name in the diff's header as it stands, so p.src in this folder is the file
      // patched.
      ASSERT_EQ(shell("patch -s -p0 <p.diff").status, 0);
    }
    // With an empty diff patch is not run, and this then demands that the fixed text equals the
    // program: a change missing from the diff would fail here.
    EXPECT_EQ(talint_test::read_file(dir_ / "p.src"), fixed.text);
  }
  // Without this the loop could pass on programs that no fix ever touched.
  EXPECT_GT(changed, 20);  // the mutations give the fixes something to do
}

}  // namespace
