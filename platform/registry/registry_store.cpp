#include "platform/registry/registry_store.h"

#include "platform/text/text_case.h"

#include <cstdio>

#include "platform/device/device_root.h"
#include "platform/registry/registry_text.h"
#include "platform/time/clock.h"

namespace platform {

RegistryStore::RegistryStore() : roots_(empty_registry()) {}

RegistryStore::~RegistryStore() = default;

RegistryStore& RegistryStore::instance() {
    // Never destroyed: the log may read the registry while statics go away.
    static RegistryStore* store = new RegistryStore();
    return *store;
}

std::string RegistryStore::file_path() {
    return device_root() + "/" + registry_file_name;
}

void RegistryStore::reset_locked() {
    ++generation_;
    roots_ = empty_registry();
    file_.reset(file_.folder());
    problems_.clear();
    backup_pending_ = false;
    loaded_ = false;
}

void RegistryStore::sync_locked() {
    std::string folder = device_root();
    if (folder != file_.folder()) {
        reset_locked();
        file_.reset(folder);
    }
    looked_ = true;
    last_look_ = tick_count();
    if (loaded_ && file_.unchanged())
        return;
    reload_locked();
}

void RegistryStore::reload_locked() {
    ++generation_;
    problems_.clear();
    backup_pending_ = false;
    loaded_ = true;
    std::string bytes;
    if (!file_.read(&bytes, &problems_)) {
        roots_ = empty_registry();
        note_changes_locked();
        return;
    }
    parse_registry(bytes, &roots_, &problems_);
    if (!problems_.empty()) {
        backup_pending_ = true;
        for (const auto& p : problems_) std::fprintf(stderr, "registry: %s\n", p.c_str());
    }
    note_changes_locked();
}

void RegistryStore::note_changes_locked() {
    for (auto& entry : watches_) {
        Watch& w = entry.second;
        const RegistryValue* now = find_value_locked(w.root, w.path, w.name);
        bool changed = (now != nullptr) != w.had_value || (now && *now != w.last);
        if (!changed)
            continue;
        w.had_value = now != nullptr;
        w.last = now ? *now : RegistryValue();
        pending_.push_back(entry.first);
    }
}

RegistryKey* RegistryStore::find_key_locked(RegistryRoot root,
                                            const std::vector<std::wstring>& components) {
    RegistryKey* key = roots_[root_index(root)].get();
    for (const auto& c : components) {
        key = key->child(c, false);
        if (!key)
            return nullptr;
    }
    return key;
}

const RegistryValue* RegistryStore::find_value_locked(RegistryRoot root, const std::wstring& path,
                                                      const std::wstring& name) {
    std::vector<std::wstring> parts;
    if (!split_registry_path(path, &parts))
        return nullptr;
    RegistryKey* key = find_key_locked(root, parts);
    return key ? key->find_value(name) : nullptr;
}

bool RegistryStore::write_locked() {
    if (backup_pending_) {
        // Best effort: the new file is written either way.
        (void)file_.keep_bad_copy();
        std::fprintf(stderr, "registry: the unreadable file is kept as %s.bad\n",
                     file_.path().c_str());
        backup_pending_ = false;
    }
    if (!file_.write(format_registry(roots_)))
        return false;
    problems_.clear();
    return true;
}

bool RegistryStore::publish_locked(const std::function<bool()>& change) {
    RegistryFileLock lock(file_.folder());
    if (!lock.held())
        return false;
    // Another process may have published since the last look.
    sync_locked();
    if (!change())
        return true;
    ++generation_;
    if (!write_locked()) {
        // The change never reached the file: read the file again on the next call.
        loaded_ = false;
        sync_locked();
        return false;
    }
    note_changes_locked();
    return true;
}

bool RegistryStore::create_key(RegistryRoot root, const std::wstring& path) {
    std::vector<std::wstring> parts;
    if (!split_registry_path(path, &parts))
        return false;
    MutexLock guard(mutex_);
    sync_locked();
    if (find_key_locked(root, parts))
        return true;
    return publish_locked([&]() REQUIRES(mutex_) {
        if (find_key_locked(root, parts))
            return false;
        RegistryKey* key = roots_[root_index(root)].get();
        for (const auto& p : parts) key = key->child(p, true);
        return true;
    });
}

bool RegistryStore::key_exists(RegistryRoot root, const std::wstring& path) {
    std::vector<std::wstring> parts;
    if (!split_registry_path(path, &parts))
        return false;
    MutexLock guard(mutex_);
    sync_locked();
    return find_key_locked(root, parts) != nullptr;
}

bool RegistryStore::set_value(RegistryRoot root, const std::wstring& path, const std::wstring& name,
                              const RegistryValue& value) {
    std::vector<std::wstring> parts;
    if (!split_registry_path(path, &parts) || !is_valid_registry_name(name))
        return false;
    MutexLock guard(mutex_);
    sync_locked();
    const RegistryValue* old = find_value_locked(root, path, name);
    if (old && *old == value)
        return true;
    return publish_locked([&]() REQUIRES(mutex_) {
        const RegistryValue* now = find_value_locked(root, path, name);
        if (now && *now == value)
            return false;
        RegistryKey* key = roots_[root_index(root)].get();
        for (const auto& p : parts) key = key->child(p, true);
        key->set_value(name, value);
        return true;
    });
}

bool RegistryStore::get_value(RegistryRoot root, const std::wstring& path, const std::wstring& name,
                              RegistryValue* out) {
    MutexLock guard(mutex_);
    sync_locked();
    const RegistryValue* found = find_value_locked(root, path, name);
    if (!found)
        return false;
    if (out)
        *out = *found;
    return true;
}

bool RegistryStore::delete_value(RegistryRoot root, const std::wstring& path,
                                 const std::wstring& name) {
    std::vector<std::wstring> parts;
    if (!split_registry_path(path, &parts))
        return false;
    MutexLock guard(mutex_);
    sync_locked();
    if (!find_value_locked(root, path, name))
        return true;
    return publish_locked([&]() REQUIRES(mutex_) {
        RegistryKey* key = find_key_locked(root, parts);
        return key && key->values.erase(fold_case(name)) > 0;
    });
}

bool RegistryStore::delete_key(RegistryRoot root, const std::wstring& path) {
    std::vector<std::wstring> parts;
    if (!split_registry_path(path, &parts) || parts.empty())
        return false;
    MutexLock guard(mutex_);
    sync_locked();
    if (!find_key_locked(root, parts))
        return true;
    return publish_locked([&]() REQUIRES(mutex_) {
        std::vector<std::wstring> parent_parts(parts.begin(), parts.end() - 1);
        RegistryKey* parent = find_key_locked(root, parent_parts);
        return parent && parent->children.erase(fold_case(parts.back())) > 0;
    });
}

bool RegistryStore::subkeys(RegistryRoot root, const std::wstring& path,
                            std::vector<std::wstring>* out) {
    out->clear();
    std::vector<std::wstring> parts;
    if (!split_registry_path(path, &parts))
        return false;
    MutexLock guard(mutex_);
    sync_locked();
    RegistryKey* key = find_key_locked(root, parts);
    if (!key)
        return false;
    for (const auto& entry : key->children) out->push_back(entry.second->name);
    return true;
}

bool RegistryStore::flush() {
    MutexLock guard(mutex_);
    sync_locked();
    return file_.flush();
}

int RegistryStore::watch(RegistryRoot root, const std::wstring& path, const std::wstring& name,
                         std::function<void()> on_change) {
    MutexLock guard(mutex_);
    sync_locked();
    Watch w{root, path, name, std::move(on_change), false, RegistryValue()};
    if (const RegistryValue* now = find_value_locked(root, path, name)) {
        w.had_value = true;
        w.last = *now;
    }
    int id = next_watch_++;
    watches_.emplace(id, std::move(w));
    return id;
}

void RegistryStore::unwatch(int id) {
    MutexLock guard(mutex_);
    watches_.erase(id);
}

int RegistryStore::poll() {
    std::vector<int> due;
    {
        MutexLock guard(mutex_);
        // The loop turns many times a second: one stat per interval is enough
        // to follow other processes (the tick count wraps; the difference does not).
        if (!looked_ || tick_count() - last_look_ >= poll_interval_ms ||
            device_root() != file_.folder())
            sync_locked();
        due.swap(pending_);
    }
    int ran = 0;
    for (int id : due) {
        std::function<void()> callback;
        {
            MutexLock guard(mutex_);
            auto it = watches_.find(id);
            if (it == watches_.end())
                continue;
            callback = it->second.on_change;
        }
        if (callback) {
            callback();
            ++ran;
        }
    }
    return ran;
}

unsigned long long RegistryStore::generation() {
    MutexLock guard(mutex_);
    return generation_;
}

unsigned long long RegistryStore::file_looks() {
    MutexLock guard(mutex_);
    return file_.looks();
}

std::vector<std::string> RegistryStore::problems() {
    MutexLock guard(mutex_);
    sync_locked();
    return problems_;
}

}  // namespace platform
