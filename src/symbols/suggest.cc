#include "src/symbols/suggest.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "src/scanner/library_names.h"

namespace talint {

namespace {

char folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

namespace {

// Three rows of the table of distances between prefixes of a and b, each of
// b.size() + 1 entries, in `rows`.
int edit_distance_in(std::string_view a, std::string_view b, int limit, int* rows) {
  const auto n = a.size(), m = b.size();
  int* before = rows;
  int* previous = rows + (m + 1);
  int* current = rows + 2 * (m + 1);
  for (std::size_t j = 0; j <= m; ++j) previous[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = static_cast<int>(i);
    int row_best = current[0];
    for (std::size_t j = 1; j <= m; ++j) {
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
          folded(a[i - 2]) == folded(b[j - 1])) {
        d = std::min(d, before[j - 2] + 1);
      }
      current[j] = d;
      row_best = std::min(row_best, d);
    }
    if (row_best > limit) return limit + 1;
    int* const oldest = before;
    before = previous;
    previous = current;
    current = oldest;
  }
  return std::min(previous[m], limit + 1);
}

// A bit for each character of the text, letter case ignored; characters may
// share a bit.
uint64_t character_bits(std::string_view text) {
  uint64_t bits = 0;
  for (char c : text) bits |= uint64_t{1} << (static_cast<unsigned char>(folded(c)) & 63);
  return bits;
}

}  // namespace

namespace {

// True when more than `limit` bits of `bits` are set: a few steps for the
// small limits of a suggestion, where a count of every bit is a call (7.8%
// fewer instructions a diagnostic in gnu, see bench/README.md).
bool more_bits_than(uint64_t bits, int limit) {
  if (limit <= 2) {  // a suggestion's limits, without a loop
    if (limit >= 1) bits &= bits - 1;
    if (limit == 2) bits &= bits - 1;
    return bits != 0;
  }
  for (int i = 0; i < limit && bits != 0; ++i) bits &= bits - 1;
  return bits != 0;
}

// False when names of `n` and `m` characters, with these character_bits,
// are surely more than `limit` edits apart: by their lengths, or since each
// character of one that the other lacks takes an edit of its own. Most
// candidates are told apart so, without the table.
inline bool may_be_close(std::size_t n, uint64_t a_bits, std::size_t m, uint64_t b_bits,
                         int limit) {
  if ((n > m ? n - m : m - n) > static_cast<std::size_t>(limit)) return false;
  return !more_bits_than(a_bits & ~b_bits, limit) && !more_bits_than(b_bits & ~a_bits, limit);
}

// A name to compare with, and its character bits, worked out once.
struct Candidate {
  std::string_view text;
  uint64_t bits = 0;
};

// `a_bits` and `b_bits` are the names' character_bits.
int edit_distance(std::string_view a, uint64_t a_bits, std::string_view b, uint64_t b_bits,
                  int limit) {
  const auto m = b.size();
  if (!may_be_close(a.size(), a_bits, m, b_bits, limit)) return limit + 1;
  // The rows of a name of ordinary length on the stack: a run of many
  // undefined names compares up to its budget, and three allocations a
  // comparison were most of what that cost.
  constexpr std::size_t kStackRow = 64;
  if (m < kStackRow) {
    int rows[3 * kStackRow];
    return edit_distance_in(a, b, limit, rows);
  }
  std::vector<int> rows(3 * (m + 1));
  return edit_distance_in(a, b, limit, rows.data());
}

// The library names as candidates, made once for every check, with their
// spellings as programs write them (the table holds capitals), and for each
// length of a name up to the longest that any could be close to, the
// library names near enough in length, as a set of library indices.
struct Library {
  static constexpr std::size_t kLongest = 10;  // 8 characters, and two edits
  std::vector<Candidate> candidates;
  std::vector<std::string> shown;
  std::array<std::array<uint64_t, 2>, kLongest + 1> near_in_length{};
};

// The edits a suggestion for a name of `size` characters may take. It keeps
// at least one character of the name: "x" is not taken for "f".
int limit_for(std::size_t size) { return std::min(size <= 4 ? 1 : 2, static_cast<int>(size) - 1); }

const Library& library() {
  static const Library made = [] {
    static_assert(LIBRARY_NAMES.size() <= 128);
    Library l;
    for (const char* name : LIBRARY_NAMES) {
      l.candidates.push_back({name, character_bits(name)});
      std::string shown = name;
      for (char& c : shown) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      }
      l.shown.push_back(std::move(shown));
    }
    for (std::size_t size = 1; size <= Library::kLongest; ++size) {
      const auto limit = static_cast<std::size_t>(std::max(limit_for(size), 0));
      for (std::size_t i = 0; i < l.candidates.size(); ++i) {
        const std::size_t other = l.candidates[i].text.size();
        if ((size > other ? size - other : other - size) <= limit) {
          l.near_in_length[size][i / 64] |= uint64_t{1} << (i % 64);
        }
      }
    }
    return l;
  }();
  return made;
}

// A declared name as a candidate, its bits kept for the check's next suggestion.
Candidate declared_candidate(Suggestions& s, const NamePool& names, int32_t name) {
  const std::string_view text = name_text(names, name);
  const auto at = static_cast<std::size_t>(name);
  if (at >= s.name_bits.size()) {
    s.name_bits.resize(at + 1);
    s.has_bits.resize(at + 1);
  }
  if (!s.has_bits[at]) {
    s.name_bits[at] = character_bits(text);
    s.has_bits[at] = 1;
  }
  return {text, s.name_bits[at]};
}

}  // namespace

