// The sarif output: a SARIF 2.1.0 log of one run, for code-scanning
// services. Columns are counted in Unicode characters, as the format allows,
// so the regions hold wherever a line has bytes of 128 and more.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/format/source_result.h"
#include "src/ground/text_sink.h"

namespace talint {

// `current_folder` is what relative paths in the log are relative to.
void write_sarif(std::span<const SourceResult> sources, const std::filesystem::path& current_folder,
                 TextSink& out);

// A source's name as a relative URI reference: relative to `current_folder`,
// without "./", each byte outside letters, digits, "-._~" and "/" as %XX.
// The same log written as it goes: its head, each source's results as it is
// checked, then the invocation, which lists the sources that could not be
// checked. Only the source being written is held.
struct SarifWriter {
  struct Failure {
    std::string uri;
    std::string problem;
  };
  TextSink* out = nullptr;
  std::filesystem::path current_folder;
  std::size_t results = 0;  // written so far
  std::vector<Failure> failures;
};
void begin_sarif(SarifWriter& writer);
void write_sarif_source(SarifWriter& writer, const SourceResult& source);
void end_sarif(SarifWriter& writer);

std::string relative_uri(std::string_view source_name, const std::filesystem::path& current_folder);

}  // namespace talint
