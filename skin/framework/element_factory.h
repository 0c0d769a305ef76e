#pragma once

#include <array>
#include <map>
#include <string>

#include "skin/framework/skin_exceptions.h"

// The element factory: the "type" string of a skin node names the class of
// the element built for it. A factory constructs the element as a child of
// parent; the child's constructor has already linked it into parent, which
// owns it from then on, so the pointer returned is the caller's to use, not
// to delete. GUI thread only.

class Element;
using ElementFactory = Element* (*)(Element* parent);

// One table of names and factories, exact and case-sensitive names. The
// process has one for elements (the functions below); tests make their own.
template <typename Product>
class FactoryTable {
  public:
    using Factory = Product* (*)(Product* parent);

    // Throws kadrum::NodeAlreadyRegistered when the type is present; the
    // entry already there stays.
    void add(const std::wstring& type, Factory factory) {
        if (!table_.emplace(type, factory).second)
            throw kadrum::NodeAlreadyRegistered{type};
    }
    // Throws kadrum::NodeNotRegistered when nobody registered the type.
    Product* create(const std::wstring& type, Product* parent) const {
        const auto found = table_.find(type);
        if (found == table_.end())
            throw kadrum::NodeNotRegistered{type};
        return found->second(parent);
    }
    // A type never registered is ignored.
    void remove(const std::wstring& type) { table_.erase(type); }
    bool empty() const { return table_.empty(); }

  private:
    std::map<std::wstring, Factory> table_;
};

void register_element_factory(const std::wstring& type, ElementFactory factory);
Element* create_element(const std::wstring& type, Element* parent);
void unregister_element_factory(const std::wstring& type);

// The factory of every element class: the class constructed as a child.
template <typename T>
Element* make_element(Element* parent) {
    return new T(parent);
}

// The values of the skin key "type", in the order the application registers
// them: "node" (Element), "text" (TextElement), "color" (ColorElement),
// "image" (Image), "edit" (EditElement), "htable" (HTableElement), "vtable"
// (VTableElement), "button" (ButtonElement), "vlist" (VList), "checkbox"
// (CheckboxElement), "progress" (ProgressBar), "oldtext" (OldTextElement),
// "label_edit" (LabelEditElement), "clip" (ClipElement).
const std::array<const wchar_t*, 14>& element_type_names();
