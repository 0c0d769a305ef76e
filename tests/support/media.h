#pragma once

#include <string>

namespace test {

// Host path of a committed sound fixture in tests/media/ ("gsm_8000.wav"),
// made by scripts/make-test-media.sh.
std::string media_path(const std::string& name);

// The whole fixture's bytes; empty when it cannot be read.
std::string read_media(const std::string& name);

// Host path of a file of the program's own under assets/ ("sounds/RecEnd.wav").
std::string asset_path(const std::string& relative);

}  // namespace test
