#include "platform/dbus/bus_connection.h"

#include <sys/stat.h>

#include <cstdlib>

namespace platform {
namespace {

std::string take_error(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return text;
}

// What the connecting thread and GLib's callback share; whichever of them is
// last frees it, so a connect given up on may still finish later.
struct Pending {
    GDBusConnection* connection = nullptr;
    std::string error;
    bool done = false;
    bool abandoned = false;
};

void connected(GObject*, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    if (pending->abandoned) {
        if (connection)
            g_object_unref(connection);
        if (error)
            g_error_free(error);
        delete pending;
        return;
    }
    pending->connection = connection;
    if (!connection)
        pending->error = take_error(error);
    pending->done = true;
}

gboolean time_is_up(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

std::string system_bus_address() {
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    if (address && *address)
        return address;
    return "unix:path=/var/run/dbus/system_bus_socket";
}

std::string session_bus_address() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        std::string socket = std::string(runtime) + "/bus";
        struct stat facts;
        if (::stat(socket.c_str(), &facts) == 0 && S_ISSOCK(facts.st_mode)) {
            // The address syntax escapes what is not plain.
            gchar* escaped = g_dbus_address_escape_value(socket.c_str());
            std::string result = std::string("unix:path=") + escaped;
            g_free(escaped);
            return result;
        }
    }
    return std::string();
}

std::unique_ptr<BusConnection> BusConnection::connect(const std::string& address, int timeout_ms,
                                                      std::string* error) {
    std::string ignored;
    if (!error)
        error = &ignored;
    if (address.empty()) {
        *error = "no bus address";
        return nullptr;
    }
    GError* invalid = nullptr;
    if (!g_dbus_is_supported_address(address.c_str(), &invalid)) {
        *error = take_error(invalid);
        return nullptr;
    }
    // The handshake runs on a context of our own, so that the deadline holds
    // whatever the calling thread's own loop does.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto* pending = new Pending();
    g_dbus_connection_new_for_address(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable, connected, pending);
    bool late = false;
    GSource* timer = g_timeout_source_new(static_cast<guint>(timeout_ms > 0 ? timeout_ms : 1));
    g_source_set_callback(timer, time_is_up, &late, nullptr);
    g_source_attach(timer, context);
    while (!pending->done && !late) g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
    std::unique_ptr<BusConnection> result;
    if (pending->done) {
        if (pending->connection) {
            g_dbus_connection_set_exit_on_close(pending->connection, FALSE);
            result.reset(new BusConnection(pending->connection, timeout_ms));
        } else {
            *error = pending->error;
        }
        delete pending;
    } else {
        // Given up on: the cancelled handshake ends soon after; should it not,
        // the callback frees what it finds whenever it comes.
        g_cancellable_cancel(cancellable);
        late = false;
        timer = g_timeout_source_new(1000);
        g_source_set_callback(timer, time_is_up, &late, nullptr);
        g_source_attach(timer, context);
        while (!pending->done && !late) g_main_context_iteration(context, TRUE);
        g_source_destroy(timer);
        g_source_unref(timer);
        if (pending->done) {
            if (pending->connection)
                g_object_unref(pending->connection);
            delete pending;
        } else {
            pending->abandoned = true;
        }
        *error = "no answer from the bus within " + std::to_string(timeout_ms) + " ms";
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return result;
}

BusConnection::~BusConnection() {
    // Closed at once so that the peer learns of it; the flush is bounded by
    // nothing in GLib, so it is not waited for.
    g_dbus_connection_close(connection_, nullptr, nullptr, nullptr);
    g_object_unref(connection_);
}

Variant BusConnection::call(const char* name, const char* path, const char* interface,
                            const char* method, GVariant* args, const char* reply_type,
                            std::string* error, BusStart start) {
    GError* failure = nullptr;
    GVariantType* type = reply_type ? g_variant_type_new(reply_type) : nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, name, path, interface, method, args, type,
        start == BusStart::on_demand ? G_DBUS_CALL_FLAGS_NONE : G_DBUS_CALL_FLAGS_NO_AUTO_START,
        timeout_ms_, nullptr, &failure);
    if (type)
        g_variant_type_free(type);
    if (!reply && error)
        *error = std::string(method) + ": " + take_error(failure);
    else if (!reply)
        g_error_free(failure);
    return Variant(reply);
}

Variant BusConnection::property(const char* name, const char* path, const char* interface,
                                const char* property, std::string* error, BusStart start) {
    Variant reply = call(name, path, "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", interface, property), "(v)", error, start);
    if (!reply)
        return nullptr;
    GVariant* value = nullptr;
    g_variant_get(reply.get(), "(v)", &value);
    return Variant(value);
}

bool BusConnection::has_owner(const char* name, std::string* error) {
    Variant reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", g_variant_new("(s)", name), "(b)", error);
    if (!reply)
        return false;
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned;
}

bool BusConnection::is_open() const {
    return !g_dbus_connection_is_closed(connection_);
}

}  // namespace platform
