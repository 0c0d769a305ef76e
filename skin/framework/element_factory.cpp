#include "skin/framework/element_factory.h"

namespace {

// Lives from first use to the end of the process.
FactoryTable<Element>& elements() {
    static FactoryTable<Element> table;
    return table;
}

}  // namespace

void register_element_factory(const std::wstring& type, ElementFactory factory) {
    elements().add(type, factory);
}

Element* create_element(const std::wstring& type, Element* parent) {
    return elements().create(type, parent);
}

void unregister_element_factory(const std::wstring& type) {
    elements().remove(type);
}

const std::array<const wchar_t*, 14>& element_type_names() {
    static const std::array<const wchar_t*, 14> names = {
        L"node",   L"text",  L"color",    L"image",    L"edit",    L"htable",     L"vtable",
        L"button", L"vlist", L"checkbox", L"progress", L"oldtext", L"label_edit", L"clip"};
    return names;
}
