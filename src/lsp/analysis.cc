#include "src/lsp/analysis.h"

namespace talint::lsp {

Analysis placeholder_analysis(std::string_view, std::string_view) { return {}; }

}  // namespace talint::lsp
