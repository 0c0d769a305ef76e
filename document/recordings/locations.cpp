#include "document/recordings/locations.h"

#include <algorithm>

#include "core/files/file_ops.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "document/names/file_names.h"

namespace {

const std::wstring& documents_folder() {
    static const std::wstring folder = os::native_path(L"%my_documents%");
    return folder;
}

bool is_main_memory(const Location& location) {
    return os::is_inside(documents_folder(), location.path);
}

}  // namespace

const std::wstring& main_memory_recordings() {
    static const std::wstring path = os::join_path(documents_folder(), L"My Tallumo");
    return path;
}

const std::wstring& card_recordings_subpath() {
    static const std::wstring path =
        os::join_path(os::file_name(os::without_trailing_slash(documents_folder())), L"My Tallumo");
    return path;
}

bool location_before(const Location& a, const Location& b) {
    const bool a_main = is_main_memory(a);
    const bool b_main = is_main_memory(b);
    if (a_main != b_main)
        return a_main;
    return a.capacity < b.capacity;
}

RecordCollector::RecordCollector(std::vector<RecordInfo>& records) : records_(records) {
    records_.clear();
    records_.reserve(20);
}

bool RecordCollector::on_file(const std::wstring& path) {
    if (!is_audio_file(path))
        return true;
    RecordInfo entry = RecordInfo::from_file(path);
    if (entry.size.empty())
        return true;
    // Equal dates keep no order among themselves, so an entry of the same path
    // may sit anywhere in the list: the whole list is looked at.
    if (!paths_.insert(entry.path).second)
        return true;
    records_.push_back(std::move(entry));
    return true;
}

void RecordCollector::finish() {
    // Inserting at the lower bound puts an entry behind every newer one and in
    // front of those of its own date: newest first, and among equal dates the
    // last found first.
    std::reverse(records_.begin(), records_.end());
    std::stable_sort(records_.begin(), records_.end(),
                     [](const RecordInfo& a, const RecordInfo& b) {
                         return a.date.file_time() > b.date.file_time();
                     });
}

bool RecordCollector::on_folder(const std::wstring& path) {
    os::walk_directory(*this, path, L"*", L"*", false);
    return true;
}

LocationCollector::LocationCollector(std::vector<Location>& locations) : locations_(locations) {
    locations_.clear();
    locations_.reserve(5);
    locations_.push_back(
        {main_memory_recordings(), L"Menu_MainMemory", os::total_space(main_memory_recordings())});
}

bool LocationCollector::on_file(const std::wstring&) {
    return true;
}

bool LocationCollector::on_folder(const std::wstring& card) {
    const std::wstring folder = os::without_trailing_slash(os::native_path(card));
    const std::wstring path = os::join_path(folder, card_recordings_subpath());
    Location location{path, os::file_name(folder), os::total_space(path)};
    auto at = std::lower_bound(locations_.begin(), locations_.end(), location, location_before);
    if (at != locations_.end() && at->path == location.path)
        return true;
    locations_.insert(at, std::move(location));
    return true;
}