int edit_distance(std::string_view a, std::string_view b, int limit) {
  return edit_distance(a, character_bits(a), b, character_bits(b), limit);
}

std::string_view suggest_name(Suggestions& s, const SymbolTables& tables, const NamePool& names,
                              int32_t name) {
  const auto at = static_cast<std::size_t>(name);
  if (at >= s.found.size()) s.found.resize(at + 1, Suggestions::kUnknown);
  const Library& lib = library();
  const auto shown = [&](int32_t found) -> std::string_view {
    if (found >= 0) return name_text(names, found);
    if (found <= Suggestions::kLibrary) {
      return lib.shown[static_cast<std::size_t>(Suggestions::kLibrary - found)];
    }
    return {};
  };
  if (s.found[at] != Suggestions::kUnknown) return shown(s.found[at]);
  s.found[at] = Suggestions::kNone;
  const std::string_view text = name_text(names, name);
  const int limit = limit_for(text.size());
  if (limit < 1) return {};
  int best = limit + 1;
  int32_t found = Suggestions::kNone;
  const uint64_t text_bits = character_bits(text);
  auto compare = [&](const Candidate& candidate, int32_t what) {
    const int within = std::min(limit, best - 1);
    if (!may_be_close(text.size(), text_bits, candidate.text.size(), candidate.bits, within)) {
      return;
    }
    const int d = edit_distance(text, text_bits, candidate.text, candidate.bits, within);
    if (d < best) {
      best = d;
      found = what;
    }
  };
  auto consider = [&](const Candidate& candidate, int32_t what) {
    if (s.comparisons_left <= 0) return;
    --s.comparisons_left;
    compare(candidate, what);
  };
  for (const NameList* list :
       {&tables.local_list, &tables.global_list, &tables.constant_list, &tables.function_list}) {
    for (int32_t entry : list->entries) {
      if (entry != name) consider(declared_candidate(s, names, entry), entry);
    }
  }
  const auto candidates = static_cast<int64_t>(lib.candidates.size());
  if (s.comparisons_left >= candidates) {
    // Only the names near enough in length can be close; the others count
    // as compared all the same.
    s.comparisons_left -= candidates;
    if (text.size() <= Library::kLongest) {
      for (std::size_t word = 0; word < 2; ++word) {
        for (uint64_t bits = lib.near_in_length[text.size()][word]; bits != 0; bits &= bits - 1) {
          const std::size_t i = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
          compare(lib.candidates[i], Suggestions::kLibrary - static_cast<int32_t>(i));
        }
      }
    }
  } else {
    for (std::size_t i = 0; i < lib.candidates.size(); ++i) {
      consider(lib.candidates[i], Suggestions::kLibrary - static_cast<int32_t>(i));
    }
  }
  s.found[at] = found;
  return shown(found);
}

namespace {

// Inserts "proto TYPE NAME:" after the last prototype, or with none before
// the first function, where prototypes stand; none when that place is not
// before the use (a use in a global's initial value).
std::optional<Fix> prototype_fix(const CrossReference& xref, const Declaration& function,
                                 const std::string& name, SourcePosition use) {
  const Declaration* last_prototype = nullptr;
  const Declaration* first_function = nullptr;
  for (const Declaration& decl : xref.declarations) {
    if (decl.kind == DeclarationKind::prototype) last_prototype = &decl;
    if (decl.kind == DeclarationKind::function && !first_function) first_function = &decl;
  }
  const std::string prototype = "proto " + std::string(function.type) + " " + name + ":";
  TextEdit edit;
  if (last_prototype) {
    edit = {{last_prototype->range.end, last_prototype->range.end}, "\n" + prototype};
  } else if (first_function) {
    const SourcePosition at = first_function->range.begin;
    // A function that begins its line gets the prototype on a line of its own.
    edit = {{at, at}, prototype + (at.column == 1 ? "\n" : " ")};
  } else {
    return std::nullopt;
  }
  if (function.type.empty() || use < edit.range.begin) return std::nullopt;
  return Fix{"Insert the prototype '" + prototype + "'", {std::move(edit)}, true};
}

}  // namespace

void note_functions_defined_later(std::vector<DiagnosticRecord>& records,
                                  const CrossReference& xref) {
  if (xref.undefined_uses.empty()) return;
  // The definitions of each name, in source order.
  std::unordered_map<int32_t, std::vector<const Declaration*>> definitions;
  for (const Declaration& decl : xref.declarations) {
    if (decl.kind == DeclarationKind::function) definitions[decl.name].push_back(&decl);
  }
  for (const UndefinedUse& use : xref.undefined_uses) {
    const auto found = definitions.find(use.name);
    if (found == definitions.end()) continue;
    for (const Declaration* decl : found->second) {
      if (!(use.at < decl->name_range.begin)) continue;
      DiagnosticRecord& record = records[static_cast<std::size_t>(use.record)];
      record.notes = {{"'" + record.name + "' is a function defined on line " +
                           std::to_string(decl->name_range.begin.line) +
                           "; declare it before this use with a prototype",
                       true, decl->name_range}};
      record.fixes.clear();
      if (std::optional<Fix> fix = prototype_fix(xref, *decl, record.name, use.at)) {
        record.fixes.push_back(std::move(*fix));
      }
      break;
    }
  }
}

}  // namespace talint
