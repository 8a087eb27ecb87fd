// What becomes of the listing's file, through the built binary: a run that
// does not complete leaves the old listing byte for byte, one that completes
// replaces it whole, and a listing that is more than a plain file stays what
// it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/binary_run.h"
#include "tests/test_files.h"

namespace fs = std::filesystem;

namespace {

using talint_test::kBannerAndBlank;
using talint_test::kListingOfEmptyMain;
using talint_test::names_in;
using talint_test::Outcome;
using talint_test::read_file;
using talint_test::write_file;

using ListingFileTest = talint_test::BinaryTest;

constexpr const char* kOldListing = "Source file = \"an earlier run\"\nand the rest of it\n";

// A source of `count` global variables, none of them used: its listing holds
// every name three times, its standard output one line per name.
std::string many_unused_globals(int count) {
  std::string text = "int ";
  for (int i = 0; i < count; ++i) {
    text += (i ? ", g" : "g") + std::to_string(100000 + i);
  }
  return text + ";\n{ }\n";
}

struct stat stat_of(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

TEST_F(ListingFileTest, CompletedRunReplacesTheListingWhole) {
  write_file(dir_ / "prog.src", "{ }");
  write_file(dir_ / "prog.lst", std::string(200 * 1024, '#'));  // longer than the new one
  Outcome o = run("prog.src");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(read_file(dir_ / "prog.lst"),
            std::string("Source file = \"prog.src\"\n") + kListingOfEmptyMain);
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"io", "prog.lst", "prog.src"}));
}

// The new listing is renamed into place: its bits are the old listing's, or
// for a first listing what creating a file gives under the umask.
TEST_F(ListingFileTest, KeepsThePermissionBits) {
  struct Case {
    mode_t old_mode;  // 0: no listing yet
    const char* umask;
    mode_t expected;
  } cases[] = {{0640, "022", 0640}, {0604, "077", 0604}, {0755, "022", 0755},
               {0, "022", 0644},    {0, "027", 0640},    {0, "002", 0664}};
  write_file(dir_ / "prog.src", "{ }");
  for (const Case& c : cases) {
    fs::remove(dir_ / "prog.lst");
    if (c.old_mode != 0) {
      write_file(dir_ / "prog.lst", kOldListing);
      ASSERT_EQ(chmod((dir_ / "prog.lst").c_str(), c.old_mode), 0);
    }
    Outcome o = shell(std::string("umask ") + c.umask + " && \"$TALINT\" prog.src");
    EXPECT_EQ(o.status, 0) << c.umask;
    EXPECT_EQ(stat_of(dir_ / "prog.lst").st_mode & 07777, c.expected)
        << std::oct << c.old_mode << " " << c.umask;
  }
  if (geteuid() == 0) {  // and someone else's listing stays theirs
    ASSERT_EQ(chown((dir_ / "prog.lst").c_str(), 65534, 65534), 0);
    EXPECT_EQ(run("prog.src").status, 0);
    EXPECT_EQ(stat_of(dir_ / "prog.lst").st_uid, 65534u);
    EXPECT_EQ(stat_of(dir_ / "prog.lst").st_gid, 65534u);
  }
}

// A symbolic link, a file of several links and a device stay what they are:
// the listing is written through them.
TEST_F(ListingFileTest, WritesInPlaceWhereRenamingWouldChangeWhatTheListingIs) {
  const std::string listing = std::string("Source file = \"prog.src\"\n") + kListingOfEmptyMain;
  write_file(dir_ / "prog.src", "{ }");
  fs::create_directory(dir_ / "kept");

  write_file(dir_ / "kept" / "real.lst", kOldListing);
  fs::create_symlink("kept/real.lst", dir_ / "prog.lst");
  EXPECT_EQ(run("prog.src").status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "prog.lst"));
  EXPECT_EQ(read_file(dir_ / "kept" / "real.lst"), listing);
  fs::remove(dir_ / "prog.lst");

  write_file(dir_ / "prog.lst", kOldListing);
  fs::create_hard_link(dir_ / "prog.lst", dir_ / "kept" / "other.lst");
  EXPECT_EQ(run("prog.src").status, 0);
  EXPECT_TRUE(fs::equivalent(dir_ / "prog.lst", dir_ / "kept" / "other.lst"));
  EXPECT_EQ(read_file(dir_ / "kept" / "other.lst"), listing);
  fs::remove(dir_ / "prog.lst");

  fs::create_symlink("/dev/null", dir_ / "prog.lst");
  Outcome o = run("prog.src");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "\n\tNo error detected.\n");
  EXPECT_TRUE(fs::is_symlink(dir_ / "prog.lst"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"io", "kept", "prog.lst", "prog.src"}));
  EXPECT_EQ(names_in(dir_ / "kept"), (std::vector<std::string>{"other.lst", "real.lst"}));
}

