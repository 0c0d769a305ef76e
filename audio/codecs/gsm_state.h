#pragma once

#include <memory>

struct gsm_state;

// One libgsm coder state in WAV49 framing (two frames share a 65-byte block),
// owned by one node; null when the library gives none (a failure is logged).
struct GsmStateDeleter {
    void operator()(gsm_state* state) const;
};
using GsmState = std::unique_ptr<gsm_state, GsmStateDeleter>;

GsmState make_wav49_gsm_state(const char* who);

// Samples and bytes of one WAV49 block.
constexpr unsigned gsm_block_samples = 320;
constexpr unsigned gsm_block_bytes = 65;
