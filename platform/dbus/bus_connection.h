#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>

namespace platform {

// The D-Bus client of the layer, over GDBus. Only platform/ sees this header:
// GLib's types stay inside the layer.

// A GVariant reference that is given up when it goes.
struct VariantUnref {
    void operator()(GVariant* v) const {
        if (v)
            g_variant_unref(v);
    }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// The address of the system bus: $DBUS_SYSTEM_BUS_ADDRESS, else the standard
// socket. Of the session bus: $DBUS_SESSION_BUS_ADDRESS, else the "bus" socket
// of $XDG_RUNTIME_DIR when there is one, else empty (no session bus).
std::string system_bus_address();
std::string session_bus_address();

// Whether a call may have the bus start the service that owns the name, as
// its activation file says: only for services meant to start on demand.
enum class BusStart { never, on_demand };

// One connection to a message bus. Every operation is bounded by the timeout
// given at connect: a bus or a peer that is slow or never answers gives a
// failure after it, never a hang. Calls may come from any thread.
class BusConnection {
  public:
    // Connects and says hello to the bus at the address; null (with the reason
    // in *error) when that fails or takes longer than timeout_ms.
    static std::unique_ptr<BusConnection> connect(const std::string& address, int timeout_ms,
                                                  std::string* error);
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // Calls the method (args: a floating or owned tuple, consumed; null for
    // none) and gives its reply when the reply has the type reply_type (a tuple
    // type such as "(ao)"); null, with the reason in *error, otherwise. A name
    // without an owner is a failure, unless start is on_demand and the bus can
    // start its service (within the same timeout).
    Variant call(const char* name, const char* path, const char* interface, const char* method,
                 GVariant* args, const char* reply_type, std::string* error,
                 BusStart start = BusStart::never);
    // The value of one property (the variant's content); null on failure.
    Variant property(const char* name, const char* path, const char* interface,
                     const char* property, std::string* error, BusStart start = BusStart::never);
    // Whether the name has an owner on the bus now (false on failure too).
    [[nodiscard]] bool has_owner(const char* name, std::string* error);
    // False once the bus has gone away.
    bool is_open() const;

    GDBusConnection* raw() const { return connection_; }
    int timeout_ms() const { return timeout_ms_; }

  private:
    BusConnection(GDBusConnection* connection, int timeout_ms)
        : connection_(connection), timeout_ms_(timeout_ms) {}

    GDBusConnection* connection_;
    int timeout_ms_;
};

}  // namespace platform
