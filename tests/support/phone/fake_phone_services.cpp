#include "tests/support/phone/fake_phone_services.h"

#include <gio/gio.h>

#include <chrono>
#include <cstdio>
#include <map>

namespace platform {
namespace {

const char* const kIntrospection =
    "<node>"
    " <interface name='org.freedesktop.DBus.ObjectManager'>"
    "  <method name='GetManagedObjects'>"
    "   <arg name='objects' type='a{oa{sa{sv}}}' direction='out'/>"
    "  </method>"
    " </interface>"
    " <interface name='org.freedesktop.ModemManager1.Modem.Voice'>"
    "  <signal name='CallAdded'><arg name='path' type='o'/></signal>"
    "  <signal name='CallDeleted'><arg name='path' type='o'/></signal>"
    "  <property name='Calls' type='ao' access='read'/>"
    " </interface>"
    " <interface name='org.freedesktop.ModemManager1.Call'>"
    "  <signal name='StateChanged'>"
    "   <arg name='old' type='i'/><arg name='new' type='i'/><arg name='reason' type='u'/>"
    "  </signal>"
    "  <property name='State' type='i' access='read'/>"
    "  <property name='Direction' type='i' access='read'/>"
    "  <property name='Number' type='s' access='read'/>"
    " </interface>"
    " <interface name='org.mobian_project.CallAudio'>"
    "  <method name='EnableSpeaker'>"
    "   <arg name='enable' type='b' direction='in'/>"
    "   <arg name='success' type='b' direction='out'/>"
    "  </method>"
    "  <property name='SpeakerState' type='u' access='read'/>"
    " </interface>"
    "</node>";

const char* const kObjectManager = "org.freedesktop.DBus.ObjectManager";
const char* const kProperties = "org.freedesktop.DBus.Properties";

struct Call {
    ModemCallState state;
    ModemCallDirection direction;
    std::string number;
    int modem;
    guint registration;
};

}  // namespace

struct FakePhoneServices::State {
    GMainContext* context = g_main_context_new();
    GDBusNodeInfo* node = nullptr;
    GDBusConnection* system = nullptr;
    GDBusConnection* session = nullptr;
    std::vector<std::string> modems;
    std::vector<guint> registrations;
    std::map<std::string, Call> calls;
    int next_call = 1;
    bool silent = false;
    bool speaker_fails = false;
    std::uint32_t speaker = 0;
    int enable_calls = 0;
    std::vector<GDBusMethodInvocation*> held;

    // What one registered object is.
    struct Object {
        State* state;
        std::string path;
    };
    std::vector<std::unique_ptr<Object>> objects;

    ~State() { g_main_context_unref(context); }

    GDBusInterfaceInfo* interface(const char* name) {
        return g_dbus_node_info_lookup_interface(node, name);
    }

    GVariant* calls_of(int modem) {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("ao"));
        for (const auto& c : calls)
            if (c.second.modem == modem)
                g_variant_builder_add(&list, "o", c.first.c_str());
        return g_variant_builder_end(&list);
    }

    GVariant* call_properties(const Call& call) {
        GVariantBuilder props;
        g_variant_builder_init(&props, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&props, "{sv}", "State",
                              g_variant_new_int32(static_cast<std::int32_t>(call.state)));
        g_variant_builder_add(&props, "{sv}", "Direction",
                              g_variant_new_int32(static_cast<std::int32_t>(call.direction)));
        g_variant_builder_add(&props, "{sv}", "Number", g_variant_new_string(call.number.c_str()));
        return g_variant_builder_end(&props);
    }

    GVariant* managed_objects() {
        GVariantBuilder objects_of;
        g_variant_builder_init(&objects_of, G_VARIANT_TYPE("a{oa{sa{sv}}}"));
        for (size_t i = 0; i < modems.size(); ++i) {
            GVariantBuilder interfaces;
            g_variant_builder_init(&interfaces, G_VARIANT_TYPE("a{sa{sv}}"));
            GVariantBuilder voice;
            g_variant_builder_init(&voice, G_VARIANT_TYPE("a{sv}"));
            g_variant_builder_add(&voice, "{sv}", "Calls", calls_of(static_cast<int>(i)));
            g_variant_builder_add(&interfaces, "{sa{sv}}", modem_voice_interface, &voice);
            g_variant_builder_add(&objects_of, "{oa{sa{sv}}}", modems[i].c_str(), &interfaces);
        }
        return g_variant_new("(a{oa{sa{sv}}})", &objects_of);
    }

