#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Files and folders of the device by device path ("\My Documents\x.mp3"), through
// the mount table: searches with masks, facts of a file, deleting, making
// folders, moving, the space of a volume and the storage cards. Every call sets
// the calling thread's last error (the handheld's numbers below).
namespace platform {

// Attribute bits of a found entry.
constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
// A storage card's folder as it appears in the folder that holds it.
constexpr std::uint32_t FILE_ATTRIBUTE_TEMPORARY = 0x100;
constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

constexpr std::uint32_t ERROR_SUCCESS = 0;
constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
constexpr std::uint32_t ERROR_NOT_SAME_DEVICE = 17;
constexpr std::uint32_t ERROR_NO_MORE_FILES = 18;
constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
// The file is open for writing elsewhere (shared for reading only).
constexpr std::uint32_t ERROR_SHARING_VIOLATION = 32;
constexpr std::uint32_t ERROR_DISK_FULL = 112;
constexpr std::uint32_t ERROR_DIR_NOT_EMPTY = 145;
constexpr std::uint32_t ERROR_INVALID_NAME = 123;
constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;

// The last error of the calling thread's last call here.
std::uint32_t last_error();
// Sets it (for the layer's other file calls, such as HostFile::open).
void set_last_error(std::uint32_t code);
// The handheld's error for a host errno.
std::uint32_t error_from_host(int host_errno);

// One entry of a search.
struct FindData {
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    // Local time as 100-nanosecond units since 1601-01-01, to the host's precision.
    std::uint64_t created = 0;
    std::uint64_t modified = 0;
    std::wstring name;
};

// A search of one folder: the pattern is a device path whose last name may hold
// the wildcards "*" and "?" ("\Windows\*.lng"); names match without regard to
// case. Without wildcards it finds the one entry of that name. A symbolic link is
// reported as a file, never as a folder; "." and ".." are not reported. Storage
// cards and the program folder show as folders of the folder that holds them.
class FileSearch {
  public:
    FileSearch();
    ~FileSearch();
    FileSearch(const FileSearch&) = delete;
    FileSearch& operator=(const FileSearch&) = delete;

    // The first entry; false (last error set) when the folder cannot be read or
    // nothing matches. A search already open is closed first.
    [[nodiscard]] bool first(const std::wstring& pattern, FindData* out);
    // The next entry; false at the end (ERROR_NO_MORE_FILES).
    [[nodiscard]] bool next(FindData* out);
    void close();
    bool is_open() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The facts of the file or folder at the path (a trailing separator is ignored).
[[nodiscard]] bool find_file(const std::wstring& path, FindData* out);

// A file only: a folder is refused, and so is a file open for writing
// (ERROR_SHARING_VIOLATION).
[[nodiscard]] bool delete_file(const std::wstring& path);
// One folder, whose parent must exist; false with ERROR_ALREADY_EXISTS when it
// does already.
[[nodiscard]] bool create_directory(const std::wstring& path);
// One empty folder, as the handheld removes it: a folder that still holds
// something fails with ERROR_DIR_NOT_EMPTY, or with ERROR_SHARING_VIOLATION
// when a file open for writing lies below it; a file, the root and the folder
// of a mount are refused (ERROR_ACCESS_DENIED).
[[nodiscard]] bool remove_directory(const std::wstring& path);
// Never replaces: an existing target fails with ERROR_ALREADY_EXISTS. Between
// volumes a file is copied (modification time kept) and then deleted; when the
// copy fails the target is removed and the source stays as it was. A file open
// for writing does not move (ERROR_SHARING_VIOLATION), also when its writer
// starts while it is being copied; nor does a folder that holds one.
[[nodiscard]] bool move_file(const std::wstring& from, const std::wstring& to);

// Bytes free to the caller, total, and free in all, of the volume that holds the
// path (the mount's simulated sizes where the configuration gives them).
[[nodiscard]] bool disk_free_space(const std::wstring& path, std::uint64_t* free_to_caller,
                                   std::uint64_t* total, std::uint64_t* total_free);

// The names of the storage cards whose folders exist ("Storage Card", ...), in
// the order of the configuration.
std::vector<std::wstring> storage_cards();

// Whether the mask ("*.lng", "Rec??.mp3") matches the name, without regard to case.
bool mask_matches(const std::wstring& mask, const std::wstring& name);

}  // namespace platform
