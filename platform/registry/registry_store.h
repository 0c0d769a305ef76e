#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/registry/registry_file.h"
#include "platform/registry/registry_key.h"
#include "platform/system/mutex.h"

namespace platform {

// The device's registry: keys under four roots, typed values (the default value
// has the empty name), shared by every process that uses the same device root.
//
// Keys and value names are matched without regard to case, by the same rule as
// device paths (fold_case), and keep the case they were created with. A key path is its components
// joined by "\"; empty components are skipped, and a component longer than 255 characters or a path
// of more than 512 components is refused.
//
// Storage: the file "registry.txt" in the device root, UTF-8 text that a person can
// read and mend while no program of the device runs (the comment at the top of
// every file written explains the form; registry_text.h reads and writes it,
// registry_file.h holds the file and the lock). Every change is
// published at once: under an exclusive lock on "registry.lock" the store re-reads
// the file when another process replaced it, applies the change, writes the whole
// text to "registry.txt.tmp" and renames it over the file. A kill at any moment
// therefore leaves the old file or the new one, and changes of several processes
// merge value by value. flush() makes the published file durable (fsync).
// Every call first checks whether the file was replaced (or the device root
// changed) and re-reads it then, so a process sees what others wrote.
//
// A file with unreadable lines is loaded as far as it can be read; each bad line
// is reported on standard error and in problems() with its line number, and the
// file is copied to "registry.txt.bad" before it is first rewritten.
//
// Watches: watch() registers a callback for one value. Each change of that value
// (set in this process, or seen in another process's file when it is re-read)
// queues one notice; poll() re-reads the file when it changed and runs the queued
// callbacks on the calling thread, outside the store's lock (so a callback may use
// the store). The program's message loop calls poll() on every turn, so poll()
// looks at the file no more often than every poll_interval_ms by the platform
// clock (a test's manual clock moves it): a change of another process reaches the
// watches within that time, a change made through this store at the next poll().
// Tests call it directly. Writing a value's current data again is no change.
//
// Thread-safe: every operation may be called from any thread.
class RegistryStore {
  public:
    RegistryStore();
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // The process's store. Separate objects behave as separate processes would.
    static RegistryStore& instance();

    // Creates the key and any missing parents; true when the key exists afterwards.
    [[nodiscard]] bool create_key(RegistryRoot root, const std::wstring& path);
    // Whether the key exists; creates nothing.
    bool key_exists(RegistryRoot root, const std::wstring& path);
    // Writes the value, creating its key; true when it was written (or already held
    // exactly these bytes).
    [[nodiscard]] bool set_value(RegistryRoot root, const std::wstring& path,
                                 const std::wstring& name, const RegistryValue& value);
    // The value of an existing key; false (out untouched) when key or value is missing.
    [[nodiscard]] bool get_value(RegistryRoot root, const std::wstring& path,
                                 const std::wstring& name, RegistryValue* out);
    // Removes the value; true when it is missing afterwards (also when it never was).
    [[nodiscard]] bool delete_value(RegistryRoot root, const std::wstring& path,
                                    const std::wstring& name);
    // Removes the key with its values and all its sub-keys; true when it is missing
    // afterwards. A root itself is never removed (false).
    [[nodiscard]] bool delete_key(RegistryRoot root, const std::wstring& path);
    // Names of the key's direct sub-keys, ordered by their case-folded names; false
    // (and out emptied) when the key does not exist. Creates nothing.
    [[nodiscard]] bool subkeys(RegistryRoot root, const std::wstring& path,
                               std::vector<std::wstring>* out);
    // Syncs the file and its folder to the disk; true when nothing failed.
    [[nodiscard]] bool flush();

    // Returns a watch id (> 0). The value need not exist yet.
    int watch(RegistryRoot root, const std::wstring& path, const std::wstring& name,
              std::function<void()> on_change);
    void unwatch(int id);
    // The shortest time between two looks of poll() at the file, in milliseconds.
    static constexpr std::uint32_t poll_interval_ms = 100;
    // Re-reads a replaced file (looked at when poll_interval_ms passed since the
    // store last looked, or the device root changed) and runs the callbacks of
    // queued changes; returns how many ran.
    int poll();
    // How many times the store looked whether the file was replaced.
    unsigned long long file_looks();
    // Grows whenever the values may have changed: a change made through the
    // store, the file read again, another device root. Asks nothing of the
    // file, so a reader that caches a value can see cheaply that it still holds.
    unsigned long long generation();

    // The unreadable lines of the file last read ("registry.txt line 4: ...").
    std::vector<std::string> problems();
    // Host path of the registry file under the current device root.
    static std::string file_path();

  private:
    struct Watch {
        RegistryRoot root;
        std::wstring path, name;
        std::function<void()> on_change;
        bool had_value = false;
        RegistryValue last;
    };

    void sync_locked() REQUIRES(mutex_);
    void reload_locked() REQUIRES(mutex_);
    void reset_locked() REQUIRES(mutex_);
    void note_changes_locked() REQUIRES(mutex_);
    [[nodiscard]] bool write_locked() REQUIRES(mutex_);
    RegistryKey* find_key_locked(RegistryRoot root, const std::vector<std::wstring>& components)
        REQUIRES(mutex_);
    const RegistryValue* find_value_locked(RegistryRoot root, const std::wstring& path,
                                           const std::wstring& name) REQUIRES(mutex_);
    // Applies change under the file lock and publishes the result; change runs
    // with mutex_ held (a lambda says so with REQUIRES(mutex_) of its own).
    [[nodiscard]] bool publish_locked(const std::function<bool()>& change) REQUIRES(mutex_);

    Mutex mutex_;
    RegistryFile file_ GUARDED_BY(mutex_);
    bool loaded_ GUARDED_BY(mutex_) = false;
    RegistryRoots roots_ GUARDED_BY(mutex_);
    std::vector<std::string> problems_ GUARDED_BY(mutex_);
    bool backup_pending_ GUARDED_BY(mutex_) = false;
    std::map<int, Watch> watches_ GUARDED_BY(mutex_);
    int next_watch_ GUARDED_BY(mutex_) = 1;
    std::vector<int> pending_ GUARDED_BY(mutex_);
    // When sync_locked() last looked at the file, by the platform clock.
    unsigned long long generation_ GUARDED_BY(mutex_) = 0;
    bool looked_ GUARDED_BY(mutex_) = false;
    std::uint32_t last_look_ GUARDED_BY(mutex_) = 0;
};

}  // namespace platform