    // The value of a property of the object, or null.
    GVariant* property(const std::string& path, const std::string& interface,
                       const std::string& name) {
        if (interface == modem_voice_interface && name == "Calls") {
            for (size_t i = 0; i < modems.size(); ++i)
                if (modems[i] == path)
                    return calls_of(static_cast<int>(i));
        }
        if (interface == modem_call_interface) {
            auto call = calls.find(path);
            if (call == calls.end())
                return nullptr;
            if (name == "State")
                return g_variant_new_int32(static_cast<std::int32_t>(call->second.state));
            if (name == "Direction")
                return g_variant_new_int32(static_cast<std::int32_t>(call->second.direction));
            if (name == "Number")
                return g_variant_new_string(call->second.number.c_str());
        }
        if (interface == "org.mobian_project.CallAudio" && name == "SpeakerState")
            return g_variant_new_uint32(speaker);
        return nullptr;
    }

    void answer(const std::string& path, const char* interface, const char* method, GVariant* args,
                GDBusMethodInvocation* invocation) {
        std::string iface = interface;
        if (iface == kProperties && std::string(method) == "Get") {
            const char* of = nullptr;
            const char* name = nullptr;
            g_variant_get(args, "(&s&s)", &of, &name);
            GVariant* value = property(path, of, name);
            if (!value)
                return g_dbus_method_invocation_return_dbus_error(
                    invocation, "org.freedesktop.DBus.Error.UnknownProperty", "no such property");
            return g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
        }
        if (iface == kProperties && std::string(method) == "GetAll") {
            const char* of = nullptr;
            g_variant_get(args, "(&s)", &of);
            auto call = calls.find(path);
            if (std::string(of) == modem_call_interface && call != calls.end())
                return g_dbus_method_invocation_return_value(
                    invocation, g_variant_new("(@a{sv})", call_properties(call->second)));
            return g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.UnknownInterface", "no such interface");
        }
        if (iface == kObjectManager)
            return g_dbus_method_invocation_return_value(invocation, managed_objects());
        if (iface == "org.mobian_project.CallAudio" && std::string(method) == "EnableSpeaker") {
            gboolean on = FALSE;
            g_variant_get(args, "(b)", &on);
            ++enable_calls;
            if (!speaker_fails)
                speaker = on ? 1 : 0;
            return g_dbus_method_invocation_return_value(invocation,
                                                         g_variant_new("(b)", !speaker_fails));
        }
        g_dbus_method_invocation_return_dbus_error(
            invocation, "org.freedesktop.DBus.Error.UnknownMethod", "no such method");
    }

    void emit(GDBusConnection* connection, const std::string& path, const char* interface,
              const char* signal, GVariant* args) {
        g_dbus_connection_emit_signal(connection, nullptr, path.c_str(), interface, signal, args,
                                      nullptr);
    }

    void calls_changed(int modem) {
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "Calls", calls_of(modem));
        emit(system, modems[static_cast<size_t>(modem)], kProperties, "PropertiesChanged",
             g_variant_new("(sa{sv}as)", modem_voice_interface, &changed, nullptr));
    }
};

namespace {

void method_call(GDBusConnection*, const gchar*, const gchar* path, const gchar* interface,
                 const gchar* method, GVariant* args, GDBusMethodInvocation* invocation,
                 gpointer data) {
    auto* object = static_cast<FakePhoneServices::State::Object*>(data);
    FakePhoneServices::State& state = *object->state;
    if (state.silent) {
        state.held.push_back(invocation);
        return;
    }
    state.answer(path, interface, method, args, invocation);
}

const GDBusInterfaceVTable kVTable = {method_call, nullptr, nullptr, {nullptr}};

}  // namespace

FakePhoneServices::FakePhoneServices() : state_(new State()) {}

FakePhoneServices::~FakePhoneServices() {
    stop();
}

namespace {

GDBusConnection* connect_to(const std::string& address) {
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!connection) {
        std::fprintf(stderr, "fake phone services: %s\n", error->message);
        g_error_free(error);
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    return connection;
}

bool own(GDBusConnection* connection, const char* name) {
    GError* error = nullptr;
    // 4: do not queue; 1 in the reply: now the owner.
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "RequestName", g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (!reply) {
        std::fprintf(stderr, "fake phone services: %s: %s\n", name, error->message);
        g_error_free(error);
        return false;
    }
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    return result == 1;
}

guint register_object(FakePhoneServices::State& state, GDBusConnection* connection,
                      const std::string& path, const char* interface) {
    state.objects.emplace_back(new FakePhoneServices::State::Object{&state, path});
    return g_dbus_connection_register_object(connection, path.c_str(), state.interface(interface),
                                             &kVTable, state.objects.back().get(), nullptr,
                                             nullptr);
}

}  // namespace

