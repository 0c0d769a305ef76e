#include "skin/elements/button_element.h"

#include "skin/elements/find_as.h"
#include "skin/elements/form.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"

ButtonElement::ButtonElement(Element* parent) : Element(parent) {
    if (form())
        form()->register_input(this);
}

ButtonElement::~ButtonElement() {
    if (form())
        form()->unregister_input(this);
}

void ButtonElement::find_pictures() {
    Element** const fields[] = {&normal_, &pressed_child_, &disabled_};
    const wchar_t* const ids[] = {L"#normal", L"#pressed", L"#disabled"};
    for (int i = 0; i < 3; ++i)
        if (Element* found = find(ids[i])) {
            found->set_listener(nullptr);
            *fields[i] = found;
        }
    update_pictures();
}

void ButtonElement::update_pictures() {
    Element* wanted = !is_effectively_enabled() ? disabled_
                      : is_pressed()            ? pressed_child_
                                                : normal_;
    if (!wanted)
        wanted = normal_;
    for (Element* picture : {disabled_, normal_, pressed_child_})
        if (picture)
            picture->set_visible(picture == wanted);
}

void ButtonElement::on_enabled_changed(bool effective) {
    Element::on_enabled_changed(effective);
    if (!effective && is_pressed())
        cancel_press();
    update_pictures();
}

void ButtonElement::on_visible_changed(bool effective) {
    Element::on_visible_changed(effective);
    if (!effective && is_pressed())
        cancel_press();
}

void ButtonElement::cancel_press() {
    const Point point = touch_pressed_ ? Point{last_x_, last_y_} : centre();
    touch_pressed_ = false;
    key_pressed_ = false;
    press_changed(true, true, point);
}

void ButtonElement::set_text(const std::wstring& text) {
    if (text == text_)
        return;
    text_ = text;
    set_text_of(L"#text", text);
}

bool ButtonElement::on_touch(const TouchEvent& e) {
    const bool was = is_pressed();
    touch_pressed_ = e.pressed;
    last_x_ = e.x;
    last_y_ = e.y;
    if (touch_pressed_ && button_listener_) {
        DragEvent drag{e.x, e.y, 0, 0, 0, 0};
        button_listener_->on_drag(this, drag);
    }
    press_changed(was, e.cancelled, {e.x, e.y});
    return true;
}

void ButtonElement::on_touch_move(const TouchEvent& e) {
    if (!touch_pressed_)
        return;
    DragEvent drag{e.x, e.y, e.x - last_x_, e.y - last_y_, 0, 0};
    if (button_listener_)
        button_listener_->on_drag(this, drag);
    last_x_ = e.x - drag.keep_x;
    last_y_ = e.y - drag.keep_y;
}

bool ButtonElement::on_key(const KeyEvent& e) {
    if (bind_key_ == KEY_NONE || e.code != bind_key_)
        return false;
    const bool was = is_pressed();
    key_pressed_ = e.down;
    press_changed(was, false, centre());
    return true;
}

Point ButtonElement::centre() const {
    return {x() + int(width() * 0.5), y() + int(height() * 0.5)};
}

void ButtonElement::press_changed(bool was, bool cancelled, const Point& point) {
    if (!is_effectively_enabled())
        cancelled = true;
    const bool now = is_pressed();
    if (now != was) {
        if (button_listener_)
            button_listener_->on_press(this, {point.x, point.y, cancelled});
        update_pictures();
    }
    TouchEvent at;
    at.x = point.x;
    at.y = point.y;
    if (was && !now && !cancelled && hit_test(at) && button_listener_)
        button_listener_->on_click(this, {point.x, point.y, true});
}

bool find_button(ButtonElement*& out, Element* container, const std::wstring& id,
                 ButtonListener* listener) {
    ButtonElement* button = find_as<ButtonElement>(container, id);
    if (!button)
        return false;
    button->set_listener(listener);
    button->set_button_listener(listener);
    out = button;
    return true;
}

void bind_button(ButtonElement*& out, Element* container, const std::wstring& id,
                 ButtonListener* listener) {
    if (!find_button(out, container, id, listener))
        throw kadrum::NodeNotFound{container ? container->id() : std::wstring(), id};
}

void ButtonElement::load(PropertiesImpl& props, const SkinNode* node) {
    Element::load(props, node);
    find_pictures();
    static const std::wstring empty;
    bind_key_ = KEY_NONE;
    const std::wstring* key = props.get_string(node, L"bind_key", &empty);
    if (!key->empty())
        parse_key_name(*key, bind_key_);
    set_text(props.translate(*props.get_string(node, L"text", &empty)));
    update_pictures();
}