// A folder that takes no new file: the listing, which may be written, is
// written in place as it always was.
TEST_F(ListingFileTest, WritesInPlaceInAFolderThatIsNotWritable) {
  const fs::path folder = dir_ / "locked";
  fs::create_directory(folder);
  write_file(folder / "prog.src", "{ }");
  write_file(folder / "prog.lst", kOldListing);
  talint_test::RunAs as;
  as_unprivileged_user(as);
  if (HasFatalFailure() || IsSkipped()) return;
  if (as.uid != 0) {  // root writes anywhere: the folder is closed to nobody, who owns the listing
    ASSERT_EQ(chown((folder / "prog.lst").c_str(), as.uid, as.gid), 0);
  } else {
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  }
  const ino_t inode = stat_of(folder / "prog.lst").st_ino;

  Outcome o = shell("\"$TALINT\" prog.src", folder, as);
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(read_file(folder / "prog.lst"),
            std::string("Source file = \"prog.src\"\n") + kListingOfEmptyMain);
  EXPECT_EQ(stat_of(folder / "prog.lst").st_ino, inode);
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"prog.lst", "prog.src"}));
}

// The source is a FIFO that the test fills: talint has written more than one
// block of the listing, then waits for the rest of its source, and is killed
// there. Only SIGKILL leaves the temporary file behind.
TEST_F(ListingFileTest, KilledRunLeavesTheOldListing) {
  std::signal(SIGPIPE, SIG_IGN);  // should talint go first, a write here must fail, not kill
  std::string first_part;
  for (int i = 0; i < 20000; ++i) first_part += "const C" + std::to_string(100000 + i) + " 0;\n";
  first_part += "int g;\n" + std::string(200 * 1024, ' ');  // ends the constants, fills reads
  for (int signal_number : {SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    fs::remove(dir_ / "big.src");
    ASSERT_EQ(mkfifo((dir_ / "big.src").c_str(), 0644), 0);
    write_file(dir_ / "big.lst", kOldListing);
    pid_t child = talint_test::start_shell(dir_, io_, "exec \"$TALINT\" big.src");
    struct Reap {  // a run left waiting when the test stops early
      pid_t pid;
      ~Reap() {
        if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
      }
    } reap{child};

    int fd = -1;
    for (int tries = 0; fd < 0 && tries < 3000; ++tries) {  // until talint opens it
      fd = open((dir_ / "big.src").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fcntl(fd, F_SETFL, 0), 0);
    ASSERT_EQ(write(fd, first_part.data(), first_part.size()),
              static_cast<ssize_t>(first_part.size()));

    std::string temporary;
    for (int tries = 0; temporary.empty() && tries < 3000; ++tries) {
      for (const std::string& name : names_in(dir_)) {
        if (name.rfind(".big.lst.", 0) == 0 && fs::file_size(dir_ / name) > 0) temporary = name;
      }
      if (temporary.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(temporary.empty()) << "no listing written half-way";
    EXPECT_EQ(read_file(dir_ / "big.lst"), kOldListing);

    kill(child, signal_number);
    Outcome o = talint_test::finish_shell(child, io_);
    reap.pid = 0;
    close(fd);
    EXPECT_EQ(o.signal, signal_number);
    EXPECT_EQ(read_file(dir_ / "big.lst"), kOldListing);
    std::vector<std::string> left = {"big.lst", "big.src", "io"};
    if (signal_number == SIGKILL && !temporary.empty()) left.insert(left.begin(), temporary);
    EXPECT_EQ(names_in(dir_), left);
    if (!temporary.empty()) fs::remove(dir_ / temporary);
  }
}

// A small file system that the listing does not fit on.
TEST_F(ListingFileTest, FullFileSystemLeavesTheOldListing) {
  const fs::path small = dir_ / "small";
  fs::create_directory(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                 << "): the full file system is not tested";
  }
  struct Unmount {
    const fs::path& at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  write_file(small / "big.src", many_unused_globals(20000));  // about 140 KiB; the listing 3 times
  write_file(small / "big.lst", kOldListing);

  Outcome o = run("small/big.src");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "talint: cannot write small/big.lst: No space left on device\n");
  EXPECT_EQ(read_file(small / "big.lst"), kOldListing);
  EXPECT_EQ(names_in(small), (std::vector<std::string>{"big.lst", "big.src"}));
}

// A listing that is a file mounted over another (as a container mounts one
// in) cannot be renamed over: it is written in place, whole.
TEST_F(ListingFileTest, MountedListingIsWrittenInPlace) {
  write_file(dir_ / "prog.src", "{ }");
  write_file(dir_ / "prog.lst", kOldListing);
  write_file(dir_ / "outside.lst", kOldListing);
  if (mount((dir_ / "outside.lst").c_str(), (dir_ / "prog.lst").c_str(), nullptr, MS_BIND,
            nullptr) != 0) {
    GTEST_SKIP() << "cannot bind-mount a file here (" << std::strerror(errno)
                 << "): written in place through a failing rename instead, in ListingFileUnitTest";
  }
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir_ / "prog.lst"};

  Outcome o = run("prog.src");
  EXPECT_EQ(o.status, 0) << o.err;
  const std::string listing = std::string("Source file = \"prog.src\"\n") + kListingOfEmptyMain;
  EXPECT_EQ(read_file(dir_ / "prog.lst"), listing);
  EXPECT_EQ(read_file(dir_ / "outside.lst"), listing);
  EXPECT_EQ(names_in(dir_),
            (std::vector<std::string>{"io", "outside.lst", "prog.lst", "prog.src"}));
}

// Reading a process's own memory at offset 0 fails: the source is a link to
// /proc/self/mem, which in talint is talint's.
TEST_F(ListingFileTest, ReadErrorLeavesTheOldListing) {
  if (!fs::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem: read error not tested";
  fs::create_symlink("/proc/self/mem", dir_ / "mem.src");
  write_file(dir_ / "mem.lst", kOldListing);
  Outcome o = run("mem.src");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, "talint: cannot read mem.src: Input/output error\n");
  EXPECT_EQ(read_file(dir_ / "mem.lst"), kOldListing);
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"io", "mem.lst", "mem.src"}));
}

