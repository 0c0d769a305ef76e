#include "skin/elements/form.h"

#include "skin/store/properties_impl.h"

#include <algorithm>

// Marks a dispatch in progress: elements unregistered meanwhile are
// remembered until the outermost walk ends.
class Form::Walk {
  public:
    explicit Walk(Form& form) : form_(form) { ++form_.walk_depth_; }
    ~Walk() {
        if (--form_.walk_depth_ == 0)
            form_.left_during_walk_.clear();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

  private:
    Form& form_;
};

Form::Form() : Element(AsRoot{}, this) {}

Form::~Form() {
    clear_tree();
}

void Form::clear_tree() {
    captured_.clear();
    delete_children();
}

void Form::register_input(Element* e) {
    input_.insert(input_.begin(), e);
}

void Form::unregister_input(Element* e) {
    input_.erase(std::remove(input_.begin(), input_.end(), e), input_.end());
    captured_.erase(std::remove(captured_.begin(), captured_.end(), e), captured_.end());
    if (walk_depth_ > 0)
        left_during_walk_.push_back(e);
}

bool Form::still_here(const Element* e) const {
    return std::find(left_during_walk_.begin(), left_during_walk_.end(), e) ==
           left_during_walk_.end();
}

bool Form::is_registered(const Element* e) const {
    return std::find(input_.begin(), input_.end(), e) != input_.end();
}

void Form::set_visible(bool visible) {
    Element::set_visible(visible);
    if (visible)
        return;
    Walk walk(*this);
    std::vector<Element*> taken;
    taken.swap(captured_);
    const TouchEvent cancel{-1, -1, 0, false, true};
    for (Element* e : taken)
        if (still_here(e))
            e->on_touch(cancel);
}

bool Form::on_touch(const TouchEvent& e) {
    Walk walk(*this);
    if (!captured_.empty() && !e.pressed) {
        std::vector<Element*> taken;
        taken.swap(captured_);
        for (Element* element : taken)
            if (still_here(element) && takes_input(element))
                element->on_touch(e);
    } else if (captured_.empty() && e.pressed) {
        const std::vector<Element*> copy = input_;
        for (Element* element : copy) {
            if (!still_here(element) || !element->hit_test(e) || !takes_input(element))
                continue;
            const bool handled = element->on_touch(e);
            // The handler may have unregistered the element itself.
            if (is_registered(element))
                captured_.push_back(element);
            if (handled)
                break;
        }
    }
    return !captured_.empty();
}

void Form::on_touch_move(const TouchEvent& e) {
    Walk walk(*this);
    std::vector<Element*> taken;
    taken.swap(captured_);
    for (Element* element : taken) {
        if (!still_here(element) || !takes_input(element))
            continue;
        element->on_touch_move(e);
        if (is_registered(element) && takes_input(element))
            captured_.push_back(element);
    }
    if (!captured_.empty())
        return;
    const std::vector<Element*> copy = input_;
    for (Element* element : copy)
        if (still_here(element) && element->hit_test(e) && takes_input(element))
            element->on_touch_move(e);
}

bool Form::on_key(const KeyEvent& e) {
    Walk walk(*this);
    const std::vector<Element*> copy = input_;
    for (Element* element : copy)
        if (still_here(element) && takes_input(element) && element->on_key(e))
            return true;
    return false;
}

bool Form::on_char(const std::wstring& text) {
    Walk walk(*this);
    const std::vector<Element*> copy = input_;
    for (Element* element : copy)
        if (still_here(element) && takes_input(element) && element->on_char(text))
            return true;
    return false;
}

bool Form::load_from_skin(PropertiesImpl& props, const std::wstring& node_name) {
    const SkinNode* node = props.find_node(node_name);
    if (!node)
        return false;
    clear_tree();
    load(props, node);
    invalidate_layout();
    return true;
}
