#include "screens/record_item.h"

#include "document/document/document.h"
#include "screens/filtered_text.h"
#include "screens/form_main.h"
#include "screens/screen_support.h"
#include "skin/elements/image.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/store/properties_impl.h"
#include "skin/text_element/text_element.h"

RecordItem::RecordItem(PropertiesImpl* store, FormMain* owner) : owner_(owner) {
    if (!load_from_skin(*store, L"Record"))
        throw_node_not_found_in_skin(L"Record");
    icon_ = bind_as<Image>(this, L"icon", nullptr);
    artist_ = bind_as<TextElement>(this, L"artist", nullptr);
    name_ = bind_as<TextElement>(this, L"name", nullptr);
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