// Past the file size limit a write fails like any other, instead of SIGXFSZ
// killing the run without a word.
TEST_F(ListingFileTest, FileSizeLimitIsAFailedWrite) {
  write_file(dir_ / "big.src", many_unused_globals(20000));
  write_file(dir_ / "big.lst", kOldListing);
  Outcome listing = shell("ulimit -f 64 && \"$TALINT\" big.src >/dev/null");
  EXPECT_EQ(listing.status, 1);
  EXPECT_EQ(listing.err, "talint: cannot write big.lst: File too large\n");
  EXPECT_EQ(read_file(dir_ / "big.lst"), kOldListing);
  EXPECT_EQ(names_in(dir_), (std::vector<std::string>{"big.lst", "big.src", "io"}));

  fs::remove(dir_ / "big.lst");
  fs::create_symlink("/dev/null", dir_ / "big.lst");
  Outcome out = shell("ulimit -f 64 && \"$TALINT\" big.src");
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.err, "talint: cannot write standard output: File too large\n");
}

// A FIFO is written in place when someone reads it, and is refused at once
// when nobody does, instead of waiting for a reader.
TEST_F(ListingFileTest, FifoAsListing) {
  write_file(dir_ / "prog.src", "{ }");
  ASSERT_EQ(mkfifo((dir_ / "prog.lst").c_str(), 0644), 0);
  Outcome o = shell("timeout 10 \"$TALINT\" prog.src");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, std::string(kBannerAndBlank) + "Error: prog.lst cannot create.\n");

  int reader = open((dir_ / "prog.lst").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  o = shell("timeout 10 \"$TALINT\" prog.src");
  std::string received;
  char buffer[4096];
  for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
  close(reader);
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(received, std::string("Source file = \"prog.src\"\n") + kListingOfEmptyMain);
  EXPECT_TRUE(fs::is_fifo(dir_ / "prog.lst"));
}

}  // namespace
