#include "screens/track_panel.h"

#include "document/document/track_info.h"
#include "document/names/number_texts.h"
#include "screens/form_main.h"
#include "screens/screen_support.h"
#include "skin/elements/image.h"
#include "skin/text_element/text_element.h"

void TrackPanel::bind(Element* container, ElementListener* listener) {
    icon_ = bind_as<Image>(container, L"icon", listener);
    artist_ = bind_as<TextElement>(container, L"frmArtist", listener);
    elapsed_ = bind_as<TextElement>(container, L"frmElapsed", listener);
    left_ = bind_as<TextElement>(container, L"frmLeft", listener);
    info_ = bind_as<TextElement>(container, L"frmInfo", listener);
    size_ = bind_as<TextElement>(container, L"frmSize", listener);
}

void TrackPanel::clear() {
    icon_ = nullptr;
    artist_ = elapsed_ = left_ = info_ = size_ = nullptr;
}

void TrackPanel::show(const TrackInfo& track, const FormMain* owner) {
    if (owner)
        icon_->set_picture(owner->record_icon(track.album, track.path));
    artist_->set_text(track.artist);
    elapsed_->set_text(duration_text(0));
    info_->set_text(track.format_text());
}
