#pragma once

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

inline const std::vector<ScreenNode>& screen_nodes() {
    static const std::vector<ScreenNode> nodes = {
        {L"FormMain",
         nullptr,
         {{L"btnRecord", L"button"},
          {L"btnFilter", L"button"},
          {L"btnCloseFilter", L"button"},
          {L"btnMenu", L"button"},
          {L"list", L"vlist"},
          {L"KeyboardContainer", nullptr}}},
        {L"FormMain",
         L"KeyboardContainer",
         {{L"button0", L"button"},
          {L"button1", L"button"},
          {L"button2", L"button"},
          {L"button3", L"button"},
          {L"button4", L"button"},
          {L"button5", L"button"},
          {L"button6", L"button"},
          {L"button7", L"button"},
          {L"button8", L"button"},
          {L"button9", L"button"},
          {L"button_backspace", L"button"},
          {L"button_hash", L"button"}}},
        {L"Record", nullptr, {{L"icon", L"image"}, {L"artist", L"text"}, {L"name", L"text"}}},
        {L"FormRecording",
         nullptr,
         {{L"icon", L"image"},
          {L"frmArtist", L"text"},
          {L"frmElapsed", L"text"},
          {L"frmLeft", L"text"},
          {L"frmInfo", L"text"},
          {L"frmSize", L"text"},
          {L"btnName", L"button"},
          {L"btnClose", L"button"},
          {L"btnPause", L"button"},
          {L"btnResume", L"button"},
          {L"btnBoost", L"button"},
          {L"btnSpeakerOn", L"button"},
          {L"btnSpeakerOff", L"button"},
          {L"btnVAS", L"button"},
          {L"pbLevel", L"progress"},
          {L"pbVAS", L"progress"}}},
        {L"FormRecording", L"btnBoost", {{L"BoostOn", nullptr}, {L"BoostOff", nullptr}}},
        {L"FormView",
         nullptr,
         {{L"icon", L"image"},
          {L"frmArtist", L"text"},
          {L"frmElapsed", L"text"},
          {L"frmLeft", L"text"},
          {L"frmInfo", L"text"},
          {L"frmSize", L"text"},
          {L"btnClose", L"button"},
          {L"btnPlay", L"button"},
          {L"btnPause", L"button"},
          {L"btnMenu", L"button"},
          {L"btnName", L"button"},
          {L"btnVolume", L"button"},
          {L"btnPosition", L"button"},
          {L"pbLevel", L"progress"},
          {L"pbVolume", L"progress"},
          {L"pbPosition", L"progress"}}},
        {L"FormEdit",
         nullptr,
         {{L"edit", L"edit"}, {L"btnOk", L"button"}, {L"btnCancel", L"button"}}},
        {L"FormConfirmation",
         nullptr,
         {{L"text", L"text"}, {L"btnOk", L"button"}, {L"btnCancel", L"button"}}},
        {L"FormError", nullptr, {{L"text", L"text"}, {L"btnClose", L"button"}}},
        {L"QuickRecord", nullptr, {{L"btnOk", L"button"}, {L"list", L"vlist"}}},
        {L"HardwareKey",
         nullptr,
         {{L"checked", nullptr}, {L"unchecked", nullptr}, {L"icon", L"image"}, {L"name", L"text"}}},
        {L"About", nullptr, {{L"about_panel", nullptr}}},
        {L"About", L"about_panel", {{L"list", L"vlist"}, {L"back", L"button"}}},
        {L"AboutElementTop",
         nullptr,
         {{L"app", L"text"}, {L"version", L"text"}, {L"dorv", L"button"}}},
        {L"Menu", nullptr, {{L"panel", nullptr}, {L"vlist", L"vlist"}, {L"caption", L"text"}}},
        {L"MenuElement", nullptr, {{L"#text", L"text"}, {L"checked", nullptr}}},
        {L"MenuElementDisabled", nullptr, {{L"#text", L"text"}}},
        {L"MenuElementUnchecked", nullptr, {{L"#text", L"text"}}},
        {L"MenuElementUncheckedDisabled", nullptr, {{L"#text", L"text"}}},
        {L"MenuElement4Buttons",
         nullptr,
         {{L"About", L"button"},
          {L"Help", L"button"},
          {L"Minimize", L"button"},
          {L"Exit", L"button"}}},
        {L"MenuElement4ButtonsDisabled",
         nullptr,
         {{L"About", L"button"},
          {L"Help", L"button"},
          {L"Minimize", L"button"},
          {L"Exit", L"button"}}},
    };
    return nodes;
}

inline const wchar_t* const kStorageIcons[] = {L"main_memory",          L"main_memory_incoming",
                                               L"main_memory_outgoing", L"card",
                                               L"card_incoming",        L"card_outgoing"};

}  // namespace test
