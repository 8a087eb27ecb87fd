// One source of a command line: opened, checked and its listing written as
// the options say. What went wrong is kept as its cause, so that each output
// format can tell it in its own way.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "src/check/depth.h"
#include "src/format/source_lines.h"
#include "src/ground/diagnostic_record.h"
#include "src/ground/rules.h"
#include "src/ground/text_sink.h"

namespace talint {

// Why a source was not checked at all.
enum class SourceRefusal : uint8_t {
  none,
  not_found,        // it cannot be opened for reading
  would_overwrite,  // its listing would replace it, or another source of the run
  listing_taken,    // its listing is that of an earlier source of the run
  cannot_create,    // its listing cannot be created
  empty_folder,     // a folder given as a source holds none
  folder_unread,    // a folder given as a source cannot be read
};

struct SourceJob {
  std::string name;                    // shown in the output: the argument, or the stdin name
  std::string path;                    // the file to read; empty for standard input
  std::optional<std::string> listing;  // the listing to write, if any
  const std::string* text = nullptr;   // the source's bytes when read already, else none
  // Known before the run: a folder's fault (empty_folder or folder_unread,
  // with its errno), or a listing that may not be written (plan_listings).
  SourceRefusal refused = SourceRefusal::none;
  int refused_error = 0;
  std::string listing_owner;  // listing_taken: the name of the source that writes it
};

struct SourceRunMode {
  // classic: the classic lines and summary go to `out`; deeper, every
  // diagnostic is kept as a record.
  CheckDepth depth = CheckDepth::classic;
  bool keep_text = false;       // the source's bytes are kept, for outputs that show its lines
  RuleMask rules = kEveryRule;  // the rules reported
  bool summary_names_source = false;   // the classic summary says which source it is about
  bool summary_only_if_found = false;  // and is left out for a source without a diagnostic
};

struct SourceOutcome {
  SourceRefusal refusal = SourceRefusal::none;
  int refusal_error = 0;         // errno for not_found and cannot_create
  int read_error = 0;            // errno of a failed read, 0 if none
  int listing_error = 0;         // errno of a failed write of the listing, 0 if none
  bool listing_written = false;  // the listing is complete and in place
  int64_t error_count = 0;       // the diagnostics reported, of either severity
  RuleCounts rule_counts{};      // the same, by rule
  std::vector<DiagnosticRecord> records;
  std::string text;   // with keep_text, when the source cannot be read again, or
  SourceLines lines;  // only the lines its records stand on
  bool has_lines = false;
};

// True when the source was checked to its end and its listing, if any, written.
inline bool complete(const SourceOutcome& o) {
  return o.refusal == SourceRefusal::none && o.read_error == 0 && o.listing_error == 0;
}

// Null, with `error` set, when the file cannot be opened for reading.
std::FILE* open_source(const std::string& path, int& error);

// The whole stream into `text`; the errno of a failed read, or 0.
int read_all(std::FILE* file, std::string& text);

// Checks one source, writing the classic lines to `out` when the mode says so.
// `slot` is the listing's slot (see ListingFile), one per worker of a run.
SourceOutcome run_source(const SourceJob& job, const SourceRunMode& mode, TextSink& out,
                         unsigned slot = 0);

// True when standard output is the very file `listing_name` names, as after
// `talint prog.src > prog.lst`. Devices such as /dev/null, which both may
// share harmlessly, do not count.
bool output_is_listing(const std::string& listing_name);

}  // namespace talint
