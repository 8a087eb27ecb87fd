#include "src/listing/usage.h"

#include "src/driver/run.h"
#include "src/listing/listing.h"
#include "src/listing/name_list.h"

namespace talint {

namespace {

constexpr ListLayout kGlobalsUsedHere{"    GLOBAL :", 12};
constexpr ListLayout kLocalsUsed{"    LOCAL :", 11};
constexpr ListLayout kLocalsNeverUsed{"### UNUSED LOCAL :", 8, "Local variable never used. (%s)\n"};
constexpr ListLayout kFunctionsCalledHere{"    FUNC :", 10};
constexpr ListLayout kLibraryCalledHere{"    LIB :", 9};
constexpr ListLayout kAllGlobals{"    GLOBAL :", 12};
constexpr ListLayout kAllFunctions{"    FUNCTION :", 14, nullptr, " <<<main>>>"};
constexpr ListLayout kLibraryCalledAnywhere{"    LIBRARY :", 13};
constexpr ListLayout kGlobalsNeverUsed{"### UNUSED GLOBAL :", 18,
                                       "Global variable never used. (%s)\n"};
constexpr ListLayout kFunctionsNeverDefined{"### UNDEF FUNC :", 7, "Function not defined. (%s)\n"};
constexpr ListLayout kFunctionsNeverCalled{"### UNUSED FUNC :", 8, "Function never used. (%s)\n"};

// Writes the list unless it is empty.
void write_if_any(Run& run, const ListLayout& layout, const std::vector<std::string_view>& names) {
  if (!names.empty()) write_name_list(run, layout, names);
}

// The names of the list entries whose flag is set, in list order.
std::vector<std::string_view> flagged(const Run& run, const NameList& list,
                                      const FlagArray& flags) {
  std::vector<std::string_view> names;
  for (int32_t p : set_in_order(flags)) {
    if (p < count(list)) names.push_back(name_text(run.names, list.entries[p]));
  }
  return names;
}

std::vector<std::string_view> library_flagged(const std::array<uint8_t, library_count>& flags) {
  std::vector<std::string_view> names;
  for (int32_t i = 0; i < library_count; ++i) {
    if (flags[i]) names.push_back(LIBRARY_NAMES[i]);
  }
  return names;
}

// Globals, functions and library functions used in the current function or main body.
void write_used_here(Run& run, bool with_locals) {
  const SymbolTables& t = run.symbols;
  write_if_any(run, kGlobalsUsedHere, flagged(run, t.global_list, t.global_used_here));
  if (with_locals) {
    write_if_any(run, kLocalsUsed, flagged(run, t.local_list, t.local_used));
    std::vector<std::string_view> unused;
    for (int32_t p = 0; p < count(t.local_list); ++p) {
      if (!is_set(t.local_used, p)) unused.push_back(name_text(run.names, t.local_list.entries[p]));
    }
    write_if_any(run, kLocalsNeverUsed, unused);
  }
  write_if_any(run, kFunctionsCalledHere, flagged(run, t.function_list, t.function_used_here));
  write_if_any(run, kLibraryCalledHere, library_flagged(t.library_used_here));
}

}  // namespace

std::vector<std::string_view> names_of(const Run& run, const std::vector<int32_t>& indices) {
  std::vector<std::string_view> names;
  names.reserve(indices.size());
  for (int32_t index : indices) names.push_back(name_text(run.names, index));
  return names;
}

void reset_function_scope(SymbolTables& t) {
  clear(t.local_list);
  reset(t.global_used_here);
  reset(t.local_used);
  reset(t.function_used_here);
  t.library_used_here.fill(0);
}

void end_function(Run& run) {
  write_used_here(run, true);
  sink_put(*run.files.listing, '\n');
  reset_function_scope(run.symbols);
}

void write_totals(Run& run) {
  write_used_here(run, false);
  TextSink& listing = *run.files.listing;
  sink_put(listing, '\n');
  sink_write(listing, "==================== total definitions =======================\n");
  const SymbolTables& t = run.symbols;
  write_if_any(run, kAllGlobals, names_of(run, t.global_list.entries));
  write_if_any(run, kAllFunctions, names_of(run, t.function_list.entries));
  write_name_list(run, kLibraryCalledAnywhere, library_flagged(t.library_used_anywhere));

  std::vector<std::string_view> never_used, never_defined, never_called;
  for (int32_t p = 0; p < count(t.global_list); ++p) {
    if (!is_set(t.global_used_anywhere, p)) {
      never_used.push_back(name_text(run.names, t.global_list.entries[p]));
    }
  }
  for (int32_t p = 0; p < count(t.function_list); ++p) {
    std::string_view name = name_text(run.names, t.function_list.entries[p]);
    if (t.function_state[p] == 1) {
      never_defined.push_back(name);
    } else if (!is_set(t.function_used_anywhere, p)) {
      never_called.push_back(name);
    }
  }
  write_if_any(run, kGlobalsNeverUsed, never_used);
  write_if_any(run, kFunctionsNeverDefined, never_defined);
  write_if_any(run, kFunctionsNeverCalled, never_called);
}

}  // namespace talint
