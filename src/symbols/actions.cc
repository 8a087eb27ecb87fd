#include "src/symbols/actions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace talint {

namespace {

std::string_view spelling(const CheckContext& d, int32_t name) { return name_text(d.names, name); }

// Appends a declaration to the cross-reference; its index.
[[gnu::noinline]] int32_t keep_declaration(CheckContext& d, int32_t name, DeclarationKind kind,
                                           const SourceRange& where, bool array) {
  CrossReference& x = *d.xref;
  Declaration decl;
  decl.name = name;
  decl.kind = kind;
  decl.array = array;
  decl.name_range = where;
  decl.range = where;
  const bool local = kind == DeclarationKind::parameter || kind == DeclarationKind::local;
  decl.scope = local ? d.tables.open_function : -1;
  x.declarations.push_back(decl);
  return static_cast<int32_t>(x.declarations.size() - 1);
}

// The declaration's index in the cross-reference, or -1 when none is kept.
inline int32_t record_declaration(CheckContext& d, int32_t name, DeclarationKind kind,
                                  const SourceRange& where, bool array) {
  return d.xref ? keep_declaration(d, name, kind, where, array) : -1;
}

[[gnu::noinline]] void keep_use(CheckContext& d, int32_t name, int32_t declaration,
                                const SourceRange& where, bool call, bool library) {
  NameUse use;
  use.name = name;
  use.declaration = declaration;
  use.call = call;
  use.library = library;
  use.set_range(where);
  use.scope = d.tables.open_function;
  d.uses->push_back(use);
}

inline void record_use(CheckContext& d, int32_t name, int32_t declaration, const SourceRange& where,
                       bool call, bool library) {
  if (d.uses) keep_use(d, name, declaration, where, call, library);
}

// The declaration recorded for the entry at `position` of a list, or -1.
int32_t declaration_at(const NameList& list, int32_t position) {
  auto p = static_cast<std::size_t>(position);
  return position >= 0 && p < list.declarations.size() ? list.declarations[p] : -1;
}

// Out of line, so that a classic declaration, which keeps none, pays no call.
[[gnu::noinline]] void keep_declared(NameList& list, int32_t declaration) {
  // In step with the entries, so the resize does nothing and the push grows
  // the block by doubling, not by a fill of one element.
  list.declarations.resize(static_cast<std::size_t>(count(list)) - 1, -1);
  list.declarations.push_back(declaration);
}

// Appends the name, with its declaration when one is kept.
void append_declared(CheckContext& d, NameList& list, int32_t name, int32_t declaration) {
  append(list, name);
  if (d.xref) keep_declared(list, declaration);
}

// "first declared here" at the declaration the name first had in `list`,
// when records and a cross-reference are kept.
std::vector<DiagnosticNote> first_declaration_note(const CheckContext& d, const NameList& list,
                                                   int32_t name) {
  if (!keeps_records(d.diagnostics) || !d.xref) return {};
  const int32_t first = declaration_at(list, find_first(list, name));
  if (first < 0) return {};
  return {{"first declared here", true,
           d.xref->declarations[static_cast<std::size_t>(first)].name_range}};
}

[[gnu::noinline]] void report_redeclared(CheckContext& d, int64_t line, MessageFormat<'s'> message,
                                         int32_t name, const SourceRange& where,
                                         const NameList& first_in) {
  report_error(d.diagnostics, line, message, spelling(d, name),
               {RuleId::redeclared, where, first_declaration_note(d, first_in, name)});
}

void append_function(CheckContext& d, int32_t name, FunctionState state, int32_t declaration) {
  declare_name_class(d.names, name, FUNCTION_NAME);
  SymbolTables& t = d.tables;
  append_declared(d, t.function_list, name, declaration);
  t.function_state.resize(static_cast<std::size_t>(count(t.function_list)));
  t.function_state.back() = state;
}

void declare_in_locals(CheckContext& d, int64_t line, int32_t name, const SourceRange& where,
                       DeclarationKind kind, bool array) {
  const int32_t declaration = record_declaration(d, name, kind, where, array);
  if (is_local(d.tables, name)) {
    report_redeclared(d, line, "Variable redeclaration. (%s)\n", name, where, d.tables.local_list);
  }
  append_declared(d, d.tables.local_list, name, declaration);
}

}  // namespace

