#include "platform/device/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/device/device_config.h"
#include "platform/device/device_fs.h"
#include "platform/device/share_rule.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"
#include "platform/time/clock.h"

namespace platform {
namespace {

thread_local std::uint32_t error_code = ERROR_SUCCESS;

bool fail(std::uint32_t code) {
    error_code = code;
    return false;
}

bool succeed() {
    error_code = ERROR_SUCCESS;
    return true;
}

}  // namespace

std::uint32_t error_from_host(int e) {
    switch (e) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case EBUSY:
            return ERROR_ACCESS_DENIED;
        case EEXIST:
        case ENOTEMPTY:
            return ERROR_ALREADY_EXISTS;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case EXDEV:
            return ERROR_NOT_SAME_DEVICE;
        case ENAMETOOLONG:
        case EILSEQ:
            return ERROR_INVALID_NAME;
        default:
            return ERROR_GEN_FAILURE;
    }
}

void set_last_error(std::uint32_t code) {
    error_code = code;
}

namespace {

bool fail_errno() {
    return fail(error_from_host(errno));
}

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

std::vector<std::wstring> components(const std::wstring& path) {
    std::vector<std::wstring> parts;
    std::wstring part;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || is_separator(path[i])) {
            if (!part.empty() && part != L".")
                parts.push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    return parts;
}

// Splits "folder\mask" at its last separator; the folder keeps no trailing one.
void split_pattern(const std::wstring& pattern, std::wstring* folder, std::wstring* mask) {
    size_t at = pattern.find_last_of(L"\\/");
    if (at == std::wstring::npos) {
        folder->clear();
        *mask = pattern;
    } else {
        *folder = pattern.substr(0, at);
        *mask = pattern.substr(at + 1);
    }
}

// Local time as a file time; 0 for a moment before 1601.
std::uint64_t local_file_time(const timespec& t) {
    std::uint64_t out = 0;
    (void)platform::local_file_time(t.tv_sec, t.tv_nsec, &out);
    return out;
}

// The creation time where the host file system keeps one, else the modification time.
timespec birth_time(const std::string& host, const struct stat& st, bool follow) {
    struct statx sx;
    int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
    if (statx(AT_FDCWD, host.c_str(), flags, STATX_BTIME, &sx) == 0 &&
        (sx.stx_mask & STATX_BTIME)) {
        timespec t;
        t.tv_sec = sx.stx_btime.tv_sec;
        t.tv_nsec = sx.stx_btime.tv_nsec;
        return t;
    }
    return st.st_mtim;
}

// The facts of a host entry. A symbolic link is a file: what it points to
// decides size and times when that is a regular file, but never the folder bit.
bool describe(const std::string& host, const std::wstring& name, FindData* out) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return false;
    bool follow = false;
    if (S_ISLNK(st.st_mode)) {
        struct stat target;
        if (stat(host.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
            st = target;
            follow = true;
        } else {
            st.st_size = 0;
        }
        st.st_mode = (st.st_mode & ~S_IFMT) | S_IFREG;
    }
    FindData d;
    d.name = name;
    d.attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR))
        d.attributes |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == L'.')
        d.attributes |= FILE_ATTRIBUTE_HIDDEN;
    d.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    d.modified = local_file_time(st.st_mtim);
    d.created = local_file_time(birth_time(host, st, follow));
    *out = d;
    return true;
}

