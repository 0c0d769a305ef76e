#pragma once

#include <string>
#include <vector>

#include "core/time/date_time.h"

// One entry of the list of recordings.
struct RecordInfo {
    std::wstring path;    // full native path, no trailing separator
    std::wstring artist;  // "TPE1"; empty without a tag or frame
    std::wstring title;   // "TIT2"; without a tag, the file name without extension
    std::wstring album;   // "TALB"; without a tag, the name of the folder holding the file
    std::wstring size;    // size_text of the file's size; empty for a missing or empty file
    DateTime date;        // the earlier of creation and last write, local time

    // The entry of the file as it is now.
    static RecordInfo from_file(const std::wstring& path);
};

// artist, title and album from the file's ID3v2 tag; without a tag, title is
// the file name without its extension, album the folder's name and artist is
// left as it was.
void read_tags(const std::wstring& path, std::wstring& artist, std::wstring& title,
               std::wstring& album);

// The list's order, newest first: a before b when their paths differ and a's
// date is later.
bool comes_before(const RecordInfo& a, const RecordInfo& b);

// Where the entry goes: before the first entry that does not come before it.
size_t insertion_position(const std::vector<RecordInfo>& records, const RecordInfo& entry);

// The index of the entry of exactly that path; -1 when there is none.
int find_record(const std::vector<RecordInfo>& records, const std::wstring& path);
