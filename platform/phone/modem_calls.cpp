#include "platform/phone/modem_calls.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/dbus/bus_connection.h"
#include "platform/phone/telephony.h"
#include "platform/text/utf8.h"

namespace platform {

const char* const modem_manager_name = "org.freedesktop.ModemManager1";
const char* const modem_manager_path = "/org/freedesktop/ModemManager1";
const char* const modem_voice_interface = "org.freedesktop.ModemManager1.Modem.Voice";
const char* const modem_call_interface = "org.freedesktop.ModemManager1.Call";

namespace {

// The number that ends an object path ("/org/.../Call/12" gives 12); calls
// with none sort after those with one.
std::uint64_t path_number(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string tail = slash == std::string::npos ? path : path.substr(slash + 1);
    if (tail.empty() || tail.size() > 18 ||
        tail.find_first_not_of("0123456789") != std::string::npos)
        return UINT64_MAX;
    return std::stoull(tail);
}

std::int32_t int_entry(GVariant* dict, const char* key, std::int32_t fallback) {
    std::int32_t value = fallback;
    if (!g_variant_lookup(dict, key, "i", &value))
        return fallback;
    return value;
}

}  // namespace

bool is_current_call(ModemCallState state) {
    switch (state) {
        case ModemCallState::dialing:
        case ModemCallState::ringing_out:
        case ModemCallState::ringing_in:
        case ModemCallState::active:
        case ModemCallState::held:
        case ModemCallState::waiting:
            return true;
        case ModemCallState::unknown:
        case ModemCallState::terminated:
            break;
    }
    return false;
}

std::uint32_t line_call_state(ModemCallState state) {
    switch (state) {
        case ModemCallState::dialing:
            return line_call_state_dialing;
        case ModemCallState::ringing_out:
            return line_call_state_proceeding;
        case ModemCallState::ringing_in:
        case ModemCallState::waiting:
            return line_call_state_offering;
        case ModemCallState::active:
            return line_call_state_connected;
        case ModemCallState::held:
            return line_call_state_onhold;
        case ModemCallState::terminated:
            return line_call_state_disconnected;
        case ModemCallState::unknown:
            break;
    }
    return line_call_state_idle;
}

CallState phone_call_state(ModemCallState state) {
    switch (state) {
        case ModemCallState::dialing:
        case ModemCallState::ringing_out:
            return CallState::dialing;
        case ModemCallState::active:
            return CallState::talking;
        case ModemCallState::held:
            return CallState::held;
        default:
            return CallState::ringing;
    }
}

bool read_modem_call(BusConnection& bus, const std::string& path, ModemCall* call,
                     std::string* error) {
    if (!g_variant_is_object_path(path.c_str())) {
        *error = "not an object path";
        return false;
    }
    Variant reply =
        bus.call(modem_manager_name, path.c_str(), "org.freedesktop.DBus.Properties", "GetAll",
                 g_variant_new("(s)", modem_call_interface), "(a{sv})", error);
    if (!reply)
        return false;
    GVariant* props = g_variant_get_child_value(reply.get(), 0);
    ModemCall read;
    read.path = path;
    std::int32_t state = int_entry(props, "State", 0);
    std::int32_t direction = int_entry(props, "Direction", 0);
    // Values this layer does not know count as unknown.
    read.state =
        state >= 0 && state <= 7 ? static_cast<ModemCallState>(state) : ModemCallState::unknown;
    read.direction = direction >= 0 && direction <= 2 ? static_cast<ModemCallDirection>(direction)
                                                      : ModemCallDirection::unknown;
    const char* number = nullptr;
    if (g_variant_lookup(props, "Number", "&s", &number) && number) {
        std::string text(number, strnlen(number, modem_max_number));
        read.number = from_utf8(text);
    }
    g_variant_unref(props);
    *call = read;
    return true;
}

bool read_modem_calls(BusConnection& bus, std::vector<ModemCall>* calls, std::string* error) {
    calls->clear();
    Variant objects =
        bus.call(modem_manager_name, modem_manager_path, "org.freedesktop.DBus.ObjectManager",
                 "GetManagedObjects", nullptr, "(a{oa{sa{sv}}})", error);
    if (!objects)
        return false;
    std::vector<std::string> modems;
    GVariant* dict = g_variant_get_child_value(objects.get(), 0);
    GVariantIter iter;
    g_variant_iter_init(&iter, dict);
    const char* path = nullptr;
    GVariant* interfaces = nullptr;
    while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
        GVariant* voice = g_variant_lookup_value(interfaces, modem_voice_interface, nullptr);
        if (voice) {
            if (modems.size() < modem_max_modems)
                modems.push_back(path);
            g_variant_unref(voice);
        }
        g_variant_unref(interfaces);
    }
    g_variant_unref(dict);
    std::sort(modems.begin(), modems.end());

    // However many steps a reading takes, it ends soon after one timeout's time.
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(2 * static_cast<std::int64_t>(bus.timeout_ms()));
    auto too_slow = [&] {
        if (std::chrono::steady_clock::now() < deadline)
            return false;
        *error = "ModemManager answers too slowly";
        calls->clear();
        return true;
    };
    std::vector<std::string> paths;
    for (const std::string& modem : modems) {
        if (too_slow())
            return false;
        std::string failure;
        Variant list = bus.property(modem_manager_name, modem.c_str(), modem_voice_interface,
                                    "Calls", &failure);
        if (!list || !g_variant_is_of_type(list.get(), G_VARIANT_TYPE_OBJECT_PATH_ARRAY))
            continue;  // a modem gone meanwhile, or one that answers nonsense
        GVariantIter each;
        g_variant_iter_init(&each, list.get());
        const char* call = nullptr;
        while (g_variant_iter_next(&each, "&o", &call) && paths.size() < modem_max_calls)
            paths.push_back(call);
    }
    for (const std::string& p : paths) {
        if (too_slow())
            return false;
        ModemCall call;
        std::string failure;
        // A call deleted between the list and its reading is no call.
        if (read_modem_call(bus, p, &call, &failure) && is_current_call(call.state))
            calls->push_back(call);
    }
    std::stable_sort(calls->begin(), calls->end(), [](const ModemCall& a, const ModemCall& b) {
        return path_number(a.path) < path_number(b.path);
    });
    return true;
}

}  // namespace platform