bool is_host_folder(const std::string& host) {
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_components(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b,
                     size_t count) {
    if (a.size() < count || b.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!same_name(a[i], b[i]))
            return false;
    return true;
}

// The mounts that show as folders of the device folder: storage cards and the
// program folder whose host folders exist.
std::vector<FindData> mount_entries(const std::wstring& device_folder) {
    std::vector<FindData> entries;
    std::vector<std::wstring> folder = components(device_folder);
    for (const Mount& mount : mount_table()) {
        std::vector<std::wstring> parts = components(mount.device_folder);
        if (parts.size() != folder.size() + 1 || !same_components(parts, folder, folder.size()))
            continue;
        FindData d;
        if (!is_host_folder(mount.host_folder) || !describe(mount.host_folder, parts.back(), &d))
            continue;
        d.attributes = FILE_ATTRIBUTE_DIRECTORY;
        if (mount.card >= 0)
            d.attributes |= FILE_ATTRIBUTE_TEMPORARY;
        entries.push_back(d);
    }
    return entries;
}

bool has_wildcards(const std::wstring& mask) {
    return mask.find_first_of(L"*?") != std::wstring::npos;
}

bool match_folded(const std::wstring& mask, const std::wstring& name) {
    // Greedy matching with one back-tracking point: linear in practice.
    size_t m = 0, n = 0, star = std::wstring::npos, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == L'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == L'*') {
            star = m++;
            resume = n;
        } else if (star != std::wstring::npos) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == L'*') ++m;
    return m == mask.size();
}

// The entry of one name in the folder: a mount shown there, or what the device
// lookup finds (in the spelling the host has).
bool find_one(const std::wstring& folder, const std::wstring& name, FindData* out) {
    for (const FindData& m : mount_entries(folder)) {
        if (same_name(m.name, name)) {
            *out = m;
            return succeed();
        }
    }
    std::string host;
    if (!host_path(folder + L"\\" + name, &host))
        return fail(ERROR_INVALID_NAME);
    size_t slash = host.find_last_of('/');
    std::string parent = host.substr(0, slash);
    if (!describe(host, from_utf8(host.substr(slash + 1)), out))
        return fail(is_host_folder(parent) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return succeed();
}

}  // namespace

std::uint32_t last_error() {
    return error_code;
}

bool mask_matches(const std::wstring& mask, const std::wstring& name) {
    // "*.*" is every name, with or without a dot, as on the handheld.
    if (mask == L"*.*")
        return true;
    return match_folded(fold_case(mask), fold_case(name));
}

struct FileSearch::State {
    std::vector<FindData> entries;
    size_t next = 0;
};

FileSearch::FileSearch() = default;
FileSearch::~FileSearch() = default;

bool FileSearch::is_open() const {
    return state_ != nullptr;
}

void FileSearch::close() {
    state_.reset();
}

bool FileSearch::first(const std::wstring& pattern, FindData* out) {
    close();
    std::wstring folder, mask;
    split_pattern(pattern, &folder, &mask);
    if (mask.empty())
        return fail(ERROR_FILE_NOT_FOUND);
    if (!has_wildcards(mask)) {
        // One name: looked up directly, without listing the whole folder.
        FindData d;
        if (find_one(folder, mask, &d)) {
            state_ = std::make_unique<State>();
            state_->entries.push_back(d);
            return next(out);
        }
        if (last_error() != ERROR_INVALID_NAME)
            return false;
        // A name the lookup refuses (a link) may still be an entry of the folder.
    }
    std::string host;
    if (!host_path(folder.empty() ? L"\\" : folder, &host))
        return fail(ERROR_INVALID_NAME);
    DIR* dir = opendir(host.c_str());
    if (!dir)
        return fail(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                        : error_from_host(errno));
    auto state = std::make_unique<State>();
    std::vector<FindData> mounts = mount_entries(folder);
    while (dirent* entry = readdir(dir)) {
        std::string raw = entry->d_name;
        if (raw == "." || raw == "..")
            continue;
        std::wstring name = from_utf8(raw);
        if (!mask_matches(mask, name))
            continue;
        // A mount hides what lies under its name in the host folder.
        bool hidden = std::any_of(mounts.begin(), mounts.end(),
                                  [&](const FindData& m) { return same_name(m.name, name); });
        FindData d;
        if (!hidden && describe(host + "/" + raw, name, &d))
            state->entries.push_back(d);
    }
    closedir(dir);
    for (const FindData& m : mounts)
        if (mask_matches(mask, m.name))
            state->entries.push_back(m);
    // Host listings come in no useful order; the device's is stable: by name.
    std::sort(state->entries.begin(), state->entries.end(),
              [](const FindData& a, const FindData& b) {
                  std::wstring fa = fold_case(a.name), fb = fold_case(b.name);
                  return fa != fb ? fa < fb : a.name < b.name;
              });
    if (!has_wildcards(mask) && state->entries.size() > 1)
        state->entries.resize(1);
    if (state->entries.empty())
        return fail(ERROR_FILE_NOT_FOUND);
    state_ = std::move(state);
    return next(out);
}

