#include "core/log/log.h"
#include "core/text/text.h"
#include "document/document/document.h"
#include "document/phone/phone_state.h"
#include "platform/time/clock.h"

namespace {

bool starts_with(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

}  // namespace

void Document::record_call(const std::wstring& name, const std::wstring& number, int kind) {
    call_record_failed_ = !record(true, name, number, kind);
    if (record_session && speaker)
        phone_speaker.set_speaker(true);
}

void Document::on_call_start(const std::wstring& name, const std::wstring& number, int kind) {
    os::log() << "on_call_start " << name << " " << number << " " << kind << " "
              << platform::tick_count() << "\n";
    if (auto_record) {
        record_call(name, number, kind);
    } else if (record_session && speaker) {
        phone_speaker.set_speaker(true);
    }
}

void Document::on_call_stop() {
    os::log() << "on_call_stop\n";
    bool quit = false;
    if (recording_call) {
        stop();
        quit = started_for_call;
    } else if (started_for_call && call_record_failed_) {
        // Started for a call it could not record: nothing is left to do, and
        // the program must not stay resident unseen.
        quit = true;
    }
    call_record_failed_ = false;
    if (!quit)
        return;
    if (program_exit)
        program_exit->quit();
    else
        os::log() << "Document::on_call_stop nobody to quit\n";
}

void Document::on_command(const std::wstring& command_line) {
    if (starts_with(command_line, L"call")) {
        // The call's data come from the phone.
        record_call(std::wstring(), std::wstring(), 0);
        // Its end must reach on_call_stop also when it comes before the
        // monitor first looks, or a program started for it would stay.
        if (recording_call) {
            call_monitor.take_call_as_seen();
        } else if (started_for_call && !record_session && !phone::is_call_active()) {
            // The call was over before the command came: no end of it will
            // ever be seen, so a program started for it ends now.
            os::log() << "Document::on_command the call is over\n";
            call_record_failed_ = false;
            if (program_exit)
                program_exit->quit();
            else
                os::log() << "Document::on_command nobody to quit\n";
        }
    } else if (starts_with(command_line, L"record")) {
        if (!record_session)
            (void)record(false, std::wstring(), std::wstring(), 0);
        else
            set_paused(!paused);
    }
}
