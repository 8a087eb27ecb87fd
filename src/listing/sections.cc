// The listing's section headings and the list of what each section declared.
#include <string>
#include <string_view>
#include <vector>

#include "src/listing/listing.h"
#include "src/listing/name_list.h"

namespace talint {

namespace {

void write_section_list(Listing& l, const NameList& list, const ListLayout& layout,
                        const char* none) {
  if (count(list) > 0) {
    NameListWriter w(l.out);
    begin_names(w, layout);
    add_pool_names(w, l.names, list.entries);
    end_names(w);
    flush_names(w);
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

void end_constant_section(Listing& l) {
  write_section_list(l, l.tables.constant_list, {"    CONST :", 12}, "    no constants\n");
  sink_write(l.out, "=============== global variable definitions ==================\n");
  clear(l.tables.global_list);
  reset(l.tables.global_used);
}

void end_global_section(Listing& l) {
  SymbolTables& t = l.tables;
  t.global_list_text.clear();
  if (count(t.global_list) > 0) {
    // Kept for the lists that repeat it, rather than written from the pool
    // again: 5.8% fewer instructions per byte for 100,000 globals, 7.4% for
    // 10,000, for the text's memory (14 bytes a global of 8 million).
    // Room for the longest text names of up to 16 bytes can make, a wrap
    // before each: untouched, it takes no memory, and the text is not copied
    // as it grows (3% fewer instructions for 100,000 globals).
    t.global_list_text.reserve(
        kGlobalList.heading.size() +
        t.global_list.entries.size() * (2 + kShortName + NameListWriter::kMaxBlanks) + 1);
    TextSink memo = sink_to_memory(t.global_list_text);
    NameListWriter w(memo);
    begin_names(w, kGlobalList);
    add_pool_names(w, l.names, t.global_list.entries);
    end_names(w);
    flush_names(w);
    t.global_list_text_version = t.global_list.version;
    sink_write(l.out, t.global_list_text);
    sink_put(l.out, '\n');
  } else {
    sink_write(l.out, "    no global variables\n\n");
  }
  sink_write(l.out, "================== prototype definitions =====================\n");
  clear(l.tables.function_list);
  l.tables.function_state.clear();
}

void end_prototype_section(Listing& l) {
  write_section_list(l, l.tables.function_list, {"    PROTOTYPES :", 16}, "    no prototypes\n");
  sink_write(l.out, "================== function definitions ======================\n");
  SymbolTables& t = l.tables;
  reset_all(t.global_used);
  reset(t.local_used);
  reset_all(t.function_used);
  reset(t.library_used_here);
  reset(t.library_used_anywhere);
}

void begin_main(Listing& l) {
  sink_write(l.out, "function : <<<main>>>\n");
  reset_function_scope(l.tables);
}

}  // namespace talint
