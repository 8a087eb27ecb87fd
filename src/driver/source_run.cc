#include "src/driver/source_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "src/check/check.h"
#include "src/driver/listing_file.h"
#include "src/ground/escaped_text.h"

namespace talint {

namespace {

// True when writing `listing_name` would replace the open source file.
bool would_overwrite(const std::string& source_path, const std::string& listing_name,
                     const struct stat& source_stat) {
  if (!source_path.empty() && listing_name == source_path) return true;
  struct stat listing_stat;
  if (stat(listing_name.c_str(), &listing_stat) != 0) return false;
  return source_stat.st_dev == listing_stat.st_dev && source_stat.st_ino == listing_stat.st_ino;
}

// A source this size or smaller is read whole, with one read, and checked in
// memory; a larger one is streamed. Reading it so takes none of the C
// library's locks, which the workers of a run would otherwise take turns at.
constexpr off_t kReadWhole = 64 * 1024;

// The file opened for reading, as `st` describes it; -1 with `error` set when
// it cannot be (a directory opens, but reads nothing).
int open_source_file(const std::string& path, struct stat& st, int& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    return -1;
  }
  return fd;
}

// Every byte of the file into `text`, which has room for `size` and one
// more, so that a file that has not grown since is read in one call and its
// end seen in a second. The errno of a failed read, or 0.
int read_whole(int fd, std::size_t size, std::string& text) {
  text.resize(size + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) text.resize(text.size() * 2);
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      text.resize(got);
      return n < 0 ? errno : 0;
    }
    got += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::FILE* open_source(const std::string& path, int& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = errno;
    return nullptr;
  }
  struct stat st;
  // A directory opens for reading but reads nothing.
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    std::fclose(file);
    return nullptr;
  }
  return file;
}

int read_all(std::FILE* file, std::string& text) {
  constexpr std::size_t kBlock = 64 * 1024;
  // A file's size is known: one allocation instead of a doubling's copies.
  struct stat st;
  if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    text.reserve(static_cast<std::size_t>(st.st_size) + kBlock);
  }
  for (;;) {
    const std::size_t old_size = text.size();
    text.resize(old_size + kBlock);
    const std::size_t got = std::fread(text.data() + old_size, 1, kBlock, file);
    text.resize(old_size + got);
    if (got < kBlock) break;
  }
  return std::ferror(file) ? (errno ? errno : EIO) : 0;
}

