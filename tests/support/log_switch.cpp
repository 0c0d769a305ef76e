#include "tests/support/log_switch.h"

#include "core/log/log.h"
#include "core/registry/registry.h"
#include "core/text/utf16.h"

namespace test {

LogSwitch::~LogSwitch() {
    set(0);
}

void LogSwitch::set(unsigned value) {
    (void)os::reg_set_dword(L"HKEY_CURRENT_USER\\Software\\DORV", L"Log", value);
    os::log();
}

std::string LogSwitch::bytes() const {
    return read_host_file(device_.host("Temp/Vellomir.exe.txt"));
}

std::wstring LogSwitch::text() const {
    std::string raw = bytes();
    if (raw.size() < 2)
        return std::wstring();
    return os::utf16le_to_wide(reinterpret_cast<const u8*>(raw.data()) + 2, raw.size() - 2);
}

}  // namespace test
