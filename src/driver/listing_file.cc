#include "src/driver/listing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace talint {

namespace {

// The one piece of process state: a signal handler can reach nothing else.
// Each listing written at the same time has its own slot.
std::array<std::atomic<const char*>, kMaxListingsAtOnce> pending_temporary{};

// A name no file is likely to have yet; O_EXCL makes sure.
std::string temporary_name(const std::string& name, unsigned attempt) {
  const std::size_t slash = name.rfind('/');
  const std::size_t file_start = slash == std::string::npos ? 0 : slash + 1;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t bits = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
                  (static_cast<uint64_t>(getpid()) << 20) ^ attempt;
  bits *= 0x9E3779B97F4A7C15u;
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(6, 'x');
  for (char& c : suffix) {
    c = kLetters[(bits >> 58) % 62];
    bits *= 0x9E3779B97F4A7C15u;
    bits += 1;
  }
  return name.substr(0, file_start) + "." + name.substr(file_start) + "." + suffix;
}

// Creates the temporary file, with the bits a new listing gets (0666 less the
// umask, as creating the listing itself gives). -1 with errno on failure.
int create_temporary(ListingFile& listing) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporary_name(listing.name, attempt);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      listing.temporary = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Gives the temporary file the old listing's owner and permission bits; false
// when the owner cannot be kept (a listing of someone else's).
bool take_over(int fd, const struct stat& old) {
  struct stat now;
  if (fstat(fd, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0) {
    return false;
  }
  // After fchown, which clears the set-id bits.
  return fchmod(fd, old.st_mode & 07777) == 0;
}

void discard_temporary(ListingFile& listing) {
  pending_temporary[listing.slot].store(nullptr);
  unlink(listing.temporary.c_str());
  listing.temporary.clear();
}

// As a plain create-or-replace does, except that a FIFO nobody reads is
// refused at once instead of waiting for a reader.
int open_in_place(const std::string& name) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  int flags = fcntl(fd, F_GETFL);
  if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Copies the complete temporary file into the listing, for a listing that
// cannot be replaced by renaming (a file mounted over, another file system):
// written in place, as such a listing always was. 0 or the errno.
int copy_in_place(const std::string& temporary, const std::string& name) {
  const int from = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return errno;
  const int to = open_in_place(name);
  if (to < 0) {
    const int error = errno;
    close(from);
    return error;
  }
  int error = 0;
  char block[64 * 1024];
  for (;;) {
    const ssize_t got = read(from, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = errno;
      break;
    }
    for (ssize_t done = 0; done < got && error == 0;) {
      const ssize_t put = write(to, block + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno != EINTR) error = errno;
      if (put > 0) done += put;
    }
    if (error != 0) break;
  }
  close(from);
  if (close(to) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

bool open_listing(ListingFile& listing) {
  listing.temporary.clear();
  listing.file = nullptr;
  struct stat old;
  const bool exists = lstat(listing.name.c_str(), &old) == 0;
  // A listing its user may not write is refused below as it always was, not replaced.
  const bool replaceable =
      exists ? S_ISREG(old.st_mode) && old.st_nlink == 1 &&
                   faccessat(AT_FDCWD, listing.name.c_str(), W_OK, AT_EACCESS) == 0
             : errno == ENOENT;
  int fd = -1;
  if (replaceable) {
    fd = create_temporary(listing);
    if (fd >= 0 && exists && !take_over(fd, old)) {
      close(fd);
      discard_temporary(listing);
      fd = -1;
    } else if (fd < 0 && (listing.whole_or_nothing ||
                          (errno != EACCES && errno != EPERM && errno != ENAMETOOLONG))) {
      // Neither a new file nor, in place, the old one could be written
      // (a full disk, a read-only file system): leave the old one alone.
      return false;
    }
  }
  if (fd >= 0) {
    pending_temporary[listing.slot].store(listing.temporary.c_str());
  } else {
    fd = open_in_place(listing.name);
    if (fd < 0) return false;
  }
  listing.file = fdopen(fd, "wb");
  if (!listing.file) {
    int error = errno;
    close(fd);
    if (!listing.temporary.empty()) discard_temporary(listing);
    errno = error;
    return false;
  }
  return true;
}

int close_listing(ListingFile& listing, bool keep) {
  int error = 0;
  errno = 0;
  if (std::fclose(listing.file) != 0) error = errno ? errno : EIO;
  listing.file = nullptr;
  if (listing.temporary.empty()) return error;
  if (keep && error == 0) {
    // No longer the handler's to remove: from here on it may be the listing.
    pending_temporary[listing.slot].store(nullptr);
    if (listing.rename_file(listing.temporary.c_str(), listing.name.c_str()) == 0) {
      listing.temporary.clear();
      return 0;
    }
    error = errno;
    if ((error == EBUSY || error == EXDEV) && !listing.whole_or_nothing) {
      error = copy_in_place(listing.temporary, listing.name);
    }
  }
  discard_temporary(listing);
  return error;
}

void remove_temporary_listings() {
  for (const std::atomic<const char*>& temporary : pending_temporary) {
    if (const char* name = temporary.load()) unlink(name);
  }
}

}  // namespace talint
