#include "src/symbols/actions.h"

#include "src/driver/diagnostics.h"
#include "src/driver/run.h"
#include "src/listing/listing.h"

namespace talint {

namespace {

const std::string& spelling(const Run& run, int32_t name) { return name_text(run.names, name); }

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

void use_variable(Run& run, int32_t name) {
  SymbolTables& t = run.symbols;
  if (int32_t p = find_first(t.local_list, name); p >= 0) {
    set_flag(t.local_used, p);
  } else if (int32_t g = find_first(t.global_list, name); g >= 0) {
    set_flag(t.global_used_here, g);
    set_flag(t.global_used_anywhere, g);
  } else {
    report_error(run, "Undefined variable. (%s)\n", spelling(run, name));
  }
}

void use_function(Run& run, int32_t name) {
  SymbolTables& t = run.symbols;
  if (int32_t p = function_index(t, name); p >= 0) {
    set_flag(t.function_used_here, p);
    set_flag(t.function_used_anywhere, p);
  }
}

void use_library(Run& run, int32_t name) {
  int32_t i = run.names.library_of[static_cast<std::size_t>(name)];
  if (i < 0) return;
  run.symbols.library_used_here[static_cast<std::size_t>(i)] = 1;
  run.symbols.library_used_anywhere[static_cast<std::size_t>(i)] = 1;
}

void run_action(Run& run, int rule, const int32_t* rhs) {
  switch (rule) {
    case 2: end_constant_section(run); break;       // constant_section -> constant_declarations
    case 3: end_global_section(run); break;         // global_section -> global_declarations
    case 4: end_prototype_section(run); break;      // prototype_section -> prototype_declarations
    case 5: begin_main(run); break;                 // function_section -> function_definitions
    case 8: declare_constant(run, rhs[1]); break;   // constant_declaration -> CONST IDENTIFIER expression ";"
    case 19:                                        // global_declarator -> IDENTIFIER
    case 20: declare_global(run, rhs[0]); break;    // global_declarator -> IDENTIFIER "[" expression "]"
    case 27: declare_prototype(run, rhs[2]); break; // prototype_declaration -> PROTO type_name IDENTIFIER ":"
    case 30:                                        // function_definition -> function_head local_declarations ";" block
    case 31: end_function(run); break;              // function_definition -> function_head block
    case 32:                                        // function_head -> FUNC type_name IDENTIFIER parameter_part ":"
    case 33: define_function(run, rhs[2]); break;   // function_head -> FUNC type_name FUNCTION_NAME parameter_part ":"
    case 41:                                        // parameter -> IDENTIFIER
    case 42: declare_parameter(run, rhs[0]); break; // parameter -> IDENTIFIER "[" expression "]"
    case 49:                                        // local_declarator -> IDENTIFIER
    case 50: declare_local_variable(run, rhs[0]); break;  // local_declarator -> IDENTIFIER "[" expression "]"
    case 122: use_function(run, rhs[0]); break;     // call -> FUNCTION_NAME arguments
    case 123: use_library(run, rhs[0]); break;      // call -> LIBRARY_NAME arguments
    case 129: use_variable(run, rhs[0]); break;     // location -> IDENTIFIER
    default: break;  // 55, 56: the engine resets error recovery itself
  }
}

}  // namespace talint
