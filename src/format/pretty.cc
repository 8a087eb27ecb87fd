#include "src/format/pretty.h"

#include <algorithm>
#include <string_view>

#include "src/format/display_width.h"
#include "src/format/source_lines.h"
#include "src/ground/escaped_text.h"
#include "src/ground/rules.h"

namespace talint {

namespace {

// Lines longer than this show a piece of this many bytes around the range,
// so that many diagnostics on one long line cost no more than short ones.
constexpr std::size_t kShownBytes = 160;
constexpr std::size_t kShownBeforeRange = 40;
constexpr int kTabStop = 8;

constexpr std::string_view kLocusColor = "01";
constexpr std::string_view kNoteColor = "01;36";

std::string_view color_of(Severity severity) {
  return severity == Severity::error ? "01;31" : "01;35";
}

struct Painter {
  bool enabled;
  void begin(std::string& out, std::string_view color) const {
    if (!enabled) return;
    out += "\33[";
    out += color;
    out += "m\33[K";
  }
  void end(std::string& out) const {
    if (enabled) out += "\33[m\33[K";
  }
};

// How one character of a line is shown: control characters and bytes that
// are not UTF-8 as "<1b>", so that the terminal shows what the file holds.
struct Shown {
  std::size_t length;  // bytes of the text it stands for
  int width;           // columns it takes
};

Shown show_character(std::string_view text, std::size_t at, int column, std::string& out) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  if (c == '\t') {
    const int width = kTabStop - column % kTabStop;
    out.append(width, ' ');
    return {1, width};
  }
  const std::size_t length = utf8_length(text, at);
  if (length == 0 || control_length(text, at) > 0) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '<';
    out += kHex[c >> 4];
    out += kHex[c & 15];
    out += '>';
    return {1, 4};
  }
  out.append(text.substr(at, length));
  return {length, display_width(text, at, length)};
}

bool printable_ascii(char c) { return c >= 0x20 && c < 0x7F; }

// A message or note, shown as its characters are; tabs stay tabs.
void write_text(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t plain = at;
    while (plain < text.size() && printable_ascii(text[plain])) ++plain;
    out.append(text, at, plain - at);
    if ((at = plain) == text.size()) break;
    if (text[at] == '\t') {
      out += '\t';
      ++at;
      continue;
    }
    at += show_character(text, at, 0, out).length;
  }
}

void write_head(std::string& out, const Painter& paint, const std::string& file, SourcePosition p,
                std::string_view kind, std::string_view color) {
  paint.begin(out, kLocusColor);
  out += file;
  out += ':';
  out += std::to_string(p.line);
  out += ':';
  out += std::to_string(p.column);
  out += ':';
  paint.end(out);
  out += ' ';
  paint.begin(out, color);
  out += kind;
  out += ": ";
  paint.end(out);
}

// A line as it is shown, each character with its bytes, its columns and its
// place in the text shown: drawn once for all the diagnostics on the line.
struct DrawnCharacter {
  std::size_t at;
  Shown shown;
  std::size_t begin;   // in DrawnLine::text
  std::size_t column;  // the columns of the characters before it
};

struct DrawnLine {
  int64_t number = 0;  // 0: none yet
  std::string text;
  std::vector<DrawnCharacter> characters;
  std::size_t width = 0;  // the columns of them all

  // Where the character `c` (or the end, past the last) begins in `text`,
  // and the columns before it.
  std::size_t begin_of(const DrawnCharacter* c) const {
    return c == characters.data() + characters.size() ? text.size() : c->begin;
  }
  std::size_t column_of(const DrawnCharacter* c) const {
    return c == characters.data() + characters.size() ? width : c->column;
  }
};

