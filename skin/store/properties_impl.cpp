#include "skin/store/properties_impl.h"

#include <algorithm>
#include <utility>

#include "core/files/file.h"
#include "core/log/log.h"
#include "core/paths/path_text.h"
#include "core/text/text.h"
#include "core/time/stop_watch.h"
#include "skin/store/skin_image.h"
#include "skin/store/skin_listener.h"
#include "skin/store/skin_names.h"

using namespace skin_format;

namespace {

const u8* bytes_of(const SkinNode* node) {
    return reinterpret_cast<const u8*>(node);
}
const SkinNode* node_of(const u8* bytes) {
    return reinterpret_cast<const SkinNode*>(bytes);
}

void log_malformed(const std::wstring& path, const std::wstring& reason) {
    os::log() << "Error: skin [" << path << "] malformed: " << reason << "\n";
}

}  // namespace

PropertiesImpl::PropertiesImpl() = default;

PropertiesImpl::PropertiesImpl(const std::wstring& path, const ScreenInfo& screen) {
    load(path, screen);
}

PropertiesImpl::~PropertiesImpl() = default;

void PropertiesImpl::load(const std::wstring& path, const ScreenInfo& screen) {
    skin_node_size_report();
    File in(path, FILE_READ);
    const u32 size = in.size();
    SharedBuffer file(size);
    if (in.read(file.data(), size) != size) {
        // What was read is not the skin: its offsets point into what is missing.
        os::log() << "Error: skin [" << path << "] failed to load\n";
        return;
    }
    const u8* data = file.bytes();
    SkinStringTable table;
    std::wstring reason;
    bool not_a_skin = false;
    if (!check_skin_image(data, size, &table, &reason, &not_a_skin)) {
        if (!not_a_skin)
            log_malformed(path, reason);
        return;
    }
    const SkinImageView image(data);
    const int shift = screen.dpi >= 192 ? 1 : 0;
    StopWatch watch;
    const std::wstring folder = os::parent_folder(path);

    std::vector<Picture> pictures;
    pictures.reserve(image.picture_count());
    u32 next = 0;
    for (u32 i = 0; i < image.picture_count(); ++i, ++next) {
        const std::wstring name = image.text_at(table.at[next]);
        if (!skin_picture_name_ok(name)) {
            log_malformed(path, std::wstring()
                                    << L"picture name {" << name << L"} leaves the skin's folder");
            return;
        }
        pictures.push_back(load_565(os::join_path(folder, name), nullptr));
        if (pictures.back().bitmap->size() == Point{0, 0}) {
            os::log() << "PropertiesImpl::PropertiesImpl picture failed to load {" << name << "}\n";
            return;
        }
        os::log() << "PropertiesImpl::PropertiesImpl picture load time=" << watch.lap() << " {"
                  << name << "}\n";
    }
    std::vector<SkinFont> fonts;
    fonts.reserve(image.font_count());
    for (u32 i = 0; i < image.font_count(); ++i, ++next)
        fonts.push_back(make_skin_font(image.text_at(table.at[next]), 1 << shift));
    std::vector<std::wstring> strings;
    strings.reserve(image.string_count());
    for (u32 i = 0; i < image.string_count(); ++i, ++next)
        strings.push_back(image.text_at(table.at[next]));
    os::log() << "PropertiesImpl::PropertiesImpl fonts create time=" << watch.lap() << "\n";

    file_ = file;
    header_ = data;
    pictures_ = std::move(pictures);
    fonts_ = std::move(fonts);
    strings_ = std::move(strings);
    shift_ = shift;
}

void PropertiesImpl::swap(PropertiesImpl& other) {
    std::swap(file_, other.file_);
    std::swap(header_, other.header_);
    std::swap(pictures_, other.pictures_);
    std::swap(fonts_, other.fonts_);
    std::swap(strings_, other.strings_);
    std::swap(shift_, other.shift_);
}

const SkinNode* PropertiesImpl::find_node(const std::wstring& name) const {
    if (!header_)
        return nullptr;
    return node_of(SkinImageView(header_).find_node(name));
}

int PropertiesImpl::child_count(const SkinNode* node) const {
    return header_ && node ? int(SkinImageView::child_count(bytes_of(node))) : 0;
}

const SkinNode* PropertiesImpl::child(const SkinNode* node, int i) const {
    return node_of(SkinImageView(header_).child(bytes_of(node), u32(i)));
}

bool PropertiesImpl::has_records(const SkinNode* node, skin_format::Kind kind) const {
    if (!header_ || !node || kind < 0 || kind >= KIND_COUNT)
        return false;
    return SkinImageView::record_count(bytes_of(node), kind) > 0;
}

