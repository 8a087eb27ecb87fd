// The gnu output: one line per diagnostic, "FILE:LINE:COL: SEVERITY: MESSAGE
// [RULE]", and one per note, "FILE:LINE:COL: note: TEXT", as compilers write
// them and editors, make and CI runners read them. No banner, no summary.
#pragma once

#include <span>
#include <string>

#include "src/format/source_result.h"
#include "src/ground/text_sink.h"

namespace talint {

void write_gnu(const SourceResult& source, TextSink& out);
void write_gnu(std::span<const SourceResult> sources, TextSink& out);

}  // namespace talint
