#include "platform/system/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

long current_thread_id() {
    return static_cast<long>(syscall(SYS_gettid));
}

bool set_thread_priority(long thread_id, int level) {
    // Linux gives every thread its own nice value; a step of 5 per level keeps the
    // player and recorder ahead of the GUI without starving it.
    static const int nice_of_level[] = {10, 5, 0, -5, -10};
    if (level < -2)
        level = -2;
    if (level > 2)
        level = 2;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(thread_id), nice_of_level[level + 2]) == 0;
}

}  // namespace platform
