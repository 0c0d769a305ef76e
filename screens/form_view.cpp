#include "screens/form_view.h"

#include <algorithm>

#include "core/files/file_info.h"
#include "core/paths/path_text.h"
#include "core/system/shell.h"
#include "document/document/document.h"
#include "document/names/number_texts.h"
#include "screens/form_confirmation.h"
#include "screens/form_edit.h"
#include "screens/form_main.h"
#include "screens/screen_support.h"
#include "skin/app/application.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/button_element.h"
#include "skin/elements/progress_bar.h"
#include "skin/framework/menu_item.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"
#include "skin/text_element/text_element.h"

namespace {

const std::wstring kNode = L"FormView";

Document& document() {
    return *Document::instance();
}

}  // namespace

FormView::FormView(PropertiesImpl* store, FormMain* owner)
    : SkinListener(store),
      menu_host_(store),
      menu_(0, &menu_host_, this, L"Menu", L"MenuElement"),
      owner_(owner) {
    reload_skin(*store);
}

FormView::~FormView() {
    // The dialogs may still be on the stack over this screen.
    discard_screen(form_confirmation_);
    discard_screen(form_edit_);
    close_on_stack(&menu_);
    close_on_stack(this);
}

void FormView::reload_skin(PropertiesImpl& props) {
    if (!load_from_skin(props, kNode))
        throw_node_not_found_in_skin(kNode);
    panel_.bind(this, this);
    bind_button(btn_close_, this, L"btnClose", this);
    bind_button(btn_play_, this, L"btnPlay", this);
    bind_button(btn_pause_, this, L"btnPause", this);
    bind_button(btn_menu_, this, L"btnMenu", this);
    bind_button(btn_name_, this, L"btnName", this);
    bind_button(btn_volume_, this, L"btnVolume", this);
    bind_button(btn_position_, this, L"btnPosition", this);
    pb_level_ = bind_as<ProgressBar>(this, L"pbLevel", this);
    pb_volume_ = bind_as<ProgressBar>(this, L"pbVolume", this);
    pb_position_ = bind_as<ProgressBar>(this, L"pbPosition", this);
    // The menu is no skin listener of its own; it takes the new skin here.
    menu_.reload_skin();

    discard_screen(form_edit_);
    form_edit_ = std::make_unique<FormEdit>(store(), this);
    discard_screen(form_confirmation_);
    form_confirmation_ = std::make_unique<FormConfirmation>(store(), this);
    // A question that was open went with its dialog.
    delete_path_.clear();

    refresh_track(false);
}

const TrackInfo& FormView::recording() const {
    return recording_.path.empty() ? document().track : recording_;
}

bool FormView::is_current() const {
    return recording_.path.empty() || os::same_path(recording_.path, document().track.path);
}

void FormView::refresh_track(bool with_title) {
    // The current track is the fresher copy while it is the player's own
    // (play fills in its format and length).
    if (with_title || is_current())
        recording_ = document().track;
    const TrackInfo& track = recording();
    panel_.show(track, owner_);
    panel_.left()->set_text(duration_text(track.duration));
    panel_.size()->set_text(::size_text(track.path.empty() ? 0 : FileInfo(track.path).size()));
    show_playing(is_current() && !document().paused && document().play_session);
    pb_volume_->set_value(document().player.volume());
    if (with_title)
        btn_name_->set_text(track.title);
}

void FormView::update(double dt) {
    Form::update(dt);
    Document& doc = document();
    // What plays or records for another track is not this player's to show.
    const bool current = is_current();
    const double length = recording().duration;
    const double pos =
        current && doc.play_session ? doc.play_session->reader()->position_seconds() : 0.0;
    panel_.elapsed()->set_text(duration_text(pos));
    panel_.left()->set_text(duration_text(length - pos));
    pb_level_->set_value(current ? std::max(doc.player.level(1), doc.player.level(0)) : 0.0);
    pb_volume_->set_value(doc.player.volume());
    set_progress(pb_position_, 0.0, length, pos);
}

void FormView::set_progress(ProgressBar* bar, double low, double high, double value) {
    bar->set_value(high <= low ? 0.0 : (value - low) / (high - low));
}

