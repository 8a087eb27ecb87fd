// The listing's section headings and the list of what each section declared.
#include <string_view>
#include <vector>

#include "src/listing/listing.h"
#include "src/listing/name_list.h"

namespace talint {

namespace {

// A NameListWriter writes its heading even without names, so an empty list takes `none` instead,
// which brings its own line end. The last line end leaves a blank line after either.
void write_section_list(Listing& l, const NameList& list, const ListLayout& layout,
                        const char* none) {
  if (count(list) > 0) {
    NameListWriter w(l.out, layout);
    add_pool_names(w, l.names, list.entries);
    finish_names(w);
  } else {
    sink_write(l.out, none);
  }
  sink_put(l.out, '\n');
}

}  // namespace

void begin_listing(Listing& l) {
  sink_write(l.out, "================== constant definitions ======================\n");
  clear(l.tables.constant_list);
}

// The global list is emptied here so that it holds just what is declared from now on;
// end_global_section writes it, and write_totals writes it again.
void end_constant_section(Listing& l) {
  write_section_list(l, l.tables.constant_list, {"    CONST :", 12}, "    no constants\n");
  sink_write(l.out, "=============== global variable definitions ==================\n");
  clear(l.tables.global_list);
  reset(l.tables.global_used_here);
}

void end_global_section(Listing& l) {
  write_section_list(l, l.tables.global_list, {"    GLOBAL :", 12}, "    no global variables\n");
  sink_write(l.out, "================== prototype definitions =====================\n");
  clear(l.tables.function_list);
  // write_totals looks up states by position in function_list, so the two are emptied together.
  l.tables.function_state.clear();
}

void end_prototype_section(Listing& l) {
  write_section_list(l, l.tables.function_list, {"    PROTOTYPES :", 16}, "    no prototypes\n");
  sink_write(l.out, "================== function definitions ======================\n");
  // Uses marked before this point are dropped, so the usage lists and never-used reports count
  // only what follows. function_state stays, since write_totals needs it to find functions never
  // defined.
  SymbolTables& t = l.tables;
  reset(t.global_used_here);
  reset(t.global_used_anywhere);
  reset(t.local_used);
  reset(t.function_used_here);
  reset(t.function_used_anywhere);
  t.library_used_here.fill(0);
  t.library_used_anywhere.fill(0);
}

void begin_main(Listing& l) {
  sink_write(l.out, "function : <<<main>>>\n");
  reset_function_scope(l.tables);
}

}  // namespace talint
