#include "src/format/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "src/format/json.h"
#include "src/format/sarif.h"
#include "src/ground/escaped_text.h"

namespace talint {
namespace {

using nlohmann::ordered_json;

// The library's own text of a value, as the outputs dumped it before.
std::string dumped(const ordered_json& value, int indent = -1) {
  return value.dump(indent, ' ', false, ordered_json::error_handler_t::replace);
}

std::string written(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

// Every escape, and every way a byte sequence can fail to be UTF-8: a lone
// continuation, a lead cut short by the end or by another byte, overlong
// forms, surrogates, values past U+10FFFF, and bytes that begin nothing.
TEST(JsonTextTest, StringsAreEscapedAsTheLibraryEscapesThem) {
  const std::vector<std::string> texts = {
      "",
      "plain",
      "quote \" and backslash \\ and slash /",
      std::string("\0\x01\x07\b\t\n\x0b\f\r\x1b\x1f\x7f", 12),
      "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\x85",
      "\x80",
      "a\xbf\xbf",
      "\xc3",
      "\xe2\x82",
      "\xe2\x82z",
      "\xf0\x9f\x98",
      "\xf0\x9f\x98\"",
      "\xc0\xaf \xc1\xbf \xe0\x80\x80 \xe0\x9f\xbf \xf0\x80\x80\x80",
      "\xed\xa0\x80 \xed\xbf\xbf \xed\x9f\xbf",
      "\xf4\x90\x80\x80 \xf4\x8f\xbf\xbf \xf5\x80\x80\x80",
      "\xf8\x88\x80\x80\x80 \xfe\xff",
      "\xe2\x28\xa1 \xc3\x28 \xa0\xa1",
      "x\xc3\n\xe2\x82\\",
      // Longer than the buffer starts with, growing it in an escape.
      std::string(5000, 'a') + std::string(3000, '\x01') + std::string(2000, '\xc3'),
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(written(text), dumped(text)) << ordered_json(escape_controls_and_invalid(text));
  }
}

// Random bytes drawn mostly from those that matter: the quote, the escapes,
// the leads and continuations of every length.
TEST(JsonTextTest, RandomBytesAreEscapedAsTheLibraryEscapesThem) {
  const std::string special = std::string("\"\\\n\x01\x1f\x20\x7f", 7) +
                              "\x80\x8f\x90\x9f\xa0\xbf\xc0\xc2\xdf\xe0\xed\xef\xf0\xf4\xf5\xff";
  std::mt19937 random(20);
  // Short texts of mostly special bytes, and longer ones of plain text
  // where a special byte stands now and then anywhere in a run of eight.
  for (const auto& [length, plain] : {std::pair{9, 1}, std::pair{40, 30}}) {
    for (int i = 0; i < 20000; ++i) {
      std::string text(random() % length, ' ');
      for (char& c : text) {
        const auto pick = random() % (special.size() + plain);
        c = pick < special.size() ? special[pick] : static_cast<char>('!' + random() % 94);
      }
      ASSERT_EQ(written(text), dumped(text)) << ordered_json(escape_controls_and_invalid(text));
    }
  }
}

// Written by hand and dumped by the library, empty and nested containers
// and every kind of value read the same, at any depth they stand.
TEST(JsonTextTest, ValuesAreLaidOutAsTheLibraryLaysThemOut) {
  for (int depth : {0, 1, 4, 40}) {
    std::string buffer;
    JsonText j(buffer, depth);
    j.begin_object();
    j.key("empty object");
    j.begin_object();
    j.end_object();
    j.key("empty array");
    j.begin_array();
    j.end_array();
    j.key("values");
    j.begin_array();
    for (int64_t n : {int64_t{0}, int64_t{-7}, INT64_MAX, INT64_MIN}) {
      j.element();
      j.number(n);
    }
    j.element();
    j.boolean(true);
    j.element();
    j.null();
    j.element();
    j.begin_array();
    j.element();
    j.begin_object();
    j.key("s");
    j.string("a\tb");
    j.end_object();
    j.end_array();
    j.end_array();
    j.end_object();
    EXPECT_EQ(j.depth(), depth);

    const ordered_json value = {
        {"empty object", ordered_json::object()},
        {"empty array", ordered_json::array()},
        {"values", {0, -7, INT64_MAX, INT64_MIN, true, nullptr, {{{"s", "a\tb"}}}}},
    };
    std::string expected = dumped(value, 2);
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (std::size_t at = expected.find('\n'); at != std::string::npos;
         at = expected.find('\n', at + 1)) {
      expected.insert(at + 1, indent);
    }
    EXPECT_EQ(j.text(), expected) << "depth " << depth;
  }
}

// How the json output built each record with the library, for comparison.
ordered_json range_value(const SourceRange& r) {
  return {{"start", {{"line", r.begin.line}, {"column", r.begin.column}}},
          {"end", {{"line", r.end.line}, {"column", r.end.column}}}};
}

ordered_json record_value(const DiagnosticRecord& record) {
  ordered_json notes = ordered_json::array();
  for (const DiagnosticNote& note : record.notes) {
    notes.push_back(
        {{"message", note.text}, {"range", note.has_range ? range_value(note.range) : nullptr}});
  }
  ordered_json fixes = ordered_json::array();
  for (const Fix& fix : record.fixes) {
    ordered_json edits = ordered_json::array();
    for (const TextEdit& edit : fix.edits) {
      edits.push_back({{"range", range_value(edit.range)}, {"new_text", edit.new_text}});
    }
    fixes.push_back({{"title", fix.title}, {"safe", fix.safe}, {"edits", edits}});
  }
  return {
      {"rule", rule_name(record)},
      {"severity", severity_name(severity_of(record))},
      {"message", record.message},
      {"name", record.name.empty() ? ordered_json()
                                   : ordered_json(escape_controls_and_invalid(record.name))},
      {"range", range_value(record.range)},
      {"classic_line", record.classic_line},
      {"classic_message", escape_controls_and_invalid(classic_message_of(record))},
      {"notes", notes},
      {"fixes", fixes},
  };
}

DiagnosticRecord record_of(RuleId rule, SourceRange range, int64_t line, std::string message,
                           std::string classic, std::string name = {}) {
  DiagnosticRecord record;
  record.rule = rule;
  record.range = range;
  record.classic_line = line;
  record.message = std::move(message);
  record.classic_message = std::move(classic);
  record.name = std::move(name);
  return record;
}

std::vector<DiagnosticRecord> hard_records() {
  const SourceRange wide{{1, 1}, {INT64_MAX, 9}};
  std::vector<DiagnosticRecord> records;
  records.push_back(record_of(RuleId::undefined, {{3, 20}, {3, 24}}, 3,
                              "Undefined variable. (totl)", "Undefined variable. (totl)", "totl"));
  records.back().notes = {{"did you mean 'total'?", false, {}}};
  records.back().fixes = {{"Replace 'totl' with 'total'", {{{{3, 20}, {3, 24}}, "total"}}, true}};
  records.push_back(record_of(RuleId::syntax, wide, 0, "syntax error (near '\"\xc3')",
                              std::string("syntax error (near \x1b\xff\0)", 24)));
  records.push_back(record_of(RuleId::redeclared, {{2, 5}, {2, 6}}, 2,
                              "Variable redeclaration. (\xe2\x82)",
                              "Variable redeclaration. (\xe2\x82)", "\t\xe2\x82"));
  records.back().notes = {{"first declared here", true, wide}, {"a \\ b\n", false, {}}};
  records.back().fixes = {{"Remove it", {{wide, ""}, {{{1, 1}, {1, 1}}, "int\n\x80"}}, false},
                          {"", {}, true}};
  return records;
}

TEST(JsonTextTest, RecordsAreWrittenAsTheLibraryBuiltThem) {
  for (const DiagnosticRecord& record : hard_records()) {
    std::string buffer;
    JsonText j(buffer, 0);
    write_record_json(j, record);
    EXPECT_EQ(j.text(), dumped(record_value(record), 2));
  }
}

// The whole documents read back and dumped again by the library give the
// same bytes: what is written by hand is laid out as the library lays it
// out, whatever the records hold.
TEST(JsonTextTest, DocumentsWithHardRecordsAreLaidOutAsTheLibraryWould) {
  std::vector<SourceResult> sources(2);
  sources[0].name = "a \"b\".src";
  sources[0].text = "int x;\n\tcaf\xc3\xa9 = 1;\n\xff\n";
  sources[0].records = hard_records();
  sources[1].name = "empty.src";
  std::string json_text, sarif_text;
  {
    TextSink sink = sink_to_memory(json_text);
    write_json(sources, sink);
  }
  {
    TextSink sink = sink_to_memory(sarif_text);
    write_sarif(sources, "/work", sink);
  }
  for (const std::string& text : {json_text, sarif_text}) {
    EXPECT_EQ(text, dumped(ordered_json::parse(text), 2) + "\n");
  }
}

}  // namespace
}  // namespace talint
