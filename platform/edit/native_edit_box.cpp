#include "platform/edit/native_edit_box.h"

#include <algorithm>

#include "platform/display/virtual_keys.h"

namespace platform {
namespace {

class TextEditBox : public NativeEditBox {
  public:
    explicit TextEditBox(EditBoxListener* listener) : listener_(listener) {}

    void show(const EditBoxRect& rect) override {
        rect_ = rect;
        shown_ = true;
    }
    void hide() override { shown_ = false; }
    bool is_shown() const override { return shown_; }
    void move(const EditBoxRect& rect) override { rect_ = rect; }
    EditBoxRect rect() const override { return rect_; }

    void set_colors(std::uint16_t text, std::uint16_t background) override {
        text_colour_ = text;
        background_ = background;
    }

    void set_text(const std::wstring& text) override {
        text_ = text;
        anchor_ = caret_ = int(text_.size());
        changed();
    }
    const std::wstring& text() const override { return text_; }

    void set_selection(int start, int end) override {
        const int size = int(text_.size());
        if (start < 0)
            return;
        if (end < 0 || end > size)
            end = size;
        anchor_ = std::min(start, size);
        caret_ = end;
    }
    int selection_start() const override { return std::min(anchor_, caret_); }
    int selection_end() const override { return std::max(anchor_, caret_); }

    bool on_char(wchar_t c) override {
        if (c == 8) {
            if (selection_start() == selection_end()) {
                if (caret_ == 0)
                    return true;
                anchor_ = caret_ - 1;
            }
            replace_selection(L"");
            return true;
        }
        if (c < 0x20 || c == 0x7f)
            return false;
        replace_selection(std::wstring(1, c));
        return true;
    }

    bool on_key(unsigned key) override {
        const int size = int(text_.size());
        switch (key) {
            case VK_LEFT:
                caret_ = anchor_ = std::max(
                    0, selection_start() == selection_end() ? caret_ - 1 : selection_start());
                return true;
            case VK_RIGHT:
                caret_ = anchor_ = std::min(
                    size, selection_start() == selection_end() ? caret_ + 1 : selection_end());
                return true;
            case VK_HOME:
                caret_ = anchor_ = 0;
                return true;
            case VK_END:
                caret_ = anchor_ = size;
                return true;
            case VK_DELETE:
                if (selection_start() == selection_end()) {
                    if (caret_ == size)
                        return true;
                    anchor_ = caret_ + 1;
                }
                replace_selection(L"");
                return true;
            default:
                return false;
        }
    }

    void paint(PixelBuffer& target,
               const std::function<int(const std::wstring&)>& measure) const override {
        if (!shown_)
            return;
        const int x0 = std::max(0, rect_.x);
        const int y0 = std::max(0, rect_.y);
        const int x1 = std::min(target.width(), rect_.x + rect_.width);
        const int y1 = std::min(target.height(), rect_.y + rect_.height);
        for (int y = y0; y < y1; ++y)
            std::fill(target.pixels() + std::size_t(y) * target.width() + x0,
                      target.pixels() + std::size_t(y) * target.width() + std::max(x0, x1),
                      background_);
        if (!measure)
            return;
        const int cx = rect_.x + measure(text_.substr(0, std::size_t(caret_)));
        if (cx < x0 || cx >= x1)
            return;
        for (int y = y0; y < y1; ++y)
            target.pixels()[std::size_t(y) * target.width() + cx] = text_colour_;
    }

  private:
    void replace_selection(const std::wstring& with) {
        const int start = selection_start();
        text_.replace(std::size_t(start), std::size_t(selection_end() - start), with);
        anchor_ = caret_ = start + int(with.size());
        changed();
    }
    void changed() {
        if (listener_)
            listener_->on_edit_box_changed();
    }

    EditBoxListener* listener_;
    EditBoxRect rect_;
    bool shown_ = false;
    std::uint16_t text_colour_ = 0xFFFF;
    std::uint16_t background_ = 0;
    std::wstring text_;
    int anchor_ = 0;
    int caret_ = 0;
};

}  // namespace

std::unique_ptr<NativeEditBox> make_native_edit_box(EditBoxListener* listener) {
    return std::make_unique<TextEditBox>(listener);
}

}  // namespace platform
