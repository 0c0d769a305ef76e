#include "document/recordings/record_info.h"

#include <algorithm>

#include "audio/id3/id3_tag.h"
#include "core/files/buffered_streams.h"
#include "core/files/file.h"
#include "core/files/file_info.h"
#include "core/paths/path_macros.h"
#include "core/paths/path_text.h"
#include "document/names/number_texts.h"

RecordInfo RecordInfo::from_file(const std::wstring& path) {
    RecordInfo info;
    info.path = os::native_path(os::without_trailing_slash(path));
    const FileInfo facts(path);
    if (facts.exists())
        info.size = size_text(facts.size());
    info.date = facts.modified() < facts.created() ? facts.modified() : facts.created();
    read_tags(path, info.artist, info.title, info.album);
    return info;
}

void read_tags(const std::wstring& path, std::wstring& artist, std::wstring& title,
               std::wstring& album) {
    File file(path, FILE_READ);
    BufferedReader reader(&file, 4096);
    ID3v2Tag tag;
    if (file.is_open() && tag.read(reader) != 0) {
        artist = tag.text("TPE1");
        title = tag.text("TIT2");
        album = tag.text("TALB");
        return;
    }
    title = os::base_name(path);
    album = os::file_name(os::without_trailing_slash(os::folder_part(path)));
}

bool comes_before(const RecordInfo& a, const RecordInfo& b) {
    return a.path != b.path && a.date.file_time() > b.date.file_time();
}

size_t insertion_position(const std::vector<RecordInfo>& records, const RecordInfo& entry) {
    return size_t(std::lower_bound(records.begin(), records.end(), entry, comes_before) -
                  records.begin());
}

int find_record(const std::vector<RecordInfo>& records, const std::wstring& path) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].path == path)
            return int(i);
    }
    return -1;
}