void FormView::show_playing(bool playing) {
    btn_play_->set_visible(!playing);
    btn_pause_->set_visible(playing);
}

void FormView::on_click(ButtonElement* sender, const ButtonEvent&) {
    if (!sender)
        return;
    Document& doc = document();
    if (sender == btn_close_) {
        if (is_current())
            doc.stop();
        // An unchanged title changes nothing.
        doc.rename(recording().path, btn_name_->text());
        close_on_stack(this);
    } else if (sender == btn_play_) {
        if (is_current() && doc.play_session)
            doc.set_paused(false);
        else if (!doc.record_session)
            (void)doc.play(recording().path, 0);
        show_playing(true);
    } else if (sender == btn_pause_) {
        if (is_current())
            doc.set_paused(true);
        show_playing(false);
    } else if (sender == btn_menu_) {
        menu_.show_menu(L"Menu", L"", true);
    } else if (sender == btn_name_) {
        form_edit_->set_text(btn_name_->text());
        show_on_stack(form_edit_.get(), false);
    } else if (form_edit_ && sender == form_edit_->ok_button()) {
        // Taken by the Document only when the player closes.
        btn_name_->set_text(form_edit_->edit()->text());
    } else if (form_confirmation_ && sender == form_confirmation_->ok_button()) {
        // The recording asked about, found again by its path: whatever became
        // the current track while the question showed is not touched.
        const std::wstring path = delete_path_;
        delete_path_.clear();
        if (!path.empty())
            doc.remove(path);
        close_on_stack(this);
    }
}

double FormView::slider_value(const ButtonElement* slider, const DragEvent& e) {
    // The bar's own rule (the point's share of the width) on the larger box
    // the finger moves in.
    if (slider->width() <= 0)
        return 0.0;
    return double(e.x - slider->x()) / double(slider->width());
}

void FormView::on_drag(ButtonElement* sender, DragEvent& e) {
    if (!sender)
        return;
    Document& doc = document();
    if (sender == btn_volume_) {
        pb_volume_->set_value(slider_value(btn_volume_, e));
        doc.player.set_volume(pb_volume_->value());
    } else if (sender == btn_position_ && doc.play_session) {
        pb_position_->set_value(slider_value(btn_position_, e));
        doc.play_session->rewind();
        FileReader* reader = doc.play_session->reader();
        reader->seek(s32(double(reader->length()) * pb_position_->value()));
    }
}

void FormView::on_press(ButtonElement* sender, const ButtonEvent&) {
    if ((sender == btn_volume_ || sender == btn_position_) && sender && !sender->is_pressed())
        document().save_settings();
}

void FormView::on_menu(int, const std::wstring& name, std::wstring&, std::vector<MenuItem>& items) {
    Document& doc = document();
    if (name == L"Menu") {
        items.emplace_back(L"Delete", store()->translate(L"Delete_this"));
        items.emplace_back(L"Append", L"");
        items.emplace_back(L"Send", L"");
        items.emplace_back(L"Cancel", L"");
    } else if (name == L"Delete") {
        if (is_current())
            doc.stop();
        delete_path_ = recording().path;
        form_confirmation_->text()->set_text(store()->translate(L"Confirm_deleting_this"));
        show_on_stack(form_confirmation_.get(), true);
    } else if (name == L"Append") {
        // Appending continues the current track: the player's recording is
        // made current again first (a play that the append's stop ends).
        if (doc.record_session || (!is_current() && !doc.play(recording().path, 0)))
            return;
        if (doc.append())
            close_on_stack(this);
    } else if (name == L"Send") {
        // The path is one argument whatever it holds (blanks, quotes): the
        // mail program is started with an argument vector, never a shell.
        (void)os::execute_file(mail_program,
                               std::vector<std::wstring>{attach_option, recording().path});
    }
}

void FormView::on_document_event(const DocumentEvent& event) {
    // Also under a popup: a stop from the menu's delete or the end of the
    // track while the menu is open must not leave pause showing.
    if (event.code != DocumentEvent::stopped || !(is_effectively_visible() || on_stack(this)))
        return;
    refresh_track(false);
    pb_level_->set_value(0.0);
    pb_position_->set_value(0.0);
}
