#include "src/symbols/actions.h"

#include <algorithm>

#include "src/driver/diagnostics.h"
#include "src/driver/run.h"
#include "src/listing/listing.h"

namespace talint {

namespace {

std::string_view spelling(const Run& run, int32_t name) { return name_text(run.names, name); }

void append_function(SymbolTables& t, int32_t name, uint8_t state) {
  append(t.function_list, name);
  t.function_state.resize(static_cast<std::size_t>(count(t.function_list)), 0);
  t.function_state.back() = state;
}

void declare_in_locals(Run& run, int32_t name) {
  if (is_local(run.symbols, name)) report_error(run, "Variable redeclaration. (%s)\n", spelling(run, name));
  append(run.symbols.local_list, name);
}

}  // namespace

void declare_constant(Run& run, int32_t name) { append(run.symbols.constant_list, name); }

void declare_global(Run& run, int32_t name) {
  if (is_global(run.symbols, name)) report_error(run, "Variable redeclaration. (%s)\n", spelling(run, name));
  append(run.symbols.global_list, name);
}

void declare_prototype(Run& run, int32_t name) {
  if (is_global(run.symbols, name)) {
    report_error(run, "Global variable already exist. (%s)\n", spelling(run, name));
  }
  append_function(run.symbols, name, 1);
}

void define_function(Run& run, int32_t name) {
  TextSink& listing = *run.files.listing;
  sink_write(listing, "function: ");
  sink_write(listing, spelling(run, name));
  sink_put(listing, '\n');
  SymbolTables& t = run.symbols;
  if (is_global(t, name)) report_error(run, "Global variable already exist. (%s)\n", spelling(run, name));
  if (is_function(t, name)) {
    auto i = static_cast<std::size_t>(function_index(t, name));
    if (t.function_state[i] == 1) {
      t.function_state[i] = 2;
      return;
    }
    report_error(run, "Function redeclaration. (%s)\n", spelling(run, name));
  }
  append_function(t, name, 0);
}

void declare_parameter(Run& run, int32_t name) { declare_in_locals(run, name); }

void declare_local_variable(Run& run, int32_t name) { declare_in_locals(run, name); }

namespace {

[[gnu::noinline]] void report_undefined_variable(Run& run, int32_t name) {
  report_error(run, "Undefined variable. (%s)\n", spelling(run, name));
}

void remember_use(SymbolTables& t, int32_t name, uint64_t key) {
  auto n = static_cast<std::size_t>(name);
  if (n >= t.recorded_use.size()) t.recorded_use.resize(std::max(n + 1, t.recorded_use.size() * 2), 0);
  t.recorded_use[n] = key;
}

// The use in full: find the first entry and set its flags.
[[gnu::noinline]] void record_variable_use(Run& run, int32_t name, uint64_t key) {
  SymbolTables& t = run.symbols;
  if (int32_t p = find_first(t.local_list, name); p >= 0) {
    set_flag(t.local_used, p);
  } else if (int32_t g = find_first(t.global_list, name); g >= 0) {
    set_flag(t.global_used_here, g);
    set_flag(t.global_used_anywhere, g);
  } else {
    return report_undefined_variable(run, name);  // reported at every use, so not remembered
  }
  remember_use(t, name, key);
}

}  // namespace

// A use that repeats one recorded since the last change of the lists or
// flags it depends on finds nothing new to do.
void use_variable(Run& run, int32_t name) {
  const SymbolTables& t = run.symbols;
  const uint64_t key = variable_use_key(t);
  auto n = static_cast<std::size_t>(name);
  if (n < t.recorded_use.size() && t.recorded_use[n] == key) return;
  record_variable_use(run, name, key);
}

void use_function(Run& run, int32_t name) {
  SymbolTables& t = run.symbols;
  if (int32_t p = function_index(t, name); p >= 0) {
    set_flag(t.function_used_here, p);
    set_flag(t.function_used_anywhere, p);
  }
}

void use_library(Run& run, int32_t name) {
  int32_t i = library_index_of_name(run.names, name);
  if (i < 0) return;
  run.symbols.library_used_here[static_cast<std::size_t>(i)] = 1;
  run.symbols.library_used_anywhere[static_cast<std::size_t>(i)] = 1;
}

}  // namespace talint
