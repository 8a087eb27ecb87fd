#include "src/driver/worker_thread.h"

#include <sched.h>

namespace talint {

void own_descriptor_table() {
#ifdef CLONE_FILES
  (void)unshare(CLONE_FILES);  // on failure the table is shared, as before
#endif
}

}  // namespace talint
