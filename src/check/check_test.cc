// A check at the diagnostics depth of a source that can be read again runs
// first without the guidance and, at what needs it, again with it from the
// start: its outcome must be the one of a check made with it throughout.
#include "src/check/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace talint {
namespace {

std::string text_of(const SourceRange& r) {
  return std::to_string(r.begin.line) + ":" + std::to_string(r.begin.column) + "-" +
         std::to_string(r.end.line) + ":" + std::to_string(r.end.column);
}

// Everything a record says, as one text.
std::string described(const CheckResult& result) {
  std::string out = std::to_string(result.error_count) + " errors\n";
  for (const DiagnosticRecord& r : result.records) {
    out += std::string(rule_name(r)) + " " + text_of(r.range) + " " + r.message + " | " +
           r.classic_message + " | " + r.name + "\n";
    for (const DiagnosticNote& n : r.notes)
      out += "  note " + text_of(n.range) + " " + n.text + "\n";
    for (const Fix& f : r.fixes) {
      out += "  fix " + f.title + "\n";
      for (const TextEdit& e : f.edits) out += "    " + text_of(e.range) + " " + e.new_text + "\n";
    }
  }
  for (const SourceRange& s : result.skipped) out += "skipped " + text_of(s) + "\n";
  if (result.stopped_at) out += "stopped " + std::to_string(result.stopped_at->line) + "\n";
  return out;
}

struct Outcome {
  std::string records, listing;
};

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string read_back(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char block[4096];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) text.append(block, n);
  return text;
}

// The source streamed from a file, with a listing file; `size_known` lets
// the check read the source again.
Outcome from_file(const std::string& source, bool size_known) {
  File in(std::tmpfile(), &std::fclose), listed(std::tmpfile(), &std::fclose);
  std::fwrite(source.data(), 1, source.size(), in.get());
  std::rewind(in.get());
  CheckInput input;
  input.source_name = "t.src";
  input.file = in.get();
  input.depth = CheckDepth::diagnostics;
  input.classic_output = false;
  if (size_known) input.file_size = source.size();
  std::string out;
  TextSink out_sink = sink_to_memory(out);
  TextSink listing = sink_to_file(listed.get());
  const CheckResult result = check_source(input, out_sink, listing);
  EXPECT_TRUE(sink_finish(listing));
  return {described(result), read_back(listed.get())};
}

// The source in memory; with the classic lines as well, the guidance
// follows it from the start.
Outcome from_memory(const std::string& source, bool classic_lines) {
  std::string out, listed;
  TextSink out_sink = sink_to_memory(out);
  TextSink listing = sink_to_memory(listed);
  CheckInput input;
  input.source_name = "t.src";
  input.text = source;
  input.depth = CheckDepth::diagnostics;
  input.classic_output = classic_lines;
  const CheckResult result = check_source(input, out_sink, listing);
  return {described(result), listed};
}

// So many globals that the listing passes the sink's 64 KiB before the
// body, where `body` ends the source.
std::string many_globals(const std::string& body) {
  std::string s;
  for (int i = 0; i < 12000; ++i) s += "int g" + std::to_string(i) + ";\n";
  s += "{\n";
  for (int i = 0; i < 12000; ++i) s += "  g" + std::to_string(i) + " = 1;\n";
  return s + body + "}\n";
}

TEST(CheckSource, CheckedAgainWithTheGuidanceAsIfFromTheStart) {
  const std::string cases[] = {
      "int a;\n{ a = 1; }\n",                        // clean: never checked again
      "int a;\n{ a = 1; b = 2; }\n",                 // a variable not defined
      "{ int k; k = 1; }\n",                         // a declaration in a block, its name used
      "int a;\n{ a = 1; a++; }\n",                   // a habit, with its fix
      "int a;\n{ a = 1; // said\n  a = 2; }\n",      // "//", whose fix spans the line
      "func int f: { return 1; }\n{ f(); x = 1;\n",  // a call's "()", then the end
      many_globals("  zz;\n  g1 = ;\n"),             // late, after 64 KiB of listing
      many_globals("  g1 = 2\n"),
  };
  for (const std::string& source : cases) {
    SCOPED_TRACE(source.substr(0, 60));
    const Outcome guided = from_file(source, false);
    const Outcome again = from_file(source, true);
    EXPECT_EQ(again.records, guided.records);
    EXPECT_EQ(again.listing, guided.listing);
    const Outcome memory = from_memory(source, false);
    const Outcome memory_guided = from_memory(source, true);
    EXPECT_EQ(memory.records, memory_guided.records);
    EXPECT_EQ(memory.listing, memory_guided.listing);
    EXPECT_EQ(memory.records, guided.records);
  }
}

// A stream whose text is another once it is read again from the start, as
// a file written to between the two checks would be.
struct ChangingText {
  std::string first, second;
  const std::string* text = &first;
  std::size_t at = 0;
  bool read = false;
};

ssize_t read_changing(void* cookie, char* buf, std::size_t size) {
  auto& c = *static_cast<ChangingText*>(cookie);
  if (c.read && c.at == 0) c.text = &c.second;
  c.read = true;
  const std::size_t n = std::min(size, c.text->size() - std::min(c.at, c.text->size()));
  std::copy_n(c.text->data() + c.at, n, buf);
  c.at += n;
  return static_cast<ssize_t>(n);
}

int seek_changing(void* cookie, off64_t* offset, int whence) {
  auto& c = *static_cast<ChangingText*>(cookie);
  if (whence == SEEK_CUR) *offset += static_cast<off64_t>(c.at);
  if (whence == SEEK_END) return -1;
  c.at = static_cast<std::size_t>(*offset);
  return 0;
}

TEST(CheckSource, AListingShorterThanTheOneWrittenOverFails) {
  ChangingText text{many_globals("  zz;\n"), "{ }\n"};
  File in(fopencookie(&text, "r", {read_changing, nullptr, seek_changing, nullptr}), &std::fclose);
  File listed(std::tmpfile(), &std::fclose);
  CheckInput input;
  input.source_name = "t.src";
  input.file = in.get();
  input.file_size = text.first.size();
  input.depth = CheckDepth::diagnostics;
  input.classic_output = false;
  std::string out;
  TextSink out_sink = sink_to_memory(out);
  TextSink listing = sink_to_file(listed.get());
  check_source(input, out_sink, listing);
  EXPECT_EQ(text.text, &text.second);  // read again
  EXPECT_FALSE(sink_finish(listing));
}

}  // namespace
}  // namespace talint
