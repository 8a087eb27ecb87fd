#include "src/symbols/actions.h"

#include <algorithm>

namespace talint {

namespace {

const std::string& spelling(const Declarations& d, int32_t name) {
  return name_text(d.names, name);
}

void append_function(SymbolTables& t, int32_t name, FunctionState state) {
  append(t.function_list, name);
  t.function_state.resize(static_cast<std::size_t>(count(t.function_list)));
  t.function_state.back() = state;
}

void declare_in_locals(Declarations& d, int64_t line, int32_t name) {
  if (is_local(d.tables, name)) {
    report_error(d.diagnostics, line, "Variable redeclaration. (%s)\n", spelling(d, name),
                 {RuleId::redeclared});
  }
  append(d.tables.local_list, name);
}

}  // namespace

void declare_constant(Declarations& d, int32_t name) { append(d.tables.constant_list, name); }

void declare_global(Declarations& d, int64_t line, int32_t name) {
  if (is_global(d.tables, name)) {
    report_error(d.diagnostics, line, "Variable redeclaration. (%s)\n", spelling(d, name),
                 {RuleId::redeclared});
  }
  append(d.tables.global_list, name);
}

void declare_prototype(Declarations& d, int64_t line, int32_t name) {
  if (is_global(d.tables, name)) {
    report_error(d.diagnostics, line, "Global variable already exist. (%s)\n", spelling(d, name),
                 {RuleId::redeclared});
  }
  append_function(d.tables, name, FunctionState::declared);
}

void define_function(Declarations& d, int64_t line, int32_t name) {
  sink_write(d.listing, "function: ");
  sink_write(d.listing, spelling(d, name));
  sink_put(d.listing, '\n');
  SymbolTables& t = d.tables;
  t.parameter_count = count(t.local_list);  // the head's parameters are in, its locals not yet
  if (is_global(t, name)) {
    report_error(d.diagnostics, line, "Global variable already exist. (%s)\n", spelling(d, name),
                 {RuleId::redeclared});
  }
  if (is_function(t, name)) {
    auto i = static_cast<std::size_t>(function_index(t, name));
    if (t.function_state[i] == FunctionState::declared) {
      t.function_state[i] = FunctionState::declared_and_defined;
      return;
    }
    report_error(d.diagnostics, line, "Function redeclaration. (%s)\n", spelling(d, name),
                 {RuleId::redeclared});
  }
  append_function(t, name, FunctionState::defined);
}

void declare_parameter(Declarations& d, int64_t line, int32_t name) {
  declare_in_locals(d, line, name);
}

void declare_local_variable(Declarations& d, int64_t line, int32_t name) {
  declare_in_locals(d, line, name);
}

namespace {

[[gnu::noinline]] void report_undefined_variable(Declarations& d, int64_t line, int32_t name) {
  report_error(d.diagnostics, line, "Undefined variable. (%s)\n", spelling(d, name),
               {RuleId::undefined});
  DiagnosticRecord* record = last_record(d.diagnostics);
  if (!record || !d.suggestions) return;
  const std::string& close = suggest_name(*d.suggestions, d.tables, d.names, name);
  if (!close.empty()) record->notes.push_back({"did you mean '" + close + "'?", false, {}});
}

void remember_use(SymbolTables& t, int32_t name, uint64_t key) {
  auto n = static_cast<std::size_t>(name);
  if (n >= t.recorded_use.size())
    t.recorded_use.resize(std::max(n + 1, t.recorded_use.size() * 2), 0);
  t.recorded_use[n] = key;
}

// The use in full: find the first entry and set its flags.
[[gnu::noinline]] void record_variable_use(Declarations& d, int64_t line, int32_t name,
                                           uint64_t key) {
  SymbolTables& t = d.tables;
  if (int32_t p = find_first(t.local_list, name); p >= 0) {
    set_flag(t.local_used, p);
  } else if (int32_t g = find_first(t.global_list, name); g >= 0) {
    set_flag(t.global_used_here, g);
    set_flag(t.global_used_anywhere, g);
  } else {
    return report_undefined_variable(d, line, name);  // reported at every use, so not remembered
  }
  remember_use(t, name, key);
}

}  // namespace

// A use that repeats one recorded since the last change of the lists or
// flags it depends on finds nothing new to do.
void use_variable(Declarations& d, int64_t line, int32_t name) {
  const SymbolTables& t = d.tables;
  const uint64_t key = variable_use_key(t);
  auto n = static_cast<std::size_t>(name);
  if (n < t.recorded_use.size() && t.recorded_use[n] == key) return;
  record_variable_use(d, line, name, key);
}

void use_function(SymbolTables& t, int32_t name) {
  if (int32_t p = function_index(t, name); p >= 0) {
    set_flag(t.function_used_here, p);
    set_flag(t.function_used_anywhere, p);
  }
}

void use_library(SymbolTables& t, const NamePool& names, int32_t name) {
  int32_t i = names.library_of[static_cast<std::size_t>(name)];
  if (i < 0) return;
  t.library_used_here[static_cast<std::size_t>(i)] = 1;
  t.library_used_anywhere[static_cast<std::size_t>(i)] = 1;
}

}  // namespace talint
