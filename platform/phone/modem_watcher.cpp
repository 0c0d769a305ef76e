#include "platform/phone/modem_watcher.h"

#include <cstdio>

#include "platform/dbus/bus_connection.h"
#include "platform/phone/modem_calls.h"

namespace platform {

struct ModemWatcher::Loop {
    GMainContext* context = g_main_context_new();
    std::unique_ptr<BusConnection> bus;
    std::vector<guint> signals;
    bool dirty = true;
    bool published = false;
    bool complained = false;
    std::vector<PublishedCall> last;

    ~Loop() { g_main_context_unref(context); }

    void drop_bus() {
        if (bus) {
            for (guint id : signals) g_dbus_connection_signal_unsubscribe(bus->raw(), id);
        }
        signals.clear();
        bus.reset();
    }
};

namespace {

void on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
               gpointer data) {
    // Which of them it was does not matter: the calls are read afresh.
    static_cast<bool*>(data)[0] = true;
}

// The signals that tell of calls: a call added or deleted, a call's state,
// modems coming and going. ModemManager sends many more (signal quality,
// registration, every property's change), none of which changes a call.
struct Watched {
    const char* sender;
    const char* interface;
    const char* member;
    const char* path;
    const char* arg0;
};

std::vector<Watched> watched_signals() {
    return {
        {modem_manager_name, modem_voice_interface, "CallAdded", nullptr, nullptr},
        {modem_manager_name, modem_voice_interface, "CallDeleted", nullptr, nullptr},
        {modem_manager_name, modem_call_interface, "StateChanged", nullptr, nullptr},
        {modem_manager_name, "org.freedesktop.DBus.ObjectManager", "InterfacesAdded",
         modem_manager_path, nullptr},
        {modem_manager_name, "org.freedesktop.DBus.ObjectManager", "InterfacesRemoved",
         modem_manager_path, nullptr},
        // ModemManager's name changing hands: it started or ended.
        {"org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
         "/org/freedesktop/DBus", modem_manager_name},
    };
}

gboolean on_tick(gpointer) {
    return G_SOURCE_CONTINUE;
}

}  // namespace

ModemWatcher::ModemWatcher(ModemSettings settings)
    : settings_(std::move(settings)), loop_(new Loop()) {
    if (settings_.system_bus.empty())
        settings_.system_bus = system_bus_address();
}

ModemWatcher::~ModemWatcher() {
    stop();
}

void ModemWatcher::start() {
    if (thread_.joinable())
        return;
    {
        MutexLock guard(mutex_);
        stopping_ = false;
    }
    thread_ = std::thread([this] { run(); });
}

void ModemWatcher::stop() {
    if (!thread_.joinable())
        return;
    {
        MutexLock guard(mutex_);
        stopping_ = true;
    }
    g_main_context_wakeup(loop_->context);
    thread_.join();
}

int ModemWatcher::publications() {
    MutexLock guard(mutex_);
    return publications_;
}

int ModemWatcher::readings() {
    MutexLock guard(mutex_);
    return readings_;
}

int ModemWatcher::programs_started() {
    MutexLock guard(mutex_);
    return started_;
}

bool ModemWatcher::stopping() {
    MutexLock guard(mutex_);
    return stopping_;
}

void ModemWatcher::run() {
    Loop& loop = *loop_;
    g_main_context_push_thread_default(loop.context);
    // Wakes the loop now and then to try a lost bus again.
    GSource* tick = g_timeout_source_new(2000);
    g_source_set_callback(tick, on_tick, nullptr, nullptr);
    g_source_attach(tick, loop.context);
    while (!stopping()) {
        if (loop.bus && !loop.bus->is_open()) {
            std::fprintf(stderr, "phone: the system bus closed the connection\n");
            loop.drop_bus();
        }
        if (!loop.bus) {
            std::string error;
            loop.bus = BusConnection::connect(settings_.system_bus, settings_.timeout_ms, &error);
            if (loop.bus) {
                for (const Watched& w : watched_signals())
                    loop.signals.push_back(g_dbus_connection_signal_subscribe(
                        loop.bus->raw(), w.sender, w.interface, w.member, w.path, w.arg0,
                        G_DBUS_SIGNAL_FLAGS_NONE, on_signal, &loop.dirty, nullptr));
                loop.dirty = true;
            } else if (!loop.complained) {
                std::fprintf(stderr, "phone: no system bus (%s): no calls\n", error.c_str());
                loop.complained = true;
            }
        }
        if (loop.dirty || !loop.published) {
            loop.dirty = false;
            refresh();
        }
        if (!stopping())
            g_main_context_iteration(loop.context, TRUE);
        // Signals come in bursts: take them all before reading once.
        while (g_main_context_iteration(loop.context, FALSE)) {
        }
    }
    loop.drop_bus();
    g_source_destroy(tick);
    g_source_unref(tick);
    g_main_context_pop_thread_default(loop.context);
}

void ModemWatcher::refresh() {
    Loop& loop = *loop_;
    {
        MutexLock guard(mutex_);
        ++readings_;
    }
    std::vector<ModemCall> calls;
    if (loop.bus) {
        std::string error;
        if (read_modem_calls(*loop.bus, &calls, &error)) {
            if (loop.complained)
                std::fprintf(stderr, "phone: ModemManager answers again\n");
            loop.complained = false;
        } else if (!loop.complained) {
            std::fprintf(stderr, "phone: ModemManager: %s: no calls\n", error.c_str());
            loop.complained = true;
        }
    }
    std::vector<PublishedCall> now;
    for (const ModemCall& c : calls) now.push_back({phone_call_state(c.state), c.number, L""});
    if (loop.published && now == loop.last)
        return;
    int started = publish_phone_state(now);
    loop.last = now;
    loop.published = true;
    MutexLock guard(mutex_);
    ++publications_;
    started_ += started;
}

}  // namespace platform