bool FileSearch::next(FindData* out) {
    if (!state_)
        return fail(ERROR_NO_MORE_FILES);
    if (state_->next >= state_->entries.size())
        return fail(ERROR_NO_MORE_FILES);
    *out = state_->entries[state_->next++];
    return succeed();
}

bool find_file(const std::wstring& path, FindData* out) {
    std::wstring p = path;
    while (p.size() > 1 && is_separator(p.back())) p.pop_back();
    FileSearch search;
    return search.first(p, out);
}

bool delete_file(const std::wstring& path) {
    std::string host;
    if (!host_path(path, &host))
        return fail(ERROR_INVALID_NAME);
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return fail_errno();
    if (S_ISDIR(st.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    bool in_use = false;
    if (!ShareRule::instance().unless_written(host, &in_use,
                                              [&] { return unlink(host.c_str()) == 0; }))
        return in_use ? fail(ERROR_SHARING_VIOLATION) : fail_errno();
    return succeed();
}

bool remove_directory(const std::wstring& path) {
    if (components(path).empty())
        return fail(ERROR_ACCESS_DENIED);  // the root
    for (const Mount& mount : mount_table())
        if (same_device_path(mount.device_folder, path))
            return fail(ERROR_ACCESS_DENIED);
    std::string host;
    if (!host_path(path, &host))
        return fail(ERROR_INVALID_NAME);
    struct stat st;
    if (lstat(host.c_str(), &st) != 0)
        return fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : error_from_host(errno));
    if (!S_ISDIR(st.st_mode))
        return fail(ERROR_ACCESS_DENIED);
    bool in_use = false;
    int e = 0;
    if (!ShareRule::instance().unless_written(host, &in_use, [&] {
            if (rmdir(host.c_str()) == 0)
                return true;
            e = errno;
            return false;
        })) {
        if (in_use)
            return fail(ERROR_SHARING_VIOLATION);
        return fail(e == ENOTEMPTY || e == EEXIST ? ERROR_DIR_NOT_EMPTY : error_from_host(e));
    }
    return succeed();
}

bool create_directory(const std::wstring& path) {
    std::wstring p = path;
    while (!p.empty() && is_separator(p.back())) p.pop_back();
    if (components(p).empty())
        return fail(ERROR_ALREADY_EXISTS);  // the root
    std::string host;
    if (!host_path(p, &host))
        return fail(ERROR_INVALID_NAME);
    if (mkdir(host.c_str(), 0755) != 0)
        return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : error_from_host(errno));
    return succeed();
}

namespace {

bool write_all(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t done = ::write(fd, data, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        n -= static_cast<size_t>(done);
    }
    return true;
}

// Copies a regular file to a new one (never replacing) with the source's
// modification time; on failure nothing of the target is left.
bool copy_file(const std::string& from, const std::string& to) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail_errno();
    struct stat st;
    if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return fail(ERROR_ACCESS_DENIED);
    }
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        int e = errno;
        ::close(in);
        return fail(e == ENOENT ? ERROR_PATH_NOT_FOUND : error_from_host(e));
    }
    int failure = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || (got > 0 && !write_all(out, buffer.data(), static_cast<size_t>(got)))) {
            failure = errno ? errno : EIO;
            break;
        }
        if (got == 0)
            break;
    }
    if (!failure) {
        timespec times[2] = {st.st_atim, st.st_mtim};
        if (fsync(out) != 0 || futimens(out, times) != 0)
            failure = errno;
    }
    if (::close(out) != 0 && !failure)
        failure = errno;
    ::close(in);
    if (failure) {
        unlink(to.c_str());
        return fail(error_from_host(failure));
    }
    return true;
}

std::string host_parent(const std::string& host) {
    size_t at = host.find_last_of('/');
    return at == std::string::npos ? std::string(".") : host.substr(0, at);
}

}  // namespace

