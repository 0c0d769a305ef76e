#pragma once

#include <string>

// What a walk reports; both answers are true unless the visitor wants to stop.
class DirectoryVisitor {
  public:
    virtual bool on_file(const std::wstring& path);
    // A folder, or a storage card.
    virtual bool on_folder(const std::wstring& path);
    virtual ~DirectoryVisitor() = default;
};

namespace os {

// Files of the folder that match file_mask, then its sub-folders that match
// folder_mask (walked in turn when recursive). A false answer ends the walk of
// the folder where it was given; an enclosing walk goes on with its next
// sub-folder. A folder mask that matches nothing ("do_not_search") skips the
// folders. Folders that cannot be read are skipped. Always true.
bool walk_directory(DirectoryVisitor& visitor, const std::wstring& folder,
                    const std::wstring& file_mask, const std::wstring& folder_mask, bool recursive);

// Offers every storage card ("\Storage Card") to on_folder, except a card that
// holds the documents folder and cards of at most 1,000,000 bytes; each choice is
// logged. A false answer ends the enumeration. Always true.
bool find_drives(DirectoryVisitor& visitor);

}  // namespace os
