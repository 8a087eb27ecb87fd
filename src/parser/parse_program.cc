#include "src/parser/parse_program.h"

#include "src/driver/run.h"

namespace talint {

int parse_program(Run& run) {
  while (read_token(run) > 0) {
  }
  return 1;
}

}  // namespace talint