const u8* PropertiesImpl::record(const SkinNode* node, int kind, const std::wstring& key) const {
    if (!header_ || !node)
        return nullptr;
    return SkinImageView(header_).find_record(bytes_of(node), kind, key);
}

int PropertiesImpl::get_int(const SkinNode* node, const std::wstring& key, int fallback) const {
    const u8* r = record(node, INTEGERS, key);
    return r ? read_s32(r + 4) : fallback;
}

const SkinFont* PropertiesImpl::get_font(const SkinNode* node, const std::wstring& key,
                                         const SkinFont* fallback) const {
    const u8* r = record(node, FONTS, key);
    return r ? &fonts_[read_u32(r + 4)] : fallback;
}

Point& PropertiesImpl::get_point(Point& out, const SkinNode* node, const std::wstring& key,
                                 const Point& fallback) const {
    const u8* r = record(node, POINTS, key);
    // A multiplication keeps the sign where a shift of a negative value would not.
    out = r ? Point{read_s16(r + 4) * (1 << shift_), read_s16(r + 6) * (1 << shift_)} : fallback;
    return out;
}

const std::wstring* PropertiesImpl::get_string(const SkinNode* node, const std::wstring& key,
                                               const std::wstring* fallback) const {
    const u8* r = record(node, STRINGS, key);
    return r ? &strings_[read_u16(r + 2)] : fallback;
}

Picture& PropertiesImpl::get_picture(Picture& out, const SkinNode* node, const std::wstring& key,
                                     const Picture& fallback) const {
    const u8* r = record(node, PICTURES, key);
    if (!r) {
        out = fallback;
        return out;
    }
    Point* corners[4] = {&out.c0, &out.c1, &out.c2, &out.c3};
    for (int i = 0; i < 4; ++i)
        *corners[i] = {read_u16(r + 2 + 4 * i) << shift_, read_u16(r + 4 + 4 * i) << shift_};
    out.bitmap = pictures_[r[18]].bitmap;
    // No corners at all (every pair 0) means the whole bitmap, uncut: one
    // middle part of its size, so it is drawn as it is and tiled beyond.
    if (out.c0 == Point{} && out.c1 == Point{} && out.c2 == Point{} && out.c3 == Point{}) {
        const Point size = out.bitmap->size();
        out.c2 = out.c3 = {size.x << shift_, size.y << shift_};
    }
    out.shift = shift_;
    out.flag = r[19] != 0;
    return out;
}

Color& PropertiesImpl::get_color(Color& out, const SkinNode* node, const std::wstring& key,
                                 const Color& fallback) const {
    const u8* r = record(node, COLORS, key);
    out = r ? Color{r[4], r[5], r[6], 255} : fallback;
    return out;
}

void PropertiesImpl::add_listener(SkinListener* listener) {
    listeners_.push_back({listener, next_serial_++});
}

void PropertiesImpl::remove_listener(SkinListener* listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Registration& r) { return r.listener == listener; }),
                     listeners_.end());
}

void PropertiesImpl::send_reload_skin() {
    StopWatch watch;
    // A registration is known by its serial, so a listener made during the
    // walk at the address of one that left is not mistaken for it.
    const std::vector<Registration> walk = listeners_;
    for (const Registration& r : walk) {
        const bool still_here =
            std::any_of(listeners_.begin(), listeners_.end(),
                        [&](const Registration& now) { return now.serial == r.serial; });
        if (still_here)
            r.listener->reload_skin(*this);
    }
    os::log() << "PropertiesImpl::send_reload_skin the rest time=" << watch.lap() << "\n";
}

namespace Properties {

bool load_skin(PropertiesImpl& store, const std::wstring& path, const ScreenInfo& screen) {
    os::log() << "Properties::load_skin 1\n";
    PropertiesImpl loaded(path, screen);
    os::log() << "Properties::load_skin 2\n";
    if (!loaded.is_valid())
        return false;
    os::log() << "Properties::load_skin 3\n";
    store.swap(loaded);
    return true;
}

}  // namespace Properties

void skin_node_size_report() {
    static const struct {
        const char* text;
        int value;
    } lines[] = {
        {"sizeof(Node*4)=", 8},       {"sizeof(IntegerNode*4)=", 32}, {"sizeof(PointNode*4)=", 32},
        {"sizeof(Node)=", 2},         {"sizeof(IntegerNode)=", 8},    {"IntegerNode::Size=", 8},
        {"sizeof(PointNode)=", 8},    {"PointNode::Size=", 8},        {"sizeof(ColorNode)=", 8},
        {"ColorNode::Size=", 8},      {"sizeof(StringNode)=", 4},     {"StringNode::Size=", 4},
        {"sizeof(PictureNode)=", 20}, {"PictureNode::Size=", 20},
    };
    for (const auto& line : lines) os::log() << line.text << line.value << "\n";
}