namespace {

[[gnu::noinline]] void declare_constant_in_full(CheckContext& d, int32_t name,
                                                const SourceRange& where) {
  const int32_t declaration = record_declaration(d, name, DeclarationKind::constant, where, false);
  append_declared(d, d.tables.constant_list, name, declaration);
}

[[gnu::noinline]] void declare_global_in_full(CheckContext& d, int64_t line, int32_t name,
                                              const SourceRange& where, bool array) {
  const int32_t declaration = record_declaration(d, name, DeclarationKind::global, where, array);
  if (is_global(d.tables, name)) {
    report_redeclared(d, line, "Variable redeclaration. (%s)\n", name, where, d.tables.global_list);
  }
  append_declared(d, d.tables.global_list, name, declaration);
}

}  // namespace

// A first declaration, with room in its list and no cross-reference, is
// appended without a stack frame: 2.2% fewer instructions per byte for
// 100,000 globals, 1.2% for the declarations input.
void declare_constant(CheckContext& d, int32_t name, const SourceRange& where) {
  declare_name_class(d.names, name, NUMBER);
  if (!d.xref && append_new_in_place(d.tables.constant_list, name)) return;
  declare_constant_in_full(d, name, where);
}

void declare_global(CheckContext& d, int64_t line, int32_t name, const SourceRange& where,
                    bool array) {
  if (!d.xref && append_new_in_place(d.tables.global_list, name)) return;
  declare_global_in_full(d, line, name, where, array);
}

void declare_prototype(CheckContext& d, int64_t line, int32_t name, const SourceRange& where) {
  const int32_t declaration = record_declaration(d, name, DeclarationKind::prototype, where, false);
  if (is_global(d.tables, name)) {
    report_redeclared(d, line, "Global variable already exist. (%s)\n", name, where,
                      d.tables.global_list);
  }
  append_function(d, name, FunctionState::declared, declaration);
}

void define_function(CheckContext& d, int64_t line, int32_t name, const SourceRange& where) {
  sink_write(d.listing, "function: ");
  sink_write(d.listing, spelling(d, name));
  sink_put(d.listing, '\n');
  SymbolTables& t = d.tables;
  t.parameter_count = count(t.local_list);  // the head's parameters are in, its locals not yet
  const int32_t declaration = record_declaration(d, name, DeclarationKind::function, where, false);
  if (d.xref) {
    // The head's parameters were declared before its name was known.
    for (int32_t p = 0; p < t.parameter_count; ++p) {
      if (int32_t param = declaration_at(t.local_list, p); param >= 0) {
        d.xref->declarations[static_cast<std::size_t>(param)].scope = declaration;
      }
    }
    t.open_function = declaration;
  }
  if (is_global(t, name)) {
    report_redeclared(d, line, "Global variable already exist. (%s)\n", name, where, t.global_list);
  }
  if (is_function(t, name)) {
    const int32_t i = function_index(t, name);
    auto& state = t.function_state[static_cast<std::size_t>(i)];
    if (state == FunctionState::declared) {
      state = FunctionState::declared_and_defined;
      // Calls find the prototype's entry; its definition is this one from now on.
      if (d.xref) {
        auto& decls = t.function_list.declarations;
        decls.resize(std::max(decls.size(), static_cast<std::size_t>(count(t.function_list))), -1);
        decls[static_cast<std::size_t>(i)] = declaration;
      }
      return;
    }
    report_redeclared(d, line, "Function redeclaration. (%s)\n", name, where, t.function_list);
  }
  append_function(d, name, FunctionState::defined, declaration);
}

void widen_last_declaration(CheckContext& d, const SourceRange& whole) {
  if (d.xref && !d.xref->declarations.empty()) d.xref->declarations.back().range = whole;
}

void declare_parameter(CheckContext& d, int64_t line, int32_t name, const SourceRange& where,
                       bool array) {
  declare_in_locals(d, line, name, where, DeclarationKind::parameter, array);
}

