#include "src/driver/command_line.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "src/driver/check.h"
#include "src/driver/listing_file.h"
#include "src/ground/text_sink.h"

namespace talint {

namespace {

constexpr const char* kBanner =
    "<<<< Grammar checker for TALON--  talint " TALINT_VERSION " >>>>\n";

// True when writing `listing_name` would replace the open source file.
bool would_overwrite(const std::string& source_name, const std::string& listing_name,
                     std::FILE* source) {
  if (listing_name == source_name) return true;
  struct stat source_stat, listing_stat;
  if (fstat(fileno(source), &source_stat) != 0) return false;
  if (stat(listing_name.c_str(), &listing_stat) != 0) return false;
  return source_stat.st_dev == listing_stat.st_dev && source_stat.st_ino == listing_stat.st_ino;
}

std::FILE* open_source(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) return nullptr;
  struct stat st;
  // A directory opens for reading but reads nothing.
  if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

// True when standard output is the very file the listing would be written
// to, as after `talint prog.src > prog.lst`. Devices such as /dev/null, which
// both may share harmlessly, do not count.
bool output_is_listing(const std::string& listing_name) {
  struct stat out_stat, listing_stat;
  if (fstat(fileno(stdout), &out_stat) != 0) return false;
  if (stat(listing_name.c_str(), &listing_stat) != 0) return false;
  return S_ISREG(listing_stat.st_mode) && out_stat.st_dev == listing_stat.st_dev &&
         out_stat.st_ino == listing_stat.st_ino;
}

void report_write_failure(const std::string& what, int error) {
  std::fprintf(stderr, "talint: cannot write %s: %s\n", what.c_str(), std::strerror(error));
}

// Flushes standard output; a failure turns any status into "could not run".
int finish_output(TextSink& out, int status) {
  if (!sink_finish(out)) {
    report_write_failure("standard output", out.write_error);
    return kExitCouldNotRun;
  }
  return status;
}

}  // namespace

std::string derive_listing_name(const std::string& source_name) {
  // A dot that begins the file name (".hidden") is part of the name, and dots
  // in the folders above it are none of the listing's business.
  const std::size_t slash = source_name.rfind('/');
  const std::size_t file_start = slash == std::string::npos ? 0 : slash + 1;
  return source_name.substr(0, source_name.find('.', file_start + 1)) + ".lst";
}

int run_command_line(int argc, char** argv) {
  if (argc == 2) {
    // Checked before the banner, which would otherwise go into the listing.
    const std::string listing_name = derive_listing_name(argv[1]);
    if (output_is_listing(listing_name)) {
      std::fprintf(stderr, "talint: standard output is the listing %s\n", listing_name.c_str());
      return kExitCouldNotRun;
    }
  }
  TextSink out = sink_to_file(stdout);
  sink_write(out, kBanner);
  sink_write(out, "\n");
  if (argc != 2) {
    sink_write(out, "Usage: talint source\n");
    return finish_output(out, kExitCouldNotRun);
  }
  const std::string source_name = argv[1];
  std::FILE* source = open_source(source_name);
  if (!source) {
    sink_printf(out, "Error: %s not found.\n", source_name.c_str());
    return finish_output(out, kExitCouldNotRun);
  }
  ListingFile listing_file{derive_listing_name(source_name), {}, nullptr};
  const std::string& listing_name = listing_file.name;
  if (would_overwrite(source_name, listing_name, source)) {
    sink_printf(out, "Error: %s would overwrite the source.\n", listing_name.c_str());
    std::fclose(source);
    return finish_output(out, kExitCouldNotRun);
  }
  if (!open_listing(listing_file)) {
    sink_printf(out, "Error: %s cannot create.\n", listing_name.c_str());
    std::fclose(source);
    return finish_output(out, kExitCouldNotRun);
  }

  TextSink listing = sink_to_file(listing_file.file);
  CheckResult result = check_source({source_name, source, {}}, out, listing);
  std::fclose(source);

  int status = result.error_count == 0 ? kExitClean : kExitErrorsFound;
  // A listing of a source not read to its end is no result: the old one stays.
  bool listing_ok = sink_finish(listing);
  int close_error = close_listing(listing_file, listing_ok && result.read_error == 0);
  if (listing_ok && close_error != 0) {
    listing.write_error = close_error;
    listing_ok = false;
  }
  if (!listing_ok) {
    report_write_failure(listing_name, listing.write_error);
    status = kExitCouldNotRun;
  }
  if (result.read_error != 0) {
    std::fprintf(stderr, "talint: cannot read %s: %s\n", source_name.c_str(),
                 std::strerror(result.read_error));
    status = kExitCouldNotRun;
  }
  return finish_output(out, status);
}

}  // namespace talint