// Line `number`, `line`, drawn from its first byte; kept while the
// diagnostics stay on it.
const DrawnLine& drawn(DrawnLine& cache, int64_t number, std::string_view line) {
  if (cache.number == number) return cache;
  cache.number = number;
  cache.text.clear();
  cache.characters.clear();
  int column = 0;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t begin = cache.text.size();
    Shown shown{1, 1};
    if (printable_ascii(line[at])) {
      cache.text += line[at];
    } else {
      shown = show_character(line, at, column, cache.text);
    }
    cache.characters.push_back({at, shown, begin, static_cast<std::size_t>(column)});
    column += shown.width;
    at += shown.length;
  }
  cache.width = static_cast<std::size_t>(column);
  return cache;
}

// Shows line `number` of the source with the bytes [from, to) of `range`
// marked: a caret under the first, tildes under the rest. A range that goes
// on past its first line is marked to that line's end.
void write_excerpt(std::string& out, const Painter& paint, const SourceLines& lines,
                   DrawnLine& cache, SourceRange range, std::string_view color) {
  const int64_t number = range.begin.line;
  const std::string_view line = line_at(lines, number);
  const std::size_t from = static_cast<std::size_t>(
      std::clamp<int64_t>(range.begin.column - 1, 0, static_cast<int64_t>(line.size())));
  std::size_t to = line.size();
  if (range.end.line == range.begin.line) {
    to = static_cast<std::size_t>(std::clamp<int64_t>(
        range.end.column - 1, static_cast<int64_t>(from), static_cast<int64_t>(line.size())));
  }
  // The piece of a long line around the range, cut at character boundaries.
  std::size_t first = 0, last = line.size();
  if (line.size() > kShownBytes) {
    first = std::min(from > kShownBeforeRange ? from - kShownBeforeRange : 0,
                     line.size() - kShownBytes);
    last = first + kShownBytes;
    for (int i = 0; i < 3 && first > 0 && (line[first] & 0xC0) == 0x80; ++i) ++first;
    for (int i = 0; i < 3 && last < line.size() && (line[last] & 0xC0) == 0x80; ++i) --last;
  }
  const std::string gutter = std::to_string(number);
  const std::size_t width = std::max<std::size_t>(gutter.size(), 5);
  std::string shown(width - gutter.size(), ' ');
  shown += gutter;
  shown += " | ";
  std::string marks(width + 1, ' ');
  marks += "| ";
  int column = 0;
  if (first > 0) {
    shown += "...";
    marks += "   ";
    column = 3;
  }
  // The caret stands under the first character of the range, or after the
  // line when the range begins at its end; an empty range is a caret alone.
  const std::size_t marked_end = std::max(to, from + 1);
  bool in_range = false;
  // Marks the character at `at`, of `s`, once its text is shown.
  auto mark = [&](std::size_t at, const Shown& s, bool inside) {
    if (inside) {
      marks += at == from ? '^' : '~';
      marks.append(s.width - 1, '~');
    } else if (at < from) {
      marks.append(s.width, ' ');
    }
  };
  auto enter = [&](bool inside) {
    if (inside == in_range) return;
    if (inside) {
      paint.begin(shown, color);
      paint.begin(marks, color);
    } else {
      paint.end(shown);
      paint.end(marks);
    }
    in_range = inside;
  };
  // The line drawn once for every diagnostic on it; a piece of it too, where
  // its characters do not depend on the column it starts at (a tab does).
  const DrawnLine* d = nullptr;
  const DrawnCharacter* c = nullptr;
  if (first == 0 || line.find('\t') == std::string_view::npos) {
    d = &drawn(cache, number, line);
    c = std::lower_bound(d->characters.data(), d->characters.data() + d->characters.size(), first,
                         [](const DrawnCharacter& x, std::size_t at) { return x.at < at; });
    if (c == d->characters.data() + d->characters.size() || c->at != first) d = nullptr;
  }
  if (d) {
    // The characters shown, before the range, in it and after it, each
    // piece copied at once.
    const auto at_or_after = [](const DrawnCharacter* b, const DrawnCharacter* e, std::size_t at) {
      return std::lower_bound(b, e, at,
                              [](const DrawnCharacter& x, std::size_t y) { return x.at < y; });
    };
    const DrawnCharacter* stop = at_or_after(c, d->characters.data() + d->characters.size(), last);
    const DrawnCharacter* in = at_or_after(c, stop, from);
    const DrawnCharacter* out_of = at_or_after(in, stop, marked_end);
    shown.append(d->text, d->begin_of(c), d->begin_of(in) - d->begin_of(c));
    marks.append(d->column_of(in) - d->column_of(c), ' ');
    if (in != out_of) {
      enter(true);
      shown.append(d->text, d->begin_of(in), d->begin_of(out_of) - d->begin_of(in));
      marks += in->at == from ? '^' : '~';
      marks.append(d->column_of(out_of) - d->column_of(in) - 1, '~');
    }
    if (out_of != stop) {
      enter(false);
      shown.append(d->text, d->begin_of(out_of), d->begin_of(stop) - d->begin_of(out_of));
    }
  } else {
    for (std::size_t at = first; at < last;) {
      const bool inside = at >= from && at < marked_end;
      enter(inside);
      const Shown s = show_character(line, at, column, shown);
      mark(at, s, inside);
      column += s.width;
      at += s.length;
    }
  }
  if (from >= last) {
    paint.begin(marks, color);
    marks += '^';
    in_range = true;
  }
  if (in_range) {
    if (from < last) paint.end(shown);
    paint.end(marks);
  }
  if (last < line.size()) shown += "...";
  out += shown;
  out += '\n';
  out += marks;
  out += '\n';
}

}  // namespace