bool FakePhoneServices::start(const std::string& system_bus, const std::string& session_bus,
                              Options options) {
    if (thread_.joinable())
        return false;
    {
        MutexLock guard(mutex_);
        system_bus_ = system_bus;
        session_bus_ = session_bus;
        options_ = options;
        ready_ = failed_ = stopping_ = false;
    }
    thread_ = std::thread([this] { serve(); });
    MutexLock guard(mutex_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready_ && !failed_)
        if (!guard.wait_until(changed_, deadline))
            break;
    bool ok = ready_ && !failed_;
    if (!ok) {
        guard.unlock();
        stop();
    }
    return ok;
}

void FakePhoneServices::serve() {
    State& state = *state_;
    std::string system_bus, session_bus;
    Options options;
    {
        MutexLock guard(mutex_);
        system_bus = system_bus_;
        session_bus = session_bus_;
        options = options_;
    }
    g_main_context_push_thread_default(state.context);
    GError* error = nullptr;
    state.node = g_dbus_node_info_new_for_xml(kIntrospection, &error);
    bool ok = state.node != nullptr;
    if (ok && options.modem_manager) {
        state.system = connect_to(system_bus);
        ok = state.system != nullptr;
        for (int i = 0; ok && i < options.modems; ++i) {
            state.modems.push_back(std::string(modem_manager_path) + "/Modem/" + std::to_string(i));
            state.registrations.push_back(
                register_object(state, state.system, state.modems.back(), modem_voice_interface));
        }
        if (ok) {
            state.registrations.push_back(
                register_object(state, state.system, modem_manager_path, kObjectManager));
            ok = own(state.system, modem_manager_name);
        }
    }
    if (ok && options.call_audio) {
        state.session = connect_to(session_bus);
        ok = state.session != nullptr;
        if (ok) {
            state.registrations.push_back(register_object(state, state.session,
                                                          "/org/mobian_project/CallAudio",
                                                          "org.mobian_project.CallAudio"));
            ok = own(state.session, "org.mobian_project.CallAudio");
        }
    }
    {
        MutexLock guard(mutex_);
        (ok ? ready_ : failed_) = true;
    }
    changed_.notify_all();
    for (;;) {
        std::vector<std::function<void(State&)>> work;
        {
            MutexLock guard(mutex_);
            if (stopping_ || !ok)
                break;
            work.swap(queue_);
        }
        for (auto& change : work) change(state);
        if (!work.empty()) {
            // The signals are on their way before the caller goes on.
            if (state.system)
                g_dbus_connection_flush_sync(state.system, nullptr, nullptr);
            if (state.session)
                g_dbus_connection_flush_sync(state.session, nullptr, nullptr);
            {
                MutexLock guard(mutex_);
                done_ += work.size();
            }
            changed_.notify_all();
            continue;
        }
        g_main_context_iteration(state.context, TRUE);
    }
    for (GDBusMethodInvocation* held : state.held)
        g_dbus_method_invocation_return_dbus_error(held, "org.freedesktop.DBus.Error.Failed",
                                                   "stopped");
    state.held.clear();
    auto unregister = [&](GDBusConnection* connection) {
        if (!connection)
            return;
        for (guint id : state.registrations) g_dbus_connection_unregister_object(connection, id);
    };
    unregister(state.system);
    unregister(state.session);
    for (auto& c : state.calls)
        if (state.system)
            g_dbus_connection_unregister_object(state.system, c.second.registration);
    state.registrations.clear();
    state.calls.clear();
    state.modems.clear();
    for (GDBusConnection* connection : {state.system, state.session}) {
        if (!connection)
            continue;
        g_dbus_connection_flush_sync(connection, nullptr, nullptr);
        g_dbus_connection_close_sync(connection, nullptr, nullptr);
        g_object_unref(connection);
    }
    state.system = state.session = nullptr;
    while (g_main_context_iteration(state.context, FALSE)) {
    }
    if (state.node)
        g_dbus_node_info_unref(state.node);
    state.node = nullptr;
    state.objects.clear();
    if (error)
        g_error_free(error);
    g_main_context_pop_thread_default(state.context);
}