void declare_local_variable(CheckContext& d, int64_t line, int32_t name, const SourceRange& where,
                            bool array) {
  declare_in_locals(d, line, name, where, DeclarationKind::local, array);
}

void set_declared_type(CheckContext& d, std::string_view type, const SourceRange& statement) {
  if (!d.xref) return;
  auto& all = d.xref->declarations;
  for (std::size_t i = d.tables.untyped_from; i < all.size(); ++i) {
    if (all[i].type.empty() && all[i].kind != DeclarationKind::constant) {
      all[i].type = type;
      all[i].statement = statement;
    }
  }
  d.tables.untyped_from = all.size();
}

namespace {

[[gnu::noinline]] void report_undefined_variable(CheckContext& d, int64_t line, int32_t name,
                                                 const SourceRange& where) {
  std::vector<DiagnosticNote> notes;
  std::vector<Fix> fixes;
  if (keeps_records(d.diagnostics) && d.suggestions) {
    const std::string close(suggest_name(*d.suggestions, d.tables, d.names, name));
    if (!close.empty()) {
      notes.push_back({"did you mean '" + close + "'?", false, {}});
      fixes.push_back({"Replace '" + std::string(spelling(d, name)) + "' with '" + close + "'",
                       {{where, close}},
                       true});
    }
  }
  const int32_t record =
      report_error(d.diagnostics, line, "Undefined variable. (%s)\n", spelling(d, name),
                   {RuleId::undefined, where, std::move(notes), std::move(fixes)});
  if (d.xref && record != kNoRecord) d.xref->undefined_uses.push_back({name, record, where.begin});
}

// The table grows at once to every name known, as the uses of names declared
// earlier come: 1.2% fewer instructions per byte for 100,000 globals than
// doubling from the first use.
void remember_use(SymbolTables& t, const NamePool& names, int32_t name, uint64_t key) {
  auto n = static_cast<std::size_t>(name);
  if (n >= t.recorded_use.size) {
    grow(t.recorded_use,
         std::max({n + 1, t.recorded_use.size * 2, static_cast<std::size_t>(name_count(names))}));
  }
  t.recorded_use.at[n] = key;
}

// The use in full: find the first entry and set its flags.
[[gnu::noinline]] void record_variable_use(CheckContext& d, int64_t line, int32_t name,
                                           const SourceRange& where, uint64_t key) {
  SymbolTables& t = d.tables;
  if (int32_t p = find_first(t.local_list, name); p >= 0) {
    make_room(t.local_used, static_cast<std::size_t>(count(t.local_list)));
    set_flag(t.local_used, p);
    record_use(d, name, declaration_at(t.local_list, p), where, false, false);
  } else if (int32_t g = find_first(t.global_list, name); g >= 0) {
    make_room(t.global_used, static_cast<std::size_t>(count(t.global_list)));
    set_flag(t.global_used, g);
    record_use(d, name, declaration_at(t.global_list, g), where, false, false);
  } else {
    record_use(d, name, -1, where, false, false);
    return report_undefined_variable(d, line, name, where);  // at every use, so not remembered
  }
  remember_use(t, d.names, name, key);
}

// The first use of a variable in a scope, with no uses kept and its flags
// with room, without a stack frame (2.3% fewer instructions per byte for
// 100,000 globals); any other use in full.
[[gnu::noinline]] void record_new_variable_use(CheckContext& d, int64_t line, int32_t name,
                                               const SourceRange& where, uint64_t key) {
  SymbolTables& t = d.tables;
  if (const int32_t p = find_first(t.local_list, name); p >= 0) {
    if (set_flag_in_place(t.local_used, p)) {
      t.recorded_use.at[static_cast<std::size_t>(name)] = key;
      return;
    }
  } else if (const int32_t g = find_first(t.global_list, name);
             g >= 0 && set_flag_in_place(t.global_used, g)) {
    t.recorded_use.at[static_cast<std::size_t>(name)] = key;
    return;
  }
  record_variable_use(d, line, name, where, key);
}

}  // namespace

