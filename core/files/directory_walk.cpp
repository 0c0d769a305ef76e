#include "core/files/directory_walk.h"

#include "core/files/file_ops.h"
#include "core/log/log.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "core/text/text.h"
#include "platform/device/file_system.h"

bool DirectoryVisitor::on_file(const std::wstring&) {
    return true;
}

bool DirectoryVisitor::on_folder(const std::wstring&) {
    return true;
}

namespace os {
namespace {

constexpr double kSmallestCard = 1000000;

std::wstring pattern_of(const std::wstring& folder, const std::wstring& mask) {
    return native_path(folder.empty() ? mask : join_path(folder, mask));
}

bool is_folder(const platform::FindData& d) {
    return (d.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool walk_directory(DirectoryVisitor& visitor, const std::wstring& folder,
                    const std::wstring& file_mask, const std::wstring& folder_mask,
                    bool recursive) {
    platform::FindData d;
    {
        platform::FileSearch files;
        for (bool ok = files.first(pattern_of(folder, file_mask), &d); ok; ok = files.next(&d)) {
            if (is_folder(d))
                continue;
            if (!visitor.on_file(join_path(folder, d.name)))
                return true;
        }
    }
    platform::FileSearch folders;
    for (bool ok = folders.first(pattern_of(folder, folder_mask), &d); ok; ok = folders.next(&d)) {
        if (!is_folder(d) || d.name == L"." || d.name == L"..")
            continue;
        std::wstring path = join_path(folder, d.name);
        if (!visitor.on_folder(path))
            return true;
        // Links are never reported as folders, so this cannot go round in a loop.
        if (recursive)
            walk_directory(visitor, path, file_mask, folder_mask, true);
    }
    return true;
}

bool find_drives(DirectoryVisitor& visitor) {
    std::wstring documents = native_path(L"%my_documents%");
    log() << "find_drives: mydoc={" << documents << "}\n";
    for (const std::wstring& name : platform::storage_cards()) {
        std::wstring card = L"\\" + name;
        if (!is_inside(card, documents) && total_space(card) > kSmallestCard) {
            log() << "returning result={" << card << "}\n";
            if (!visitor.on_folder(card))
                break;
        } else {
            log() << "skipping result={" << card << "}\n";
        }
    }
    return true;
}

}  // namespace os
