// The rules as a user asks about them: `talint --list-rules`, as a table or
// a json document, and `talint --explain RULE`. The texts are the rule
// table's (src/ground/rules.h), as doc/language.md shows them.
#pragma once

#include "src/ground/rules.h"
#include "src/ground/text_sink.h"

namespace talint {

// One line per rule: its id, its severity and its summary, under a heading.
void write_rule_list(TextSink& out);

// {"tool": ..., "rules": [{"id", "severity", "summary", "description", "why",
// "help", "messages"}]}.
void write_rule_list_json(TextSink& out);

// What the rule finds, why it matters, how to mend it, and its examples with
// what talint prints for them.
void write_explanation(const RuleInfo& rule, TextSink& out);

// `text` in lines of at most `width` characters after `indent` blanks,
// broken at blanks; a word longer than a line stands alone on one.
void write_wrapped(std::string_view text, std::size_t indent, std::size_t width, TextSink& out);

}  // namespace talint
