// The json output: one document with every source, its listing and every
// field of its diagnostic records. doc/talint-output.schema.json describes it.
#pragma once

#include <span>
#include <string>

#include "src/format/json_text.h"
#include "src/format/source_result.h"
#include "src/format/statistics.h"
#include "src/ground/text_sink.h"

namespace talint {

// With `statistics`, the document ends with them: a row per rule reported.
void write_json(std::span<const SourceResult> sources, TextSink& out,
                const RuleStatistics* statistics = nullptr);

// The same document written as it goes: its head, each source as it is
// checked, then its end with the statistics, if any. Only the source being
// written is held.
struct JsonWriter {
  TextSink* out = nullptr;
  std::size_t sources = 0;  // written so far
};
void begin_json(JsonWriter& writer);
void write_json_source(JsonWriter& writer, const SourceResult& source);
void end_json(JsonWriter& writer, const RuleStatistics* statistics = nullptr);

// One diagnostic record as the document holds it, standing `j.depth()` deep.
void write_record_json(JsonText& j, const DiagnosticRecord& record);

}  // namespace talint