// A use that repeats one recorded since the last change of the lists or
// flags it depends on finds nothing new to do, unless every use is kept:
// 2.6% fewer instructions than a test of the entry's flags themselves.
void use_variable(CheckContext& d, int64_t line, int32_t name, const SourceRange& where) {
  const SymbolTables& t = d.tables;
  const uint64_t key = variable_use_key(t);
  auto n = static_cast<std::size_t>(name);
  if (n >= t.recorded_use.size || d.uses) return record_variable_use(d, line, name, where, key);
  if (t.recorded_use.at[n] == key) return;
  record_new_variable_use(d, line, name, where, key);
}

namespace {

[[gnu::noinline]] void record_function_use(CheckContext& d, int32_t name, int32_t position,
                                           const SourceRange& where) {
  SymbolTables& t = d.tables;
  set_flag(t.function_used, position);
  record_use(d, name, declaration_at(t.function_list, position), where, true, false);
}

}  // namespace

// A call of a function already called in this scope, with no uses kept, finds its flags set without
// a stack frame (and a library call sets its flags without one): 0.45% fewer instructions per byte
// for the program.
void use_function(CheckContext& d, int32_t name, const SourceRange& where) {
  const SymbolTables& t = d.tables;
  const int32_t p = function_index(t, name);
  if (p < 0) return;
  if (!d.uses && is_set(t.function_used, p)) return;
  record_function_use(d, name, p, where);
}

void use_library(CheckContext& d, int32_t name, const SourceRange& where) {
  int32_t i = library_index_of_name(d.names, name);
  if (i < 0) return;
  set_flag(d.tables.library_used_here, i);
  set_flag(d.tables.library_used_anywhere, i);
  record_use(d, name, -1, where, true, true);
}

void use_constant(CheckContext& d, int32_t name, const SourceRange& where) {
  if (!d.uses) return;
  const int32_t decl =
      declaration_at(d.tables.constant_list, find_first(d.tables.constant_list, name));
  if (decl >= 0) d.xref->declarations[static_cast<std::size_t>(decl)].used = true;
  record_use(d, name, decl, where, false, false);
}

void close_function(CheckContext& d, const SourceRange& whole) {
  if (!d.xref) return;
  SymbolTables& t = d.tables;
  auto& all = d.xref->declarations;
  if (t.open_function >= 0) all[static_cast<std::size_t>(t.open_function)].range = whole;
  for (int32_t p = 0; p < count(t.local_list); ++p) {
    if (int32_t decl = declaration_at(t.local_list, p); decl >= 0) {
      all[static_cast<std::size_t>(decl)].used = is_set(t.local_used, p);
    }
  }
  t.open_function = -1;
}

void open_main_body(CheckContext& d, const SourceRange& where) {
  if (!d.xref) return;
  Declaration main;
  main.kind = DeclarationKind::main_body;
  main.name_range = where;
  main.range = where;
  main.used = true;
  d.xref->declarations.push_back(main);
  d.tables.open_function = static_cast<int32_t>(d.xref->declarations.size() - 1);
}

void close_cross_reference(CheckContext& d, const SourcePosition& end) {
  if (!d.xref) return;
  SymbolTables& t = d.tables;
  auto& all = d.xref->declarations;
  for (int32_t p = 0; p < count(t.global_list); ++p) {
    if (int32_t decl = declaration_at(t.global_list, p); decl >= 0) {
      all[static_cast<std::size_t>(decl)].used = was_set(t.global_used, p);
    }
  }
  for (int32_t p = 0; p < count(t.function_list); ++p) {
    if (int32_t decl = declaration_at(t.function_list, p); decl >= 0) {
      all[static_cast<std::size_t>(decl)].used = was_set(t.function_used, p);
    }
  }
  if (t.open_function >= 0 &&
      all[static_cast<std::size_t>(t.open_function)].kind == DeclarationKind::main_body) {
    all[static_cast<std::size_t>(t.open_function)].range.end = end;
  }
  if (!d.uses) return;  // only the analysis reads the spellings
  d.xref->names.clear();
  d.xref->names.reserve(static_cast<std::size_t>(name_count(d.names)));
  for (int32_t i = 0; i < name_count(d.names); ++i)
    d.xref->names.emplace_back(name_text(d.names, i));
}

}  // namespace talint
