#pragma once

#include "core/base/types.h"

namespace os {

// The host's code for the last failed file call on this thread, for log lines
// such as "FileWriterMP3::on_data1 error=".
u32 host_error();

}  // namespace os
