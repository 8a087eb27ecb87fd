// Helpers shared by the section and usage listings.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace talint {

struct Run;
struct SymbolTables;

// The spellings of the given name indices.
std::vector<std::string_view> names_of(const Run& run, const std::vector<int32_t>& indices);

// Empties the locals and the flags that belong to one function or the main body.
void reset_function_scope(SymbolTables& tables);

}  // namespace talint
