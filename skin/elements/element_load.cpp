#include <string>

#include "skin/animation/animation.h"
#include "skin/elements/element.h"
#include "skin/framework/element_factory.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"

namespace {

const std::wstring& string_of(PropertiesImpl& props, const SkinNode* node, const wchar_t* key) {
    static const std::wstring empty;
    const std::wstring* found = props.get_string(node, key, &empty);
    return found ? *found : empty;
}

int anchor_of(PropertiesImpl& props, const SkinNode* node, const wchar_t* key) {
    int mode = BOTH_SIDE;
    const std::wstring& name = string_of(props, node, key);
    parse_anchor_mode(mode, name.data(), name.data() + name.size());
    return mode;
}

}  // namespace

void Element::load(PropertiesImpl& props, const SkinNode* node) {
    id_ = string_of(props, node, L"id");
    set_anchors(anchor_of(props, node, L"anchor_x"), anchor_of(props, node, L"anchor_y"));

    // Each group is read as a whole, and only when the node holds anything of
    // its kinds: a node that says nothing of them keeps what the element had
    // (a form loaded again keeps its borders), one that says something resets
    // what it leaves out to the defaults.
    if (props.has_records(node, skin_format::POINTS)) {
        Point bmin, bmax, design;
        props.get_point(bmin, node, L"border_min", Point{0, 0});
        props.get_point(design, node, L"design_size", Point{0, 0});
        props.get_point(bmax, node, L"border_max", Point{0, 0});
        set_borders(bmin, bmax);
        set_design_size(design);
    }
    if (props.has_records(node, skin_format::INTEGERS) ||
        props.has_records(node, skin_format::FONTS)) {
        table_ratio_ = props.get_int(node, L"table_ratio", 0);
        if (props.get_int(node, L"cache", 0) != 0)
            set_cache(true, props.get_int(node, L"cache_alpha", -1));
        else if (cache_enabled_ || cache_op_)
            set_cache(false);
    }

    const int count = props.child_count(node);
    children_.reserve(children_.size() + size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) load_child(props, props.child(node, i));

    const std::wstring& animation = string_of(props, node, L"visibility_animation");
    if (!animation.empty())
        set_visibility_animation(create_animation(animation));
}

void Element::load_child(PropertiesImpl& props, const SkinNode* child_node) {
    Element* child = create_element(string_of(props, child_node, L"type"), this);
    child->load(props, child_node);
}

void bind_element(Element*& out, Element* container, const std::wstring& id,
                  ElementListener* listener) {
    Element* found = container ? container->find(id) : nullptr;
    if (!found)
        throw kadrum::NodeNotFound{container ? container->id() : std::wstring(), id};
    found->set_listener(listener);
    out = found;
}
