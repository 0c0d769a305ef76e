#include "tests/support/vcards.h"

namespace test {

std::string base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                           (unsigned char)bytes[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = (unsigned char)bytes[i] << 16;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += "=";
    }
    return out;
}

std::string vcard(const std::string& name, const std::string& number, const std::string& picture) {
    std::string text =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nTEL;TYPE=CELL:" + number + "\r\n";
    if (!picture.empty()) {
        const std::string line = "PHOTO;ENCODING=b;TYPE=JPEG:" + base64(picture);
        text += line.substr(0, 75) + "\r\n";
        for (size_t i = 75; i < line.size(); i += 74) text += " " + line.substr(i, 74) + "\r\n";
    }
    return text + "END:VCARD\r\n";
}

void write_contact(const TempDevice& device, const std::string& file, const std::string& text) {
    write_host_file(device.host("Contacts/" + file), text);
}

}  // namespace test