namespace {

// A regular file, which can be read again from its start: the outputs that
// show lines keep only those of its records instead of its whole text.
bool reads_again(std::FILE* file) {
  struct stat st;
  return file != stdin && fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
}

// Every line a record, one of its notes or one of its fixes stands on.
std::vector<int64_t> lines_shown(const std::vector<DiagnosticRecord>& records) {
  std::vector<int64_t> lines;
  const auto add = [&](const SourceRange& r) {
    lines.push_back(r.begin.line);
    lines.push_back(r.end.line);
  };
  for (const DiagnosticRecord& record : records) {
    add(record.range);
    for (const DiagnosticNote& note : record.notes) {
      if (note.has_range) add(note.range);
    }
    for (const Fix& fix : record.fixes) {
      for (const TextEdit& edit : fix.edits) add(edit.range);
    }
  }
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

}  // namespace

SourceOutcome run_source(const SourceJob& job, const SourceRunMode& mode, TextSink& out,
                         unsigned slot) {
  SourceOutcome o;
  if (job.refused != SourceRefusal::none) {
    o.refusal = job.refused;
    o.refusal_error = job.refused_error;
    return o;
  }
  const bool from_stdin = job.path.empty();
  // A source read already (standard input after its fixes) is not read again.
  int fd = -1;
  struct stat st {};
  bool stat_known = false;      // `st` describes the source
  std::FILE* source = nullptr;  // the source streamed, or
  bool whole = false;           // read whole into `whole_text`
  std::string whole_text;
  if (!job.text) {
    if (from_stdin) {
      source = stdin;
      stat_known = fstat(STDIN_FILENO, &st) == 0;
    } else {
      fd = open_source_file(job.path, st, o.refusal_error);
      if (fd < 0) {
        o.refusal = SourceRefusal::not_found;
        return o;
      }
      stat_known = true;
      // The outputs that show lines read a regular file again for them.
      whole = S_ISREG(st.st_mode) && st.st_size <= kReadWhole && !mode.keep_text;
      if (!whole && !(source = fdopen(fd, "rb"))) {
        o.refusal_error = errno;
        o.refusal = SourceRefusal::not_found;
        close(fd);
        return o;
      }
    }
  }
  const auto close_source = [&] {
    if (source && !from_stdin) {
      std::fclose(source);
    } else if (whole) {
      close(fd);
    }
    source = nullptr;
    whole = false;
  };
  ListingFile listing_file;
  listing_file.slot = slot;
  if (job.listing) {
    listing_file.name = *job.listing;
    if (stat_known && would_overwrite(job.path, listing_file.name, st)) {
      o.refusal = SourceRefusal::would_overwrite;
      close_source();
      return o;
    }
    if (!open_listing(listing_file)) {
      o.refusal = SourceRefusal::cannot_create;
      o.refusal_error = errno;
      close_source();
      return o;
    }
  }

  CheckInput input;
  // The diagnostics and the listing's first line show it, a line each.
  input.source_name = escape_controls(job.name);
  if (job.text) {
    if (mode.keep_text) o.text = *job.text;
    input.text = *job.text;
  } else if (whole) {
    o.read_error = read_whole(fd, static_cast<std::size_t>(st.st_size), whole_text);
    close_source();
    input.text = whole_text;
  } else if (mode.keep_text && !reads_again(source)) {
    o.read_error = read_all(source, o.text);
    input.text = o.text;
  } else {
    input.file = source;
    if (stat_known && S_ISREG(st.st_mode)) input.file_size = static_cast<uint64_t>(st.st_size);
  }
  input.depth = mode.depth;
  input.classic_output = mode.depth == CheckDepth::classic;
  input.summary_names_source = mode.summary_names_source;
  input.summary_only_if_found = mode.summary_only_if_found;
  input.rules = mode.rules;
  TextSink listing = job.listing ? sink_to_file(listing_file.file) : sink_to_nothing();
  CheckResult result = check_source(input, out, listing);
  o.error_count = result.error_count;
  o.rule_counts = result.rule_counts;
  o.records = std::move(result.records);
  // A file read once more for the lines its records stand on, and only those.
  if (mode.keep_text && input.file && !o.records.empty() && result.read_error == 0 &&
      std::fseek(source, 0, SEEK_SET) == 0) {
    o.lines = keep_lines(source, lines_shown(o.records));
    o.has_lines = true;
  }
  close_source();
  if (o.read_error == 0) o.read_error = result.read_error;

  if (job.listing) {
    // A listing of a source not read to its end is no result: the old one stays.
    bool listing_ok = sink_finish(listing);
    const int close_error = close_listing(listing_file, listing_ok && o.read_error == 0);
    if (listing_ok && close_error != 0) {
      listing.write_error = close_error;
      listing_ok = false;
    }
    if (!listing_ok) o.listing_error = listing.write_error;
    o.listing_written = listing_ok && o.read_error == 0;
  }
  return o;
}

bool output_is_listing(const std::string& listing_name) {
  struct stat out_stat, listing_stat;
  if (fstat(fileno(stdout), &out_stat) != 0) return false;
  if (stat(listing_name.c_str(), &listing_stat) != 0) return false;
  return S_ISREG(listing_stat.st_mode) && out_stat.st_dev == listing_stat.st_dev &&
         out_stat.st_ino == listing_stat.st_ino;
}

}  // namespace talint