void FakePhoneServices::stop() {
    if (!thread_.joinable())
        return;
    {
        MutexLock guard(mutex_);
        stopping_ = true;
    }
    g_main_context_wakeup(state_->context);
    thread_.join();
}

bool FakePhoneServices::run(std::function<void(State&)> change) {
    std::uint64_t ticket = 0;
    {
        MutexLock guard(mutex_);
        if (!ready_ || stopping_)
            return false;
        queue_.push_back(std::move(change));
        ticket = ++queued_;
    }
    g_main_context_wakeup(state_->context);
    MutexLock guard(mutex_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (done_ < ticket)
        if (!guard.wait_until(changed_, deadline))
            return done_ >= ticket;
    return true;
}

std::string FakePhoneServices::add_call(ModemCallState state, ModemCallDirection direction,
                                        const std::string& number, int modem) {
    std::string path;
    // A fake that is not running changes nothing.
    (void)run([&](State& s) {
        if (modem < 0 || static_cast<size_t>(modem) >= s.modems.size())
            return;
        path = std::string(modem_manager_path) + "/Call/" + std::to_string(s.next_call++);
        Call call{state, direction, number, modem, 0};
        call.registration = register_object(s, s.system, path, modem_call_interface);
        s.calls[path] = call;
        s.emit(s.system, s.modems[static_cast<size_t>(modem)], modem_voice_interface, "CallAdded",
               g_variant_new("(o)", path.c_str()));
        s.calls_changed(modem);
    });
    return path;
}

bool FakePhoneServices::set_call_state(const std::string& path, ModemCallState state) {
    bool found = false;
    (void)run([&](State& s) {
        auto call = s.calls.find(path);
        if (call == s.calls.end())
            return;
        found = true;
        ModemCallState old = call->second.state;
        call->second.state = state;
        s.emit(s.system, path, modem_call_interface, "StateChanged",
               g_variant_new("(iiu)", static_cast<std::int32_t>(old),
                             static_cast<std::int32_t>(state), 0u));
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "State",
                              g_variant_new_int32(static_cast<std::int32_t>(state)));
        s.emit(s.system, path, kProperties, "PropertiesChanged",
               g_variant_new("(sa{sv}as)", modem_call_interface, &changed, nullptr));
    });
    return found;
}

bool FakePhoneServices::remove_call(const std::string& path) {
    bool found = false;
    (void)run([&](State& s) {
        auto call = s.calls.find(path);
        if (call == s.calls.end())
            return;
        found = true;
        int modem = call->second.modem;
        g_dbus_connection_unregister_object(s.system, call->second.registration);
        s.calls.erase(call);
        s.emit(s.system, s.modems[static_cast<size_t>(modem)], modem_voice_interface, "CallDeleted",
               g_variant_new("(o)", path.c_str()));
        s.calls_changed(modem);
    });
    return found;
}

bool FakePhoneServices::signal_quality_changed(std::uint32_t quality, int modem) {
    bool found = false;
    (void)run([&](State& s) {
        if (modem < 0 || static_cast<size_t>(modem) >= s.modems.size())
            return;
        found = true;
        GVariantBuilder changed;
        g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
        g_variant_builder_add(&changed, "{sv}", "SignalQuality",
                              g_variant_new("(ub)", quality, TRUE));
        s.emit(
            s.system, s.modems[static_cast<size_t>(modem)], kProperties, "PropertiesChanged",
            g_variant_new("(sa{sv}as)", "org.freedesktop.ModemManager1.Modem", &changed, nullptr));
    });
    return found;
}

void FakePhoneServices::set_silent(bool silent) {
    (void)run([silent](State& s) {
        s.silent = silent;
        if (silent)
            return;
        // What was held is answered now.
        std::vector<GDBusMethodInvocation*> held;
        held.swap(s.held);
        for (GDBusMethodInvocation* invocation : held)
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.Failed", "answered too late");
    });
}

void FakePhoneServices::set_speaker_fails(bool fails) {
    (void)run([fails](State& s) { s.speaker_fails = fails; });
}

std::uint32_t FakePhoneServices::speaker_state() {
    std::uint32_t state = 0;
    (void)run([&](State& s) { state = s.speaker; });
    return state;
}

int FakePhoneServices::enable_speaker_calls() {
    int calls = 0;
    (void)run([&](State& s) { calls = s.enable_calls; });
    return calls;
}

}  // namespace platform
