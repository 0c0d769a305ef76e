#include "platform/device/device_fs.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/device/device_config.h"
#include "platform/device/device_root.h"
#include "platform/device/host_folders.h"
#include "platform/system/mutex.h"
#include "platform/text/text_case.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

bool is_separator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// The components of a device path; false for a NUL or a "..".
bool split(const std::wstring& path, std::vector<std::wstring>* parts) {
    std::wstring part;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] == L'\0')
            return false;
        if (i == path.size() || is_separator(path[i])) {
            if (part == L"..")
                return false;
            if (!part.empty() && part != L".")
                parts->push_back(part);
            part.clear();
        } else {
            part += path[i];
        }
    }
    return true;
}

struct Prepared {
    Mutex mutex;
    bool done GUARDED_BY(mutex) = false;
    unsigned long generation GUARDED_BY(mutex) = 0;
};

Prepared& prepared() {
    static Prepared p;
    return p;
}

// The entry of the host folder whose name equals name without regard to case;
// empty when there is none. An exact match is preferred by the caller.
std::string find_entry(const std::string& folder, const std::wstring& name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::string();
    std::wstring wanted = fold_case(name);
    std::string found;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        if (fold_case(from_utf8(candidate)) != wanted)
            continue;
        // Several spellings may exist on the host; take the same one every time.
        if (found.empty() || candidate < found)
            found = candidate;
    }
    closedir(dir);
    return found;
}

bool make_folder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

// The mount with the longest device folder that begins the path; its depth in
// components.
Mount choose_mount(const std::vector<std::wstring>& parts, size_t* depth) {
    std::vector<Mount> table = mount_table();
    Mount best = table.front();
    *depth = 0;
    for (const Mount& m : table) {
        std::vector<std::wstring> prefix;
        split(m.device_folder, &prefix);
        if (prefix.size() > parts.size() || prefix.size() <= *depth)
            continue;
        bool match = true;
        for (size_t i = 0; i < prefix.size() && match; ++i) match = same_name(prefix[i], parts[i]);
        if (match) {
            best = m;
            *depth = prefix.size();
        }
    }
    return best;
}

}  // namespace

bool same_name(const std::wstring& a, const std::wstring& b) {
    return fold_case(a) == fold_case(b);
}

bool same_device_path(const std::wstring& a, const std::wstring& b) {
    std::vector<std::wstring> pa, pb;
    if (!split(a, &pa) || !split(b, &pb) || pa.size() != pb.size())
        return false;
    for (size_t i = 0; i < pa.size(); ++i)
        if (!same_name(pa[i], pb[i]))
            return false;
    return true;
}

std::vector<Mount> mount_table() {
    auto config = device_config();
    std::vector<Mount> table;
    table.push_back(Mount{L"\\", device_root(), -1});
    if (!config->program_folder.empty())
        table.push_back(Mount{L"\\Program Files\\Vellomir", config->program_folder, -1});
    for (size_t i = 0; i < config->cards.size(); ++i)
        table.push_back(Mount{L"\\" + config->cards[i].name, config->cards[i].host_folder,
                              static_cast<int>(i)});
    return table;
}

void prepare_device_root() {
    Prepared& p = prepared();
    MutexLock guard(p.mutex);
    unsigned long generation = device_root_generation();
    if (p.done && p.generation == generation)
        return;
    std::string root = device_root();
    if (!make_folders(root))
        return;  // tried again at the next use
    for (const wchar_t* name : {L"Temp", L"My Documents", L"Windows"}) {
        if (find_entry(root, name).empty())
            make_folder(root + "/" + to_utf8(name));
    }
    p.done = true;
    p.generation = generation;
}

bool device_path_of_host(const std::string& host, std::wstring* device_path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file = fs::weakly_canonical(host, ec);
    if (ec)
        return false;
    size_t best_depth = 0;
    bool found = false;
    for (const Mount& m : mount_table()) {
        fs::path folder = fs::weakly_canonical(m.host_folder, ec);
        if (ec)
            continue;
        // Component by component, so "/a/bc" is not inside "/a/b".
        auto f = file.begin();
        size_t depth = 0;
        bool inside = true;
        for (const fs::path& part : folder) {
            if (part.empty())
                continue;
            if (f == file.end() || *f != part) {
                inside = false;
                break;
            }
            ++f;
            ++depth;
        }
        if (!inside || (found && depth <= best_depth))
            continue;
        std::wstring path = m.device_folder;
        for (; f != file.end(); ++f) {
            if (f->empty())
                continue;
            if (path.empty() || path.back() != L'\\')
                path += L'\\';
            path += from_utf8(f->string());
        }
        *device_path = path;
        best_depth = depth;
        found = true;
    }
    return found;
}

bool find_mount(const std::wstring& device_path, Mount* mount) {
    std::vector<std::wstring> parts;
    if (!split(device_path, &parts))
        return false;
    size_t depth = 0;
    *mount = choose_mount(parts, &depth);
    return true;
}

bool host_path(const std::wstring& device_path, std::string* host) {
    std::vector<std::wstring> parts;
    if (!split(device_path, &parts))
        return false;
    prepare_device_root();
    size_t depth = 0;
    Mount mount = choose_mount(parts, &depth);
    std::string current = mount.host_folder;
    bool missing = false;
    for (size_t i = depth; i < parts.size(); ++i) {
        std::string name = to_utf8(parts[i]);
        if (!missing) {
            struct stat st;
            if (lstat((current + "/" + name).c_str(), &st) != 0) {
                std::string other = find_entry(current, parts[i]);
                if (other.empty() || lstat((current + "/" + other).c_str(), &st) != 0)
                    missing = true;
                else
                    name = other;
            }
            // A link could lead anywhere on the host.
            if (!missing && S_ISLNK(st.st_mode))
                return false;
        }
        current += "/" + name;
    }
    *host = current;
    return true;
}

}  // namespace platform
