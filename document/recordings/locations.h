#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "core/files/directory_walk.h"
#include "document/recordings/record_info.h"

// One storage location of recordings.
struct Location {
    std::wstring path;    // the recordings folder of that storage
    std::wstring name;    // "Menu_MainMemory" (a language key), or the card's folder name
    double capacity = 0;  // total bytes of the volume; 0 when unknown
};

// The recordings folder of main memory ("%my_documents%\My Tallumo", expanded)
// and the path of a card's recordings folder below the card ("My
// Documents\My Tallumo").
const std::wstring& main_memory_recordings();
const std::wstring& card_recordings_subpath();

// Main memory first; then, and whenever both are of the same kind, ascending
// capacity.
bool location_before(const Location& a, const Location& b);

// Fills the list of recordings while a walk visits the folders; every sub-folder
// is walked in turn, so the walk reaches every depth. The list is in its order
// once finish() ran: the same order as inserting every entry at its insertion
// position, found without moving the list on every file.
class RecordCollector : public DirectoryVisitor {
  public:
    // Empties the list.
    explicit RecordCollector(std::vector<RecordInfo>& records);
    // An audio file that is not empty enters the list, unless an entry of the
    // same path is listed already.
    bool on_file(const std::wstring& path) override;
    bool on_folder(const std::wstring& path) override;
    // Puts the list into its order.
    void finish();

  private:
    std::vector<RecordInfo>& records_;
    std::unordered_set<std::wstring> paths_;
};

// Fills the list of storage locations: main memory at once, then each card
// that the drive search offers.
class LocationCollector : public DirectoryVisitor {
  public:
    explicit LocationCollector(std::vector<Location>& locations);
    bool on_file(const std::wstring& path) override;
    bool on_folder(const std::wstring& card) override;

  private:
    std::vector<Location>& locations_;
};
