#include "skin/app/element_types.h"

#include <string>

#include "skin/edit/edit_element.h"
#include "skin/edit/label_edit_element.h"
#include "skin/elements/box_layout.h"
#include "skin/elements/button_element.h"
#include "skin/elements/checkbox_element.h"
#include "skin/elements/clip_element.h"
#include "skin/elements/color_element.h"
#include "skin/elements/image.h"
#include "skin/elements/old_text_element.h"
#include "skin/elements/progress_bar.h"
#include "skin/framework/element_factory.h"
#include "skin/list/vlist.h"
#include "skin/text_element/text_element.h"

namespace {

struct Entry {
    const wchar_t* type;
    ElementFactory factory;
};

// One entry a line, so a new type is a one-line change.
// clang-format off
const Entry entries[] = {
    {L"node", make_element<Element>},
    {L"text", make_element<TextElement>},
    {L"color", make_element<ColorElement>},
    {L"image", make_element<Image>},
    {L"edit", make_element<EditElement>},
    {L"htable", make_element<HTableElement>},
    {L"vtable", make_element<VTableElement>},
    {L"button", make_element<ButtonElement>},
    {L"vlist", make_element<VList>},
    {L"checkbox", make_element<CheckboxElement>},
    {L"progress", make_element<ProgressBar>},
    {L"oldtext", make_element<OldTextElement>},
    {L"label_edit", make_element<LabelEditElement>},
    {L"clip", make_element<ClipElement>},
};
// clang-format on

}  // namespace

void register_element_types() {
    for (const Entry& e : entries) register_element_factory(e.type, e.factory);
}

void unregister_element_types() {
    for (const Entry& e : entries) unregister_element_factory(e.type);
}