void add_to_totals(DiagnosticTotals& totals, const SourceResult& source) {
  if (!source.checked) return;
  ++totals.files;
  for (const DiagnosticRecord& record : source.records) {
    ++(severity_of(record) == Severity::error ? totals.errors : totals.warnings);
  }
}

void write_pretty(const SourceResult& source, bool color, TextSink& sink) {
  if (!source.checked || source.records.empty()) return;
  const Painter paint{color};
  const SourceLines all = source.lines ? SourceLines{} : index_lines(source.text);
  const SourceLines& lines = source.lines ? *source.lines : all;
  const std::string file = escape_controls_and_invalid(source.name);
  std::string out;
  DrawnLine cache;
  for (const DiagnosticRecord& record : source.records) {
    out.clear();
    const std::string_view kind_color = color_of(severity_of(record));
    write_head(out, paint, file, record.range.begin, severity_name(severity_of(record)),
               kind_color);
    write_text(out, record.message);
    out += " [";
    paint.begin(out, kind_color);
    out += rule_name(record);
    paint.end(out);
    out += "]\n";
    write_excerpt(out, paint, lines, cache, record.range, kind_color);
    for (const DiagnosticNote& note : record.notes) {
      write_head(out, paint, file, note.has_range ? note.range.begin : record.range.begin, "note",
                 kNoteColor);
      write_text(out, note.text);
      out += '\n';
      if (note.has_range) write_excerpt(out, paint, lines, cache, note.range, kNoteColor);
    }
    sink_write(sink, out);
  }
}

void write_pretty_totals(const DiagnosticTotals& totals, TextSink& out) {
  const auto count = [&](int64_t n, std::string_view one, std::string_view many) {
    sink_write(out, std::to_string(n));
    sink_write(out, " ");
    sink_write(out, n == 1 ? one : many);
  };
  count(totals.errors, "error", "errors");
  sink_write(out, " and ");
  count(totals.warnings, "warning", "warnings");
  sink_write(out, " in ");
  count(totals.files, "file", "files");
  if (totals.warnings_fail && totals.errors == 0 && totals.warnings > 0) {
    sink_write(out, totals.warnings == 1 ? "; the warning fails the check (see --fail-on)"
                                         : "; the warnings fail the check (see --fail-on)");
  }
  sink_write(out, "\n");
}

void write_pretty(std::span<const SourceResult> sources, bool color, TextSink& out) {
  DiagnosticTotals totals;
  for (const SourceResult& source : sources) {
    write_pretty(source, color, out);
    add_to_totals(totals, source);
  }
  write_pretty_totals(totals, out);
}

}  // namespace talint
