// The json output: one document with every source, its listing and every
// field of its diagnostic records. doc/talint-output.schema.json describes it.
#pragma once

#include <span>
#include <string>

#include "src/format/source_result.h"
#include "src/ground/text_sink.h"

namespace talint {

void write_json(std::span<const SourceResult> sources, TextSink& out);

}  // namespace talint