bool move_file(const std::wstring& from, const std::wstring& to) {
    std::string source, target;
    if (!host_path(from, &source) || !host_path(to, &target))
        return fail(ERROR_INVALID_NAME);
    std::vector<std::wstring> target_parts = components(to);
    if (target_parts.empty())
        return fail(ERROR_ALREADY_EXISTS);
    struct stat src, dst;
    if (lstat(source.c_str(), &src) != 0)
        return fail_errno();
    if (lstat(target.c_str(), &dst) == 0) {
        if (src.st_dev != dst.st_dev || src.st_ino != dst.st_ino)
            return fail(ERROR_ALREADY_EXISTS);
        // The same entry under another spelling: a change of case in its name.
        target = host_parent(target) + "/" + to_utf8(target_parts.back());
        if (target == source)
            return succeed();
    }
    // Tested and renamed in one step, so that no writer of this process can
    // open the file in between.
    bool in_use = false;
    int e = 0;
    bool renamed = ShareRule::instance().unless_written(source, &in_use, [&] {
        if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        e = errno;
        if (e == EINVAL && !S_ISDIR(src.st_mode)) {
            // A host file system without the no-replace rename: a hard link
            // refuses an existing target just as well.
            if (link(source.c_str(), target.c_str()) == 0) {
                unlink(source.c_str());
                return true;
            }
            e = errno;
        }
        return false;
    });
    if (in_use)
        return fail(ERROR_SHARING_VIOLATION);
    if (renamed)
        return succeed();
    if (e == ENOENT)
        return fail(lstat(source.c_str(), &src) != 0 ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    if (e != EXDEV)
        return fail(error_from_host(e));
    if (!S_ISREG(src.st_mode))
        return fail(ERROR_NOT_SAME_DEVICE);
    if (!copy_file(source, target))
        return false;
    // The source goes only when no writer took it while it was copied;
    // otherwise the copy goes, and the source stays with its writer.
    if (!ShareRule::instance().unless_written(source, &in_use, [&] {
            if (unlink(source.c_str()) == 0)
                return true;
            e = errno;
            return false;
        })) {
        // Keep one copy only: the source, which could not go.
        unlink(target.c_str());
        return fail(in_use ? ERROR_SHARING_VIOLATION : error_from_host(e));
    }
    return succeed();
}

bool disk_free_space(const std::wstring& path, std::uint64_t* free_to_caller, std::uint64_t* total,
                     std::uint64_t* total_free) {
    Mount mount;
    if (!find_mount(path, &mount))
        return fail(ERROR_INVALID_NAME);
    if (!is_host_folder(mount.host_folder))
        return fail(ERROR_PATH_NOT_FOUND);
    struct statvfs vfs;
    if (statvfs(mount.host_folder.c_str(), &vfs) != 0)
        return fail_errno();
    std::uint64_t unit = vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize;
    std::uint64_t avail = static_cast<std::uint64_t>(vfs.f_bavail) * unit;
    std::uint64_t size = static_cast<std::uint64_t>(vfs.f_blocks) * unit;
    std::uint64_t free_all = static_cast<std::uint64_t>(vfs.f_bfree) * unit;
    if (mount.card >= 0) {
        auto config = device_config();
        if (static_cast<size_t>(mount.card) < config->cards.size()) {
            const StorageCardConfig& card = config->cards[static_cast<size_t>(mount.card)];
            if (card.capacity)
                size = *card.capacity;
            if (card.free)
                avail = free_all = *card.free;
            avail = std::min(avail, size);
            free_all = std::min(free_all, size);
        }
    }
    if (free_to_caller)
        *free_to_caller = avail;
    if (total)
        *total = size;
    if (total_free)
        *total_free = free_all;
    return succeed();
}

std::vector<std::wstring> storage_cards() {
    std::vector<std::wstring> names;
    for (const StorageCardConfig& card : device_config()->cards)
        if (is_host_folder(card.host_folder))
            names.push_back(card.name);
    return names;
}

}  // namespace platform
