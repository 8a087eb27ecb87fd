#include "src/driver/command_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "src/driver/check.h"
#include "src/ground/text_sink.h"

namespace talint {

namespace {

constexpr const char* kBanner = "<<<< Grammar checker for TALON--  talint " TALINT_VERSION " >>>>\n";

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
  return source_name.substr(0, source_name.find('.')) + ".lst";
}

int run_command_line(int argc, char** argv) {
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
  const std::string listing_name = derive_listing_name(source_name);
  if (would_overwrite(source_name, listing_name, source)) {
    sink_printf(out, "Error: %s would overwrite the source.\n", listing_name.c_str());
    std::fclose(source);
    return finish_output(out, kExitCouldNotRun);
  }
  std::FILE* listing_file = std::fopen(listing_name.c_str(), "wb");
  if (!listing_file) {
    sink_printf(out, "Error: %s cannot create.\n", listing_name.c_str());
    std::fclose(source);
    return finish_output(out, kExitCouldNotRun);
  }

  TextSink listing = sink_to_file(listing_file);
  CheckResult result = check_source({source_name, source, {}}, out, listing);
  std::fclose(source);

  int status = result.error_count == 0 ? kExitClean : kExitErrorsFound;
  bool listing_ok = sink_finish(listing);
  if (std::fclose(listing_file) != 0 && listing_ok) {
    listing.write_error = errno ? errno : EIO;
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
