#include "audio/codecs/gsm_state.h"

#include <gsm.h>

#include "core/log/log.h"
#include "core/text/text.h"

void GsmStateDeleter::operator()(gsm_state* state) const {
    gsm_destroy(state);
}

GsmState make_wav49_gsm_state(const char* who) {
    GsmState state(gsm_create());
    if (!state) {
        os::log() << who << " gsm_create failed\n";
        return state;
    }
    int on = 1;
    if (gsm_option(state.get(), GSM_OPT_WAV49, &on) < 0) {
        os::log() << who << " gsm_option(GSM_OPT_WAV49) failed\n";
        state.reset();
    }
    return state;
}
