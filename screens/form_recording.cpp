#include "screens/form_recording.h"

#include <algorithm>
#include <cmath>

#include "core/files/file_info.h"
#include "core/files/file_ops.h"
#include "core/paths/path_text.h"
#include "document/document/document.h"
#include "document/names/number_texts.h"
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

const std::wstring kNode = L"FormRecording";
const std::wstring kBoostMenu = L"Boost";
const std::wstring kBoostOff = L"BoostOff";
const wchar_t* const kBoostSteps[] = {L"Boost1", L"Boost2", L"Boost3"};

Document& document() {
    return *Document::instance();
}

bool is_boost_name(const std::wstring& name) {
    if (name == kBoostOff)
        return true;
    for (const wchar_t* step : kBoostSteps)
        if (name == step)
            return true;
    return false;
}

// The bytes the recording holds so far. While it runs, what the writer has
// taken plus the PCM still queued for the encoder, scaled to encoded bytes;
// afterwards the file's own size.
u64 recorded_bytes(Document& doc) {
    const TrackInfo& track = doc.track;
    if (!doc.record_session)
        return FileInfo(track.path).size();
    double size = doc.record_session->writer_status()->bytes_written();
    // A track without a known rate or sample size has no ratio between its
    // PCM and its encoded bytes: the queue is then left out.
    const double pcm_bits_per_second = double(track.rate) * double(track.bits);
    if (pcm_bits_per_second > 0 && track.bitrate > 0) {
        const double queued = doc.active_buffer.queued_bytes();
        size += std::trunc(queued * double(track.bitrate) / pcm_bits_per_second);
    }
    return size > 0 ? u64(size) : 0;
}

}  // namespace

FormRecording::FormRecording(PropertiesImpl* store, FormMain* owner)
    : SkinListener(store),
      menu_host_(store),
      menu_(0, &menu_host_, this, L"Menu", L"MenuElement"),
      owner_(owner) {
    reload_skin(*store);
}

FormRecording::~FormRecording() {
    discard_screen(edit_form_);
    close_on_stack(&menu_);
}

void FormRecording::reload_skin(PropertiesImpl& props) {
    panel_.clear();
    btn_close_ = btn_pause_ = btn_resume_ = btn_name_ = btn_boost_ = nullptr;
    btn_speaker_on_ = btn_speaker_off_ = btn_vas_ = nullptr;
    pb_level_ = pb_vas_ = nullptr;
    boost_on_ = boost_off_ = nullptr;
    if (!load_from_skin(props, kNode))
        throw_node_not_found_in_skin(kNode);
    panel_.bind(this, this);
    bind_button(btn_name_, this, L"btnName", this);
    bind_button(btn_close_, this, L"btnClose", this);
    bind_button(btn_pause_, this, L"btnPause", this);
    bind_button(btn_resume_, this, L"btnResume", this);
    bind_button(btn_boost_, this, L"btnBoost", this);
    bind_button(btn_speaker_on_, this, L"btnSpeakerOn", this);
    bind_button(btn_speaker_off_, this, L"btnSpeakerOff", this);
    bind_button(btn_vas_, this, L"btnVAS", this);
    pb_level_ = bind_as<ProgressBar>(this, L"pbLevel", this);
    pb_vas_ = bind_as<ProgressBar>(this, L"pbVAS", this);
    // The boost button's two marks are required like every other child: a
    // skin without them fails here, not later when the marks are switched.
    bind_element(boost_on_, btn_boost_, L"BoostOn", this);
    bind_element(boost_off_, btn_boost_, L"BoostOff", this);
    menu_.reload_skin();

    discard_screen(edit_form_);
    edit_form_ = std::make_unique<FormEdit>(&props, this);
    free_space_folder_.clear();
    refresh_track(false);
}

void FormRecording::refresh_track(bool with_title) {
    Document& doc = document();
    const TrackInfo& track = doc.track;
    panel_.show(track, owner_);
    show_pause_buttons();
    btn_boost_->set_text(store()->translate(kBoostMenu));
    boost_on_->set_visible(doc.boost != kBoostOff);
    boost_off_->set_visible(doc.boost == kBoostOff);
    pb_vas_->set_value(doc.level_meter.threshold());
    on_document_event({DocumentEvent::call_state_changed, 0});
    if (with_title) {
        btn_name_->set_text(track.title);
        titled_path_ = track.path;
    }
}

void FormRecording::update(double dt) {
    Form::update(dt);
    Document& doc = document();
    const TrackInfo& track = doc.track;

    panel_.elapsed()->set_text(duration_text(doc.duration_counter.seconds() + track.duration));

    // Without a known bit rate there is no time to show; duration_text also
    // takes care of what a tiny bit rate makes of a large volume.
    const double free = free_space(os::parent_folder(track.path), dt);
    panel_.left()->set_text(track.bitrate > 0 ? duration_text(free / double(track.bitrate) * 8.0)
                                              : std::wstring());

    pb_level_->set_value(std::max(doc.level_meter.level(1), doc.level_meter.level(0)));
    panel_.size()->set_text(size_text(recorded_bytes(doc)));
}

