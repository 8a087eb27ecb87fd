// Where the listing lands, through the built binary: beside the source, named
// by the source's file name, and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::kBannerAndBlank;
using talint_test::kListingOfEmptyMain;
using talint_test::Outcome;
using talint_test::read_file;
using talint_test::write_file;

using ListingNameTest = talint_test::BinaryTest;

// Every file and folder under `root` with what it holds.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      files[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      files[name] = "folder";
    } else {
      files[name] = read_file(entry.path());
    }
  }
  return files;
}

// The folders every case has, and the listings that a cut at the argument's
// first '.' would have replaced, so that such a cut shows as a change.
void lay_out(const fs::path& root) {
  for (const char* folder : {"a.d", "work", "x", "srv/v1.2", "dir"}) {
    fs::create_directories(root / folder);
  }
  for (const char* decoy : {".lst", "a.lst", "work/.lst", "srv/v1.lst", "dir/.lst"}) {
    write_file(root / decoy, "not a listing of this run\n");
  }
}

TEST_F(ListingNameTest, ListingLandsBesideTheSourceAndNothingElseChanges) {
  struct Case {
    const char* folder;    // where talint runs, under the case's root
    const char* argument;  // "@" stands for the case's root as an absolute path
    const char* listing;   // under the case's root
  } cases[] = {
      {"", "prog", "prog.lst"},
      {"", "prog.src", "prog.lst"},
      {"", "prog.src.bak", "prog.lst"},
      {"", "prog.", "prog.lst"},
      {"", "./prog.src", "prog.lst"},
      {"", "a.d/prog.src", "a.d/prog.lst"},
      {"work", "../x/prog.src", "x/prog.lst"},
      {"", "@/srv/v1.2/prog.src", "srv/v1.2/prog.lst"},
      {"", ".hidden.src", ".hidden.lst"},
      {"", "dir/.hidden", "dir/.hidden.lst"},
  };
  int number = 0;
  for (const Case& c : cases) {
    const fs::path root = dir_ / ("case" + std::to_string(number++));
    lay_out(root);
    std::string argument = c.argument;
    if (argument[0] == '@') argument = root.string() + argument.substr(1);
    const fs::path source = argument[0] == '/' ? fs::path(argument) : root / c.folder / argument;
    write_file(source, "{ }");
    std::map<std::string, std::string> expected = snapshot(root);
    expected[fs::path(c.listing).lexically_normal().string()] =
        "Source file = \"" + argument + "\"\n" + kListingOfEmptyMain;

    Outcome o = run("'" + argument + "'", root / c.folder);
    EXPECT_EQ(o.status, 0) << argument;
    EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "\n\tNo error detected.\n") << argument;
    EXPECT_EQ(snapshot(root), expected) << argument;
  }
}

// Wherever the name leads, by its spelling or through a link, a listing that
// is the source itself is refused and the source left alone.
TEST_F(ListingNameTest, NeverOverwritesTheSource) {
  struct Case {
    const char* folder;
    const char* argument;  // "@" as above
    const char* listing;   // as talint names it
    const char* link;      // when not empty: the argument is this kind of link to the listing
  } cases[] = {
      {"", "prog.lst", "prog.lst", ""},
      {"", "./prog.lst", "./prog.lst", ""},
      {"", "a.d/prog.lst", "a.d/prog.lst", ""},
      {"", "@/srv/v1.2/prog.lst", "@/srv/v1.2/prog.lst", ""},
      {"", "a.d/prog.src", "a.d/prog.lst", "symbolic"},
      {"work", "../x/prog.src", "../x/prog.lst", "hard"},
      {"", ".hidden.src", ".hidden.lst", "symbolic"},
  };
  int number = 0;
  for (const Case& c : cases) {
    const fs::path root = dir_ / ("refused" + std::to_string(number++));
    lay_out(root);
    auto absolute = [&](std::string name) {
      return name[0] == '@' ? root.string() + name.substr(1) : name;
    };
    const std::string argument = absolute(c.argument);
    const std::string listing = absolute(c.listing);
    const fs::path listing_path = listing[0] == '/' ? fs::path(listing) : root / c.folder / listing;
    write_file(listing_path, "{ }");
    if (std::string(c.link) == "symbolic") {
      fs::create_symlink(listing_path.filename(), root / c.folder / argument);
    } else if (std::string(c.link) == "hard") {
      fs::create_hard_link(listing_path, root / c.folder / argument);
    }
    const std::map<std::string, std::string> before = snapshot(root);

    Outcome o = run("'" + argument + "'", root / c.folder);
    EXPECT_EQ(o.status, 1) << argument;
    EXPECT_EQ(o.out, kBannerAndBlank + ("Error: " + listing + " would overwrite the source.\n"))
        << argument;
    EXPECT_EQ(snapshot(root), before) << argument;
  }
}

// The way a tree of sources is checked in one go; each run used to replace
// the last one's "./.lst".
TEST_F(ListingNameTest, FindOverATreeLeavesEachListingBesideItsSource) {
  const char* sources[] = {"one.src", "lib/two.src", "v1.2/three.src"};
  for (std::string top : {"tree", "."}) {
    const fs::path root = dir_ / (top == "." ? "from-inside" : "from-above");
    const fs::path tree = root / "tree";
    for (const char* folder : {"lib", "v1.2"}) fs::create_directories(tree / folder);
    for (const char* source : sources) write_file(tree / source, "{ }");
    std::map<std::string, std::string> expected = snapshot(root);
    for (std::string source : sources) {
      expected["tree/" + source.substr(0, source.size() - 4) + ".lst"] =
          "Source file = \"" + top + "/" + source + "\"\n" + kListingOfEmptyMain;
    }

    Outcome o =
        shell("find " + top + " -name '*.src' -exec \"$TALINT\" {} \\;", top == "." ? tree : root);
    EXPECT_EQ(o.status, 0) << top;
    EXPECT_EQ(o.err, "") << top;
    EXPECT_EQ(snapshot(root), expected) << top;
  }
}

