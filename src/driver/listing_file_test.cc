#include "src/driver/listing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_files.h"

namespace talint {
namespace {

namespace fs = std::filesystem;

int failing_errno = 0;
int failing_rename(const char*, const char*) {
  errno = failing_errno;
  return -1;
}

// A rename that fails because the listing is a mount point (EBUSY) or on
// another file system (EXDEV) gives way to writing in place; any other
// failure leaves the old listing.
TEST(ListingFileUnitTest, RenameThatCannotBeDoneWritesInPlace) {
  char pattern[] = "/tmp/talint-listing-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const struct {
    int error;
    int returned;
    const char* left;
  } cases[] = {{EBUSY, 0, "new\n"}, {EXDEV, 0, "new\n"}, {EIO, EIO, "old\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    talint_test::write_file(dir / "prog.lst", "old\n");
    struct stat before;
    ASSERT_EQ(stat((dir / "prog.lst").c_str(), &before), 0);
    ListingFile listing;
    listing.name = (dir / "prog.lst").string();
    ASSERT_TRUE(open_listing(listing));
    ASSERT_FALSE(listing.temporary.empty());
    std::fputs("new\n", listing.file);
    failing_errno = c.error;
    listing.rename_file = failing_rename;
    EXPECT_EQ(close_listing(listing, true), c.returned);
    EXPECT_EQ(talint_test::read_file(dir / "prog.lst"), c.left);
    struct stat after;
    ASSERT_EQ(stat((dir / "prog.lst").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace talint
