// The github output: a GitHub Actions workflow command per diagnostic,
// "::error file=F,line=L,col=C,endLine=L,endColumn=C,title=RULE::MESSAGE",
// which a runner shows as an annotation on the file. Notes follow the message
// on lines of their own. A source that could not be checked is an error
// annotation on it, with the problem.
#pragma once

#include <string>
#include <string_view>

#include "src/format/source_result.h"
#include "src/ground/text_sink.h"

namespace talint {

void write_github(const SourceResult& source, TextSink& out);

// A command's data, the text after "::": '%', CR and LF as %25, %0D, %0A.
std::string github_data(std::string_view text);
// A property's value: as data, and ':' and ',' as %3A and %2C too.
std::string github_property(std::string_view text);

}  // namespace talint
