#include <string_view>
#include <vector>

#include "src/driver/run.h"
#include "src/listing/listing.h"
#include "src/listing/name_list.h"
#include "src/listing/usage.h"

namespace talint {

namespace {

void write_section_list(Run& run, const NameList& list, const ListLayout& layout,
                        const char* none) {
  if (count(list) > 0) {
    write_name_list(run, layout, names_of(run, list.entries));
  } else {
    sink_write(*run.files.listing, none);
  }
  sink_put(*run.files.listing, '\n');
}

}  // namespace

void begin_listing(Run& run) {
  sink_write(*run.files.listing, "================== constant definitions ======================\n");
  clear(run.symbols.constant_list);
}

void end_constant_section(Run& run) {
  write_section_list(run, run.symbols.constant_list, {"    CONST :", 12}, "    no constants\n");
  sink_write(*run.files.listing, "=============== global variable definitions ==================\n");
  clear(run.symbols.global_list);
  reset(run.symbols.global_used_here);
}

void end_global_section(Run& run) {
  write_section_list(run, run.symbols.global_list, {"    GLOBAL :", 12},
                     "    no global variables\n");
  sink_write(*run.files.listing, "================== prototype definitions =====================\n");
  clear(run.symbols.function_list);
  run.symbols.function_state.clear();
}

void end_prototype_section(Run& run) {
  write_section_list(run, run.symbols.function_list, {"    PROTOTYPES :", 16},
                     "    no prototypes\n");
  sink_write(*run.files.listing, "================== function definitions ======================\n");
  SymbolTables& t = run.symbols;
  reset(t.global_used_here);
  reset(t.global_used_anywhere);
  reset(t.local_used);
  reset(t.function_used_here);
  reset(t.function_used_anywhere);
  t.library_used_here.fill(0);
  t.library_used_anywhere.fill(0);
}

void begin_main(Run& run) {
  sink_write(*run.files.listing, "function : <<<main>>>\n");
  reset_function_scope(run.symbols);
}

}  // namespace talint
