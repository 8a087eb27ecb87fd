#include "src/check/fix_source.h"

#include <map>
#include <optional>
#include <set>
#include <span>
#include <tuple>

#include "src/check/check.h"
#include "src/ground/rules.h"
#include "src/ground/text_edit.h"

namespace talint {

namespace {

// One check of a text, with where each record stands in it.
struct Checked {
  std::string text;
  LineStarts lines;
  std::vector<DiagnosticRecord> records;
  std::vector<std::size_t> offsets;  // of each record's start
  std::size_t read_end = 0;          // the text past here was not checked
};

Checked check(std::string text, const std::string& name, RuleMask rules) {
  Checked c;
  c.text = std::move(text);
  c.lines = index_line_starts(c.text);
  CheckInput input;
  input.source_name = name;
  input.text = c.text;
  input.depth = CheckDepth::diagnostics;
  input.classic_output = false;
  input.rules = rules;
  TextSink nothing = sink_to_nothing();
  TextSink no_listing = sink_to_nothing();
  CheckResult result = check_source(input, nothing, no_listing);
  c.records = std::move(result.records);
  c.read_end = result.stopped_at ? raw_offset(c.text, c.lines, *result.stopped_at) : c.text.size();
  for (const DiagnosticRecord& r : c.records) {
    c.offsets.push_back(raw_offset(c.text, c.lines, r.range.begin));
  }
  return c;
}

// What tells a diagnostic from another across an edit: its rule, its text
// and where it stands, as an offset of the text before the edit.
using Key = std::tuple<RuleId, std::string_view, std::size_t>;

Key key_of(const DiagnosticRecord& r, std::size_t offset) { return {r.rule, r.message, offset}; }

std::string place_of(const DiagnosticRecord& r) {
  return std::to_string(r.range.begin.line) + ":" + std::to_string(r.range.begin.column);
}

struct Candidate {
  std::size_t record = 0;  // in the check it was taken from
  const Fix* fix = nullptr;
  std::vector<ByteEdit> edits;
};

// Whether `after`, the check of `before.text` with `edits`, keeps the fixes:
// none of the `targets` is left, and nothing new stands in the text that
// `before` had read. Empty when it does, else why not.
std::string judge(const Checked& before, const std::vector<ByteEdit>& edits,
                  const std::vector<std::size_t>& targets, const Checked& after) {
  std::multiset<Key> old_keys;
  for (std::size_t i = 0; i < before.records.size(); ++i) {
    old_keys.insert(key_of(before.records[i], before.offsets[i]));
  }
  std::multiset<Key> new_keys;
  for (std::size_t i = 0; i < after.records.size(); ++i) {
    const std::size_t at = *offset_before(edits, after.offsets[i], false);
    const Key key = key_of(after.records[i], at);
    new_keys.insert(key);
    if (const auto found = old_keys.find(key); found != old_keys.end()) {
      old_keys.erase(found);
    } else if (at < before.read_end) {
      return "it brings a new diagnostic at " + place_of(after.records[i]) + ": " +
             after.records[i].message;
    }
  }
  for (std::size_t t : targets) {
    if (new_keys.count(key_of(before.records[t], before.offsets[t])) > 0) {
      return "its diagnostic remains";
    }
  }
  return {};
}

// The edits of all `chosen` candidates together, settled.
std::vector<ByteEdit> edits_of(const std::vector<const Candidate*>& chosen) {
  std::vector<ByteEdit> all;
  for (const Candidate* c : chosen) all.insert(all.end(), c->edits.begin(), c->edits.end());
  settle_edits(all);
  return all;
}

// The first safe fix of each record whose edits stand clear of those taken
// before it; an edit that another fix makes too is shared, as two calls of
// one function share its prototype.
// Fixes undone, by title, diagnostic and place in the current text; they are
// not tried again.
using Failed = std::set<std::tuple<std::string, std::string, std::size_t>>;

std::vector<Candidate> candidates_of(const Checked& c, const Failed& failed) {
  std::vector<Candidate> taken;
  std::map<std::size_t, ByteEdit> placed;  // by begin
  const auto clear_of_placed = [&](const ByteEdit& e) {
    auto next = placed.lower_bound(e.begin);
    if (next != placed.end() && next->second == e) return true;
    if (next != placed.end() && (next->first < e.end || next->first == e.begin)) return false;
    if (next != placed.begin() && std::prev(next)->second.end > e.begin) return false;
    return true;
  };
  for (std::size_t i = 0; i < c.records.size(); ++i) {
    for (const Fix& fix : c.records[i].fixes) {
      if (!fix.safe) continue;
      Candidate candidate{i, &fix, byte_edits(c.text, c.lines, fix)};
      const bool sound = !candidate.edits.empty() && settle_edits(candidate.edits);
      if (sound && !failed.count({fix.title, c.records[i].message, c.offsets[i]})) {
        bool clear = true;
        for (const ByteEdit& e : candidate.edits) clear = clear && clear_of_placed(e);
        if (clear) {
          for (const ByteEdit& e : candidate.edits) placed.emplace(e.begin, e);
          taken.push_back(std::move(candidate));
        }
      }
      break;  // the first safe fix only
    }
  }
  return taken;
}

// One round: the candidates that are kept, with the check of the text they
// make, and the ones undone.
struct Round {
  const Checked& current;
  const std::string& name;
  RuleMask rules;
  FixedSource& out;
  Failed& failed;
  std::vector<const Candidate*> kept;
  std::vector<std::size_t> targets;
  std::vector<ByteEdit> edits;  // of `kept`
  std::optional<Checked> next;  // the check with them
};

// Tries `group` on top of what is kept: all of it at once, and when that
// fails, each half in turn, so that a fix that fails costs a few checks of
// the text rather than one check for every other fix.
void try_group(Round& r, std::span<const Candidate> group) {
  for (const Candidate& c : group) {
    r.kept.push_back(&c);
    r.targets.push_back(c.record);
  }
  std::vector<ByteEdit> trial = edits_of(r.kept);
  Checked tried = check(apply_edits(r.current.text, trial), r.name, r.rules);
  const std::string why = judge(r.current, trial, r.targets, tried);
  if (why.empty()) {
    r.edits = std::move(trial);
    r.next = std::move(tried);
    return;
  }
  r.kept.resize(r.kept.size() - group.size());
  r.targets.resize(r.targets.size() - group.size());
  if (group.size() > 1) {
    try_group(r, group.first(group.size() / 2));
    try_group(r, group.subspan(group.size() / 2));
    return;
  }
  const Candidate& c = group.front();
  const DiagnosticRecord& record = r.current.records[c.record];
  r.out.undone.push_back(place_of(record) + ": " + c.fix->title + ": " + why);
  r.failed.insert({c.fix->title, record.message, r.current.offsets[c.record]});
}

}  // namespace

FixedSource fix_source(std::string_view text, const std::string& name, RuleMask rules) {
  FixedSource out;
  Checked current = check(std::string(text), name, rules);
  Failed failed;
  for (int round = 0; round < kMaxFixRounds; ++round) {
    const std::vector<Candidate> candidates = candidates_of(current, failed);
    if (candidates.empty()) break;
    Round r{current, name, rules, out, failed, {}, {}, {}, std::nullopt};
    try_group(r, candidates);
    if (!r.next) continue;  // nothing kept; the failed fixes are not tried again
    out.applied += static_cast<int64_t>(r.kept.size());
    // The failed fixes stand elsewhere in the new text.
    Failed moved;
    for (const auto& [title, message, offset] : failed) {
      moved.insert({title, message, offset_after(r.edits, offset)});
    }
    failed = std::move(moved);
    current = std::move(*r.next);
  }
  out.text = std::move(current.text);
  return out;
}

}  // namespace talint