double FormRecording::free_space(const std::wstring& folder, double dt) {
    free_space_age_ += dt;
    if (folder != free_space_folder_ || free_space_age_ >= free_space_period) {
        free_space_folder_ = folder;
        free_space_age_ = 0.0;
        free_space_bytes_ = folder.empty() ? 0.0 : os::free_space(folder);
    }
    return free_space_bytes_;
}

void FormRecording::show_pause_buttons() {
    const bool paused = document().paused;
    btn_pause_->set_visible(!paused);
    btn_resume_->set_visible(paused);
}

void FormRecording::show_speaker_buttons() {
    const Document& doc = document();
    btn_speaker_on_->set_visible(doc.in_call && !doc.speaker_on);
    btn_speaker_off_->set_visible(doc.in_call && doc.speaker_on);
}

void FormRecording::on_click(ButtonElement* sender, const ButtonEvent&) {
    if (!sender)
        return;
    Document& doc = document();
    if (sender == btn_close_) {
        // The stop's event gives the recording its title and closes the
        // screen, as for every other stop.
        doc.stop();
    } else if (sender == btn_pause_ || sender == btn_resume_) {
        doc.set_paused(sender == btn_pause_);
        show_pause_buttons();
    } else if (sender == btn_name_) {
        edit_form_->set_text(btn_name_->text());
        show_on_stack(edit_form_.get(), false);
    } else if (sender == btn_boost_) {
        menu_.show_menu(kBoostMenu, L"", true);
    } else if (sender == btn_speaker_on_ || sender == btn_speaker_off_) {
        // The buttons follow the phone's report (event 8), not the wish.
        doc.speaker = sender == btn_speaker_on_;
        doc.phone_speaker.set_speaker(doc.speaker);
        doc.save_settings();
    } else if (edit_form_ && edit_form_->edit() && sender == edit_form_->ok_button()) {
        btn_name_->set_text(edit_form_->edit()->text());
    }
}

void FormRecording::on_press(ButtonElement* sender, const ButtonEvent&) {
    // The level is stored once, when the stylus lets go, not on every move.
    if (sender && sender == btn_vas_ && !btn_vas_->is_pressed())
        document().save_settings();
}

void FormRecording::on_drag(ButtonElement* sender, DragEvent& e) {
    if (!sender || sender != btn_vas_)
        return;
    // The drag area may be wider than the bar: the fraction is of the area.
    const double width = btn_vas_->width();
    pb_vas_->set_value(width < 1 ? 0.0 : (e.x - btn_vas_->x()) / width);
    document().level_meter.set_threshold(pb_vas_->value());
}

void FormRecording::on_menu(int, const std::wstring& name, std::wstring&,
                            std::vector<MenuItem>& items) {
    Document& doc = document();
    if (name == kBoostMenu) {
        MenuItem off(kBoostOff, L"");
        if (doc.boost == kBoostOff)
            off.style = L"MenuElementUnchecked";
        items.push_back(off);
        for (const wchar_t* step : kBoostSteps) {
            MenuItem item(step, L"");
            item.checked = doc.boost == step;
            items.push_back(item);
        }
        items.emplace_back(L"Cancel", L"");
    } else if (is_boost_name(name)) {
        doc.set_boost(name);
        doc.save_settings();
        refresh_track(false);
    }
}

void FormRecording::on_document_event(const DocumentEvent& event) {
    switch (event.code) {
        case DocumentEvent::pause_changed:
            show_pause_buttons();
            break;
        case DocumentEvent::stopped:
            on_stopped();
            break;
        case DocumentEvent::call_state_changed:
            show_speaker_buttons();
            break;
        default:
            break;
    }
}

void FormRecording::on_stopped() {
    Document& doc = document();
    // Every stop sends this event, also the one that begins the next
    // recording (after the track became the new one): only the stop of the
    // recording whose title this screen holds renames, and only once.
    if (!titled_path_.empty() && os::same_path(titled_path_, doc.track.path)) {
        // Only a title confirmed with OK counts: what is still being typed in
        // the rename dialog when the recording ends is no title.
        const std::wstring title = btn_name_->text();
        if (title != doc.track.title)
            doc.rename(title);
    }
    titled_path_.clear();
    // Whatever lies over the screen goes with it, so that the next recording
    // shows one recording screen and no dialog of this one.
    close_on_stack(&menu_);
    if (edit_form_)
        close_on_stack(edit_form_.get());
    close_on_stack(this);
}