// The listing names of a run are all worked out before anything is written:
// a source's listing that is another source of the run, or the listing of an
// earlier source, is refused for that source, and the other sources go on.
TEST_F(ListingNameTest, NoSourceTakesAnotherSourceOrItsListing) {
  const std::string stray_checked =
      "Error a.src 1 : syntax error (near x)\n\n\t1 Error detected in a.src.\n";
  const std::string one_of_two = "\n\tTotal: 1 Error detected in 1 of 2 sources; 1 not checked.\n";
  const std::string clean_of_two = "\n\tTotal: No error detected in 2 sources; 1 not checked.\n";
  struct Case {
    const char* args;
    std::string out;                             // after the banner
    std::map<std::string, std::string> written;  // the files that change, and what they hold
  } cases[] = {
      {"notes notes.lst",
       "Error: notes.lst would overwrite the source.\n"
       "Error: notes.lst would overwrite the source.\n"
       "\n\tTotal: No error detected in 2 sources; 2 not checked.\n",
       {}},
      {"a.src a.b.src",
       stray_checked + "Error: a.lst is already the listing of a.src.\n" + one_of_two,
       {{"a.lst", "Source file = \"a.src\"\n"}}},
      {"a.src ./a.b.src",
       stray_checked + "Error: ./a.lst is already the listing of a.src.\n" + one_of_two,
       {{"a.lst", "Source file = \"a.src\"\n"}}},
      // c.lst is a link to b.src: written in place, it would replace b.src.
      {"c.src b.src",
       "Error: c.lst would overwrite the source.\n\n\tNo error detected in b.src.\n" + clean_of_two,
       {{"b.lst", "Source file = \"b.src\"\n"}}},
      // A source that is not there writes no listing, so it takes none.
      {"gone.src gone.b.src",
       "Error: gone.src not found.\n\n\tNo error detected in gone.b.src.\n" + clean_of_two,
       {{"gone.lst", "Source file = \"gone.b.src\"\n"}}},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const fs::path root = dir_ / ("run" + std::to_string(number++));
    fs::create_directory(root);
    for (const char* name : {"notes", "notes.lst", "a.b.src", "b.src", "c.src", "gone.b.src"}) {
      write_file(root / name, "{ }\n");
    }
    write_file(root / "a.src", "x\n");
    fs::create_symlink("b.src", root / "c.lst");
    std::map<std::string, std::string> expected = snapshot(root);
    for (const auto& [name, first_line] : c.written)
      expected[name] = first_line + kListingOfEmptyMain;

    Outcome o = run(c.args, root);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, kBannerAndBlank + c.out);
    EXPECT_EQ(snapshot(root), expected);
  }

  // Each format tells the refused source as it tells any other.
  const fs::path root = dir_ / "run1";
  const auto source = nlohmann::json::parse(run("-f json a.src a.b.src", root).out)["sources"];
  EXPECT_EQ(source[0]["listing"], "a.lst");
  EXPECT_EQ(source[1], nlohmann::json::parse(R"({"name": "a.b.src", "listing": null,
      "checked": false, "problem": "the listing a.lst is already the listing of a.src",
      "diagnostics": []})"));
  Outcome gnu = run("-f gnu a.src a.b.src", root);
  EXPECT_EQ(gnu.status, 1);
  EXPECT_EQ(gnu.err, "talint: a.b.src: the listing a.lst is already the listing of a.src\n");
}

// Standard input by any name, or a device, has no folder of its own to take
// a listing: none is written unless --listing names one.
TEST_F(ListingNameTest, NoListingBesideADeviceOrADescriptor) {
  write_file(dir_ / "a.src", "x\n");
  for (const char* source : {"/dev/stdin", "/dev/fd/0", "/proc/self/fd/0"}) {
    SCOPED_TRACE(source);
    const std::string name = source;
    for (const std::string& args : {name + " <a.src", "cat a.src | \"$TALINT\" " + name}) {
      Outcome o = shell(args.starts_with("cat") ? args : "\"$TALINT\" " + args);
      EXPECT_EQ(o.status, 2) << o.err;
      EXPECT_EQ(o.out, kBannerAndBlank + ("Error " + name + " 1 : syntax error (near x)\n") +
                           "\n\t1 Error detected.\n");
    }
    EXPECT_FALSE(fs::exists(name + ".lst"));
    fs::remove(name + ".lst");  // should a broken talint have made one in /dev
  }
  Outcome device = run("/dev/null");
  EXPECT_EQ(device.status, 2);
  EXPECT_FALSE(fs::exists("/dev/null.lst"));

  Outcome listed = run("--listing=in.lst /dev/stdin <a.src");
  EXPECT_EQ(listed.status, 2);
  EXPECT_EQ(read_file(dir_ / "in.lst"),
            "Source file = \"/dev/stdin\"\n" + std::string(kListingOfEmptyMain));
}

}  // namespace
