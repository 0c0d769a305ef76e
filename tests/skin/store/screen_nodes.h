#pragma once

#include <initializer_list>
#include <vector>

namespace test {

// Every top-level node of the default skin that a screen loads, and the
// children it binds by name with the element type ("type") it takes each as
// (null: any element). The store's tests look for them in the skin's nodes,
// the screens' tests in the element trees the forms build from them.
struct Bound {
    const wchar_t* id;
    const wchar_t* type;  // the element type the screen takes the child as
};

struct ScreenNode {
    const wchar_t* node;
    const wchar_t* inside;  // the id of the child the children lie in, or null for the node itself
    std::vector<Bound> children;
};

// Children that a screen takes all as one element type.
inline std::vector<Bound> typed(const wchar_t* type, std::initializer_list<const wchar_t*> ids) {
    std::vector<Bound> out;
    for (const wchar_t* id : ids) out.push_back({id, type});
    return out;
}

// Lists of children one after the other.
inline std::vector<Bound> joined(std::initializer_list<std::vector<Bound>> lists) {
    std::vector<Bound> out;
    for (const std::vector<Bound>& list : lists) out.insert(out.end(), list.begin(), list.end());
    return out;
}

inline const std::vector<ScreenNode>& screen_nodes() {
    // The lists of children too long for a row, or shared by rows.
    static const std::vector<Bound> main_buttons =
        typed(L"button", {L"btnRecord", L"btnFilter", L"btnCloseFilter", L"btnMenu"});
    // The keys of the main form's dial pad.
    static const std::vector<Bound> dial_keys =
        typed(L"button",
              {L"button0", L"button1", L"button2", L"button3", L"button4", L"button5", L"button6",
               L"button7", L"button8", L"button9", L"button_backspace", L"button_hash"});
    // What the recording form and the view form both show of a record.
    static const std::vector<Bound> record_fields =
        joined({{{L"icon", L"image"}},
                typed(L"text", {L"frmArtist", L"frmElapsed", L"frmLeft", L"frmInfo", L"frmSize"})});
    static const std::vector<Bound> recording_buttons =
        typed(L"button", {L"btnName", L"btnClose", L"btnPause", L"btnResume", L"btnBoost",
                          L"btnSpeakerOn", L"btnSpeakerOff", L"btnVAS"});
    static const std::vector<Bound> view_buttons =
        typed(L"button", {L"btnClose", L"btnPlay", L"btnPause", L"btnMenu", L"btnName",
                          L"btnVolume", L"btnPosition"});
    static const std::vector<Bound> menu_buttons =
        typed(L"button", {L"About", L"Help", L"Minimize", L"Exit"});
    // clang-format off
    static const std::vector<ScreenNode> nodes = {
        {L"FormMain", nullptr, joined({main_buttons, {{L"list", L"vlist"}, {L"KeyboardContainer", nullptr}}})},
        {L"FormMain", L"KeyboardContainer", dial_keys},
        {L"Record", nullptr, {{L"icon", L"image"}, {L"artist", L"text"}, {L"name", L"text"}}},
        {L"FormRecording", nullptr, joined({record_fields, recording_buttons, typed(L"progress", {L"pbLevel", L"pbVAS"})})},
        {L"FormRecording", L"btnBoost", {{L"BoostOn", nullptr}, {L"BoostOff", nullptr}}},
        {L"FormView", nullptr, joined({record_fields, view_buttons, typed(L"progress", {L"pbLevel", L"pbVolume", L"pbPosition"})})},
        {L"FormEdit", nullptr, {{L"edit", L"edit"}, {L"btnOk", L"button"}, {L"btnCancel", L"button"}}},
        {L"FormConfirmation", nullptr, {{L"text", L"text"}, {L"btnOk", L"button"}, {L"btnCancel", L"button"}}},
        {L"FormError", nullptr, {{L"text", L"text"}, {L"btnClose", L"button"}}},
        {L"QuickRecord", nullptr, {{L"btnOk", L"button"}, {L"list", L"vlist"}}},
        {L"HardwareKey", nullptr, {{L"checked", nullptr}, {L"unchecked", nullptr}, {L"icon", L"image"}, {L"name", L"text"}}},
        {L"About", nullptr, {{L"about_panel", nullptr}}},
        {L"About", L"about_panel", {{L"list", L"vlist"}, {L"back", L"button"}}},
        {L"AboutElementTop", nullptr, {{L"app", L"text"}, {L"version", L"text"}, {L"dorv", L"button"}}},
        {L"Menu", nullptr, {{L"panel", nullptr}, {L"vlist", L"vlist"}, {L"caption", L"text"}}},
        {L"MenuElement", nullptr, {{L"#text", L"text"}, {L"checked", nullptr}}},
        {L"MenuElementDisabled", nullptr, {{L"#text", L"text"}}},
        {L"MenuElementUnchecked", nullptr, {{L"#text", L"text"}}},
        {L"MenuElementUncheckedDisabled", nullptr, {{L"#text", L"text"}}},
        {L"MenuElement4Buttons", nullptr, menu_buttons},
        {L"MenuElement4ButtonsDisabled", nullptr, menu_buttons},
    };
    // clang-format on
    return nodes;
}

inline const wchar_t* const kStorageIcons[] = {L"main_memory",          L"main_memory_incoming",
                                               L"main_memory_outgoing", L"card",
                                               L"card_incoming",        L"card_outgoing"};

}  // namespace test
