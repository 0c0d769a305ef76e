#include "screens/record_item.h"

#include "document/document/document.h"
#include "screens/filtered_text.h"
#include "screens/form_main.h"
#include "skin/elements/find_as.h"
#include "skin/elements/image.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"
#include "skin/text_element/text_element.h"

namespace {

// A required child of the row as the type the row uses it as, without a
// geometry listener.
template <typename T>
T* bind_child(Element* row, const std::wstring& id) {
    T* child = find_as<T>(row, id);
    if (!child)
        throw kadrum::NodeNotFound{row->id(), id};
    child->set_listener(nullptr);
    return child;
}

}  // namespace

RecordItem::RecordItem(PropertiesImpl* store, FormMain* owner) : owner_(owner) {
    if (!load_from_skin(*store, L"Record"))
        throw_node_not_found_in_skin(L"Record");
    icon_ = bind_child<Image>(this, L"icon");
    artist_ = bind_child<TextElement>(this, L"artist");
    name_ = bind_child<TextElement>(this, L"name");
}

void RecordItem::update_item(VList* list, const bool& created) {
    VListItem::update_item(list, created);
    const std::vector<int>& filtered = owner_->filtered();
    const std::vector<RecordInfo>& records = Document::instance()->records;
    // The list and filtered_ move together; a row outside them shows nothing
    // rather than another record.
    if (index() < 0 || size_t(index()) >= filtered.size() ||
        size_t(filtered[size_t(index())]) >= records.size())
        return;
    const RecordInfo& rec = records[size_t(filtered[size_t(index())])];
    icon_->set_picture(owner_->record_icon(rec.album, rec.path));
    show_filtered_text(artist_, rec.artist, owner_->filter(), owner_->keypad(),
                       owner_->highlight());
    show_filtered_text(name_, rec.title, owner_->filter(), owner_->keypad(), owner_->highlight());
}
