// The json output: one document with every source, its listing and every
// field of its diagnostic records. doc/talint-output.schema.json describes it.
#pragma once

#include <span>
#include <string>

#include "src/format/source_result.h"
#include "src/format/statistics.h"
#include "src/ground/text_sink.h"

namespace talint {

// With `statistics`, the document ends with them: a row per rule reported.
void write_json(std::span<const SourceResult> sources, TextSink& out,
                const RuleStatistics* statistics = nullptr);

}  // namespace talint
