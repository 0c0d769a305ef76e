#include "document/document/document.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/paths/path_text.h"
#include "core/system/app_notification.h"

Document::Document() : Singleton<Document>(this) {
    call_notification.set = [](const std::wstring& command_line) {
        return set_app_notification(call_notification_name, command_line);
    };
    call_notification.stop = [] { return stop_app_notification(call_notification_name); };
    connect<AudioChunk>(&boost_filter, &level_meter);
    connect<AudioChunk>(&duration_counter, &active_buffer);
    load_first_things();
    timer.start(tick_seconds);
}

Document::~Document() {
    stop();
    timer.cancel();
    // The fixed links, and the one pause cuts, go before their nodes do.
    connect<AudioChunk>(&level_meter, nullptr);
    connect<AudioChunk>(&duration_counter, nullptr);
    connect<AudioChunk>(&boost_filter, nullptr);
    listeners_.clear();
}

void Document::notify(const DocumentEvent& event) {
    const std::vector<Registration> snapshot = listeners_;
    for (const Registration& registration : snapshot) {
        const bool still_there =
            std::any_of(listeners_.begin(), listeners_.end(),
                        [&](const Registration& r) { return r.number == registration.number; });
        if (still_there)
            registration.listener->on_document_event(event);
    }
}

void Document::add_listener(DocumentListener* listener) {
    listeners_.push_back({listener, next_registration_++});
}

void Document::remove_listener(DocumentListener* listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Registration& r) { return r.listener == listener; }),
                     listeners_.end());
}

void Document::stop_playback_of(const std::wstring& path) {
    if (play_session && os::same_path(track.path, path))
        stop();
}

// ---- DocumentListener ----

DocumentListener::DocumentListener() {
    Document* document = Document::instance();
    if (!document)
        os::gluck(L"DocumentListener::DocumentListener()", L"no Document");
    document->add_listener(this);
}

DocumentListener::~DocumentListener() {
    if (Document* document = Document::instance())
        document->remove_listener(this);
}

void DocumentListener::on_document_event(const DocumentEvent&) {}
