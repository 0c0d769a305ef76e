#pragma once

#include "core/base/types.h"

// What the Document tells its listeners: {code, index}, the index a position in
// the list of recordings for the codes that name one, else 0.
struct DocumentEvent {
    enum Code : s32 {
        list_reloaded = 0,
        recording_inserted = 1,   // index: the new entry
        recording_removed = 2,    // index: the place it had
        recording_renamed = 3,    // index: the entry
        recording_started = 4,    // index: the new entry
        recording_continued = 5,  // at the end of the current track
        pause_changed = 6,
        stopped = 7,             // recording or playback; sent by every stop
        call_state_changed = 8,  // call or speaker state
        storage_problem = 9,
        writer_failed = 10,
        device_too_slow = 11,  // the queue overran
    };
    s32 code = 0;
    s32 index = 0;
};

// The screens' side of the Document: a listener joins the Document's list when
// it is made (the Document must exist by then and outlive it) and leaves it
// when it goes.
class DocumentListener {
  public:
    DocumentListener();
    virtual ~DocumentListener();
    DocumentListener(const DocumentListener&) = delete;
    DocumentListener& operator=(const DocumentListener&) = delete;

    virtual void on_document_event(const DocumentEvent& event);
};
