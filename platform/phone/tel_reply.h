#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/phone/telephony.h"

namespace platform {

// Lays a reply out: the fixed structure, then each variable part behind it.
class ReplyLayout {
  public:
    explicit ReplyLayout(size_t fixed) : size_(fixed) {}

    TelText add_text(const std::wstring& text) {
        std::string bytes((text.size() + 1) * sizeof(wchar_t), '\0');
        std::memcpy(&bytes[0], text.data(), text.size() * sizeof(wchar_t));
        return add(bytes);
    }
    TelText add(const std::string& bytes) {
        TelText part;
        part.offset = static_cast<std::uint32_t>(size_);
        part.size = static_cast<std::uint32_t>(bytes.size());
        parts_.push_back(bytes);
        size_ += bytes.size();
        return part;
    }

    // Writes the fixed fields (with their parts, or with none when the block is
    // too small for the whole reply) into the caller's block.
    template <typename Reply, typename ClearParts>
    TelResult write(Reply* block, Reply fixed, ClearParts clear_parts) {
        if (!block)
            return tel_error_bad_argument;
        std::uint32_t total = block->reply.total_size;
        if (total < sizeof(Reply)) {
            if (total >= sizeof(TelReply)) {
                block->reply.needed_size = static_cast<std::uint32_t>(size_);
                block->reply.used_size = sizeof(TelReply);
            }
            return tel_error_structure_too_small;
        }
        bool whole = total >= size_;
        if (!whole)
            clear_parts(fixed);
        fixed.reply.total_size = total;
        fixed.reply.needed_size = static_cast<std::uint32_t>(size_);
        fixed.reply.used_size = static_cast<std::uint32_t>(whole ? size_ : sizeof(Reply));
        std::memcpy(static_cast<void*>(block), &fixed, sizeof(Reply));
        if (whole) {
            auto* bytes = reinterpret_cast<unsigned char*>(block);
            size_t at = sizeof(Reply);
            for (const std::string& p : parts_) {
                std::memcpy(bytes + at, p.data(), p.size());
                at += p.size();
            }
        }
        return tel_ok;
    }

  private:
    size_t size_;
    std::vector<std::string> parts_;
};

// The highest version in [low, high] that the layer speaks too.
inline TelResult negotiate_tel_version(std::uint32_t low, std::uint32_t high,
                                       std::uint32_t* version) {
    if (!version)
        return tel_error_bad_argument;
    if (low > high || high < tel_version_low || low > tel_version_high)
        return tel_error_incompatible_version;
    *version = std::min(high, tel_version_high);
    return tel_ok;
}

}  // namespace platform
