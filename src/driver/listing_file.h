// The listing's file. A run writes a new listing beside the old one and
// renames it over the old one only once it is complete, so a run that fails
// or is killed leaves the old listing as it was. Where renaming would change
// what the listing is (a symbolic link, a file of several links, a device or
// a FIFO, a file whose owner cannot be kept) or the folder takes no new file,
// the listing is written in place.
#pragma once

#include <cstdio>
#include <string>

namespace talint {

// How many listings may be written at once: one per worker of a run.
inline constexpr unsigned kMaxListingsAtOnce = 256;

struct ListingFile {
  std::string name;       // the listing
  std::string temporary;  // the file written instead, renamed to `name` at the end; empty in place
  std::FILE* file = nullptr;
  // A file that a rename could replace is never written in place, also when
  // its folder takes no new file: a failed write would leave it cut short.
  bool whole_or_nothing = false;
  unsigned slot = 0;  // below kMaxListingsAtOnce, one for each listing written at the same time
  // How the temporary file becomes the listing; a test puts in a failing one.
  int (*rename_file)(const char* from, const char* to) = std::rename;
};

// Opens `listing.name` for writing. False, with errno set, when it cannot be created.
bool open_listing(ListingFile& listing);

// Closes the listing. With `keep`, a temporary file becomes the listing;
// without, or when closing fails, it is removed. Where the listing cannot be
// renamed over (EBUSY: a file mounted there; EXDEV), the temporary file is
// copied into it in place, unless `whole_or_nothing`. Returns 0, or the errno
// of a failed close, rename or copy.
int close_listing(ListingFile& listing, bool keep);

// Removes the temporary files of the listings in progress, as a signal
// handler does before the process dies; safe to call in one.
void remove_temporary_listings();

}  // namespace talint
