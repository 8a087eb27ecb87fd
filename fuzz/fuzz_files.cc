// Runs the command line on real files, in a folder of its own that every run
// starts empty. The input's first byte chooses how the source is named and
// what already stands where the listing goes; the rest is the source text.
// After each run the files must be as a careful tool leaves them: the source
// untouched, a completed run's listing whole and equal to what the same check
// writes in memory, a failed run's listing as it was, nothing else left behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/properties.h"
#include "src/driver/command_line.h"
#include "tests/check_in_memory.h"

namespace fs = std::filesystem;
using talint_fuzz::require;

namespace {

// The folder of the whole fuzzing process: `out` catches standard output, and
// `work` is the current directory of each run, so that every name the
// command line derives stays inside it.
struct Folder {
  std::string root, work, out;
  int home = -1;  // the fuzzer's own current directory
  int work_fd = -1;
};

Folder& folder() {
  static Folder f;
  return f;
}

void remove_folder() { fs::remove_all(folder().root); }

// How the argument names the source, and the folder to make for it first.
struct ArgumentForm {
  std::string argument;
  const char* directory;
};

ArgumentForm argument_form(unsigned bits) {
  switch (bits) {
    case 0:
      return {"prog.src", nullptr};
    case 1:
      return {"prog", nullptr};
    case 2:
      return {"sub/prog.src", "sub"};
    case 3:
      return {"./.prog.src", nullptr};  // dots in the folder and at the name's start
    case 4:
      return {"d.x/prog.src", "d.x"};
    case 5:
      return {std::string(200, 'n') + ".src.bak", nullptr};
    case 6:
      return {"prog.", nullptr};
    default:
      return {"prog.lst", nullptr};  // a listing named like this would be the source
  }
}

// The name as the folder's listing shows it.
std::string normal(const std::string& name) { return fs::path(name).lexically_normal().string(); }

// A name that cannot lead out of the folder.
bool inside_folder(const std::string& name) {
  fs::path path(name);
  if (path.is_absolute()) return false;
  for (const fs::path& part : path) {
    if (part == "..") return false;
  }
  return true;
}

enum class SourceShape { kFile, kSymlink, kDirectory, kMissing };
enum class ListingShape {
  kAbsent,
  kFile,             // an old listing, longer than any new one
  kPrivateFile,      // the same with other permission bits
  kSymlink,          // to an old listing elsewhere in the folder
  kDanglingSymlink,  // to a name that does not exist yet
  kHardLinked,       // an old listing with a second name
  kDirectory,
  kLinkToSource,
};

constexpr std::string_view kBannerStart = "<<<< Grammar checker for TALON--  ";
const std::string kOldListing = [] {
  std::string text;
  for (int i = 0; i < 512; ++i) text += "old listing line\n";
  return text;
}();

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& name, std::string_view text, mode_t mode) {
  {
    std::ofstream(name, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  require(chmod(name.c_str(), mode) == 0, "the fuzzer can set up its folder");
}

bool is_symlink_to(const std::string& name, const std::string& target) {
  std::error_code error;
  return fs::is_symlink(fs::symlink_status(name, error)) && fs::read_symlink(name, error) == target;
}

mode_t mode_of(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool absent(const std::string& name) {
  struct stat st;
  return lstat(name.c_str(), &st) != 0;
}

// Every name in the folder, symbolic links not followed.
std::set<std::string> folder_entries() {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(".")) {
    names.insert(entry.path().lexically_relative(".").string());
  }
  return names;
}

void empty_folder() {
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
}

// Runs the command line with standard output sent to `out`.
int run_talint(const std::string& argument) {
  std::string program = "talint", arg = argument;
  char* argv[] = {program.data(), arg.data(), nullptr};
  std::fflush(stdout);
  int saved = dup(1);
  int out = open(folder().out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  require(saved >= 0 && out >= 0 && dup2(out, 1) == 1, "the fuzzer can redirect standard output");
  close(out);
  std::clearerr(stdout);
  int status = talint::run_command_line(2, argv);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  return status;
}

struct Expected {
  std::string out, listing;
  int status;
};

Expected check_in_memory(const std::string& source_name, std::string_view text) {
  talint_test::Checked c = talint_test::check_in_memory(text, source_name);
  return {std::move(c.out), std::move(c.listing),
          c.result.error_count == 0 ? talint::kExitClean : talint::kExitErrorsFound};
}

// One run's files, as the input's first byte chose them.
struct Case {
  std::string argument;
  std::string listing_name;  // as the command line derives it and its messages show it
  std::string listing;       // the same as the folder's entries name it
  SourceShape source_shape;
  ListingShape listing_shape;
  bool named_like_listing;  // the source stands where its listing would go
  std::string real_source;  // where the source's text is
  std::string old_text_at;  // where an old listing's text is, if any
  mode_t old_mode = 0;      // its permission bits
};

Case decode(uint8_t shape) {
  Case c;
  ArgumentForm form = argument_form(shape & 7);
  c.argument = form.argument;
  c.listing_name = talint::derive_listing_name(c.argument);
  c.listing = normal(c.listing_name);
  c.listing_shape = static_cast<ListingShape>((shape >> 3) & 7);
  switch (shape >> 6) {
    case 0:
    case 1:
      c.source_shape = SourceShape::kFile;
      break;
    case 2:
      c.source_shape = SourceShape::kSymlink;
      break;
    default:  // the listing shape's low bit chooses which of the two
      c.source_shape = shape & 8 ? SourceShape::kDirectory : SourceShape::kMissing;
      break;
  }
  c.named_like_listing = normal(c.argument) == c.listing;
  if (c.named_like_listing) c.listing_shape = ListingShape::kAbsent;
  c.real_source = c.source_shape == SourceShape::kSymlink ? "real.src" : c.argument;
  switch (c.listing_shape) {
    case ListingShape::kFile:
      c.old_text_at = c.listing, c.old_mode = 0604;
      break;
    case ListingShape::kPrivateFile:
      c.old_text_at = c.listing, c.old_mode = 0640;
      break;
    case ListingShape::kSymlink:
      c.old_text_at = "target.lst", c.old_mode = 0660;
      break;
    case ListingShape::kHardLinked:
      c.old_text_at = c.listing, c.old_mode = 0600;
      break;
    default:
      break;
  }
  return c;
}

bool source_opens(const Case& c) {
  return c.source_shape == SourceShape::kFile || c.source_shape == SourceShape::kSymlink;
}

void set_up(const Case& c, const char* directory, std::string_view text) {
  const std::string& work = folder().work;
  if (directory) fs::create_directory(directory);
  if (source_opens(c)) write_file(c.real_source, text, 0644);
  if (c.source_shape == SourceShape::kSymlink) fs::create_symlink(work + "/real.src", c.argument);
  if (c.source_shape == SourceShape::kDirectory) fs::create_directory(c.argument);
  if (!c.old_text_at.empty()) write_file(c.old_text_at, kOldListing, c.old_mode);
  switch (c.listing_shape) {
    case ListingShape::kSymlink:
    case ListingShape::kDanglingSymlink:
      fs::create_symlink(work + "/target.lst", c.listing);
      break;
    case ListingShape::kHardLinked:
      fs::create_hard_link(c.listing, "twin.lst");
      break;
    case ListingShape::kDirectory:
      fs::create_directory(c.listing);
      break;
    case ListingShape::kLinkToSource:
      fs::create_symlink(work + "/" + c.argument, c.listing);
      break;
    default:
      break;
  }
}

// What the run must give: an early failure the files call for, or else what
// the same check gives in memory.
Expected expect(const Case& c, std::string_view text) {
  std::string early;
  if (c.source_shape == SourceShape::kDirectory) {
    // A folder is a tree of sources; this one is empty.
    early = "Error: " + c.argument + " holds no source (*.src).\n";
  } else if (!source_opens(c)) {
    early = "Error: " + c.argument + " not found.\n";
  } else if (c.named_like_listing || c.listing_shape == ListingShape::kLinkToSource) {
    early = "Error: " + c.listing_name + " would overwrite the source.\n";
  } else if (c.listing_shape == ListingShape::kDirectory) {
    early = "Error: " + c.listing_name + " cannot create.\n";
  }
  if (!early.empty()) return {early, "", talint::kExitCouldNotRun};
  return check_in_memory(c.argument, text);
}

void check_files(const Case& c, std::string_view text, const Expected& expected, int status,
                 std::set<std::string> entries) {
  const std::string target = folder().work + "/target.lst";
  if (source_opens(c)) {
    require(read_file(c.real_source) == text && mode_of(c.real_source) == 0644,
            "the source is never changed");
  }
  if (c.source_shape == SourceShape::kSymlink) {
    require(is_symlink_to(c.argument, folder().work + "/real.src"),
            "a symbolic link to the source stays one");
  }
  if (status == talint::kExitCouldNotRun) {
    if (!c.old_text_at.empty()) {
      require(read_file(c.old_text_at) == kOldListing && mode_of(c.old_text_at) == c.old_mode,
              "a failed run leaves the old listing as it was");
    }
    if (c.listing_shape == ListingShape::kAbsent && !c.named_like_listing) {
      require(absent(c.listing), "a failed run creates no listing");
    }
  } else {
    require(read_file(c.listing) == expected.listing,
            "a completed run's listing is whole and begins with its first line");
    if (c.old_mode != 0) {
      require(mode_of(c.listing) == c.old_mode, "a replaced listing keeps its permission bits");
    }
    if (c.listing_shape == ListingShape::kSymlink ||
        c.listing_shape == ListingShape::kDanglingSymlink) {
      require(is_symlink_to(c.listing, target) && read_file(target) == expected.listing,
              "a listing that is a symbolic link is written where it points");
      entries.insert("target.lst");
    }
    if (c.listing_shape == ListingShape::kHardLinked) {
      require(read_file("twin.lst") == expected.listing,
              "a listing with a second name is written in place");
    }
    entries.insert(c.listing);
  }
  require(folder_entries() == entries, "a run leaves no other file behind");
}

void run_one(uint8_t shape, std::string_view text) {
  const Case c = decode(shape);
  if (!inside_folder(c.listing)) return;
  set_up(c, argument_form(shape & 7).directory, text);
  const std::set<std::string> before = folder_entries();
  const Expected expected = expect(c, text);

  const int status = run_talint(c.argument);
  require(status == talint::kExitClean || status == talint::kExitCouldNotRun ||
              status == talint::kExitErrorsFound,
          "the exit status is 0, 1 or 2");
  require(status == expected.status, "the exit status is the one the check and the files call for");
  const std::string out = read_file(folder().out);
  const std::size_t banner_end = out.find('\n');
  require(out.compare(0, kBannerStart.size(), kBannerStart) == 0 &&
              banner_end != std::string::npos &&
              out.compare(banner_end + 1, std::string::npos, "\n" + expected.out) == 0,
          "standard output is the banner, a blank line and what the check wrote");
  check_files(c, text, expected, status, before);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/talint-fuzz-files-XXXXXX";
  require(mkdtemp(root.data()) != nullptr, "the fuzzer can make its folder");
  Folder& f = folder();
  f.root = root;
  f.work = root + "/work";
  f.out = root + "/out";
  fs::create_directory(f.work);
  f.home = open(".", O_RDONLY | O_DIRECTORY);
  f.work_fd = open(f.work.c_str(), O_RDONLY | O_DIRECTORY);
  require(f.home >= 0 && f.work_fd >= 0, "the fuzzer can open its folder");
  std::atexit(remove_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  uint8_t shape = size > 0 ? data[0] : 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  std::string_view text =
      size > 0 ? std::string_view(bytes + 1, size - 1) : std::string_view(bytes, 0);
  // Each run works in the folder and gives the fuzzer its own directory back,
  // so that the fuzzer's relative paths keep their meaning.
  require(fchdir(folder().work_fd) == 0, "the fuzzer can enter its folder");
  empty_folder();
  run_one(shape, text);
  require(fchdir(folder().home) == 0, "the fuzzer can leave its folder");
  return 0;
}
