#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "screens/form_confirmation.h"
#include "screens/form_edit.h"
#include "screens/form_error.h"
#include "screens/reload_skin_form.h"
#include "screens/screen_support.h"
#include "skin/edit/edit_element.h"
#include "skin/elements/button_element.h"
#include "skin/elements/find_as.h"
#include "skin/elements/form.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/text_element/text_element.h"
#include "tests/screens/screen_fixture.h"
#include "tests/skin/edit/edit_fixture.h"
#include "tests/skin/store/skin_fixture.h"

namespace {

struct Clicks : ButtonListener {
    void on_click(ButtonElement* sender, const ButtonEvent&) override { senders.push_back(sender); }
    std::vector<ButtonElement*> senders;
};

using ScreenFixtureTest = test::ScreenFixture;

// The fixture's own paths: a form from the built skin, shown as a popup, takes
// a tap on its button through the window's queue.
TEST_F(ScreenFixtureTest, ATapOnAShownFormsButtonClicksIt) {
    Form form;
    ASSERT_TRUE(form.load_from_skin(store_, L"FormError"));
    Clicks clicks;
    ButtonElement* close = nullptr;
    bind_button(close, &form, L"btnClose", &clicks);
    app_.show_form(&form, true);
    EXPECT_EQ(top_form(), &form);
    EXPECT_TRUE(top_is_popup());
    ASSERT_TRUE(tap(L"btnClose"));
    EXPECT_EQ(clicks.senders, std::vector<ButtonElement*>{close});
    run_frames(3);
    app_.close_form(&form);
    EXPECT_TRUE(stack().empty());
}

TEST_F(ScreenFixtureTest, DiscardingAScreenTakesItOffTheStackWhereverItIs) {
    auto below = std::make_unique<Form>();
    auto top = std::make_unique<Form>();
    Form other;
    app_.show_form(below.get(), false);
    app_.show_form(&other, false);
    app_.show_form(top.get(), true);
    discard_screen(below);
    EXPECT_EQ(below, nullptr);
    EXPECT_EQ(stack(), (std::vector<Element*>{&other, top.get()}));
    discard_screen(top);
    EXPECT_EQ(stack(), std::vector<Element*>{&other});
    run_frames(2);  // nothing left refers to the deleted forms
    std::unique_ptr<Form> none;
    discard_screen(none);
    app_.close_form(&other);
}

TEST(DiscardScreen, WithoutAnApplicationOnlyDeletes) {
    ASSERT_EQ(Application::instance(), nullptr);
    auto form = std::make_unique<Form>();
    discard_screen(form);
    EXPECT_EQ(form, nullptr);
}

// A confirmation and an edit that count the rebuilds the store asks of them
// (their constructors' own first build is not counted).
struct CountedConfirmation : FormConfirmation {
    using FormConfirmation::FormConfirmation;
    void reload_skin(PropertiesImpl& props) override {
        ++reloads;
        FormConfirmation::reload_skin(props);
    }
    int reloads = 0;
};
struct CountedEdit : FormEdit {
    using FormEdit::FormEdit;
    void reload_skin(PropertiesImpl& props) override {
        ++reloads;
        FormEdit::reload_skin(props);
    }
    int reloads = 0;
};

// A screen in the program's pattern that owns a rename dialog and a question,
// both made again on every rebuild, and hears their OK.
class OwnerScreen : public SkinListener, public ButtonListener, public Form {
  public:
    explicit OwnerScreen(PropertiesImpl* store) : SkinListener(store) { reload_skin(*store); }
    ~OwnerScreen() override {
        discard_screen(edit);
        discard_screen(question);
    }

    void reload_skin(PropertiesImpl& props) override {
        ++builds;
        if (!load_from_skin(props, L"FormError"))
            throw_node_not_found_in_skin(L"FormError");
        discard_screen(edit);
        discard_screen(question);
        edit = std::make_unique<CountedEdit>(store(), this);
        question = std::make_unique<CountedConfirmation>(store(), this);
    }
    void on_click(ButtonElement* sender, const ButtonEvent&) override {
        const Application* app = Application::instance();
        top_when_told = app->forms().empty() ? nullptr : app->forms().back().form;
        if (sender == question->ok_button())
            told.push_back(L"question");
        if (sender == edit->ok_button())
            told.push_back(L"rename " + edit->edit()->text());
    }

    std::unique_ptr<CountedEdit> edit;
    std::unique_ptr<CountedConfirmation> question;
    std::vector<std::wstring> told;
    Element* top_when_told = nullptr;
    int builds = 0;
};

// What a button shows.
std::wstring caption(ButtonElement* button) {
    TextElement* text = find_as<TextElement>(button, L"#text");
    return text ? text->text() : std::wstring();
}

class DialogsTest : public test::ScreenFixture {
  protected:
    DialogsTest() { app_.show_form(&owner_, false); }
    ~DialogsTest() override { app_.close_form(&owner_); }

    OwnerScreen owner_{&store_};
};

// OK tells the owner first, with the dialog still on top, then closes it;
// Cancel only closes. Both dialogs share the handling.
TEST_F(DialogsTest, OkTellsTheOwnerWhileOpenAndCancelOnlyCloses) {
    const struct {
        const char* name;
        bool edit;
        const wchar_t* button;
        std::vector<std::wstring> told;
    } rows[] = {
        {"question ok", false, L"btnOk", {L"question"}},
        {"question cancel", false, L"btnCancel", {}},
        {"rename ok", true, L"btnOk", {L"rename Memo"}},
        {"rename cancel", true, L"btnCancel", {}},
    };
    for (const auto& row : rows) {
        owner_.told.clear();
        owner_.top_when_told = nullptr;
        Form* dialog = row.edit ? static_cast<Form*>(owner_.edit.get()) : owner_.question.get();
        if (row.edit) {
            owner_.edit->set_text(L"Memo");
            app_.show_form(dialog, false);
        } else {
            owner_.question->text()->set_text(L"Delete?");
            app_.show_form(dialog, true);
        }
        ASSERT_TRUE(tap(row.button)) << row.name;
        EXPECT_EQ(owner_.told, row.told) << row.name;
        if (!row.told.empty()) {
            EXPECT_EQ(owner_.top_when_told, dialog) << row.name;
        }
        EXPECT_FALSE(on_stack(dialog)) << row.name;
        EXPECT_EQ(top_form(), &owner_) << row.name;
        run_frames(10);
    }
}

TEST_F(DialogsTest, ClicksOfOtherButtonsAreIgnored) {
    FormError error(&store_);
    app_.show_form(owner_.question.get(), true);
    app_.show_form(owner_.edit.get(), false);
    app_.show_form(&error, true);
    // The buttons of the other dialogs, and none.
    for (ButtonElement* stranger :
         {owner_.edit->ok_button(), error.close_button(), static_cast<ButtonElement*>(nullptr)}) {
        owner_.question->on_click(stranger, ButtonEvent{});
    }
    for (ButtonElement* stranger : {owner_.question->ok_button(), owner_.question->cancel_button(),
                                    static_cast<ButtonElement*>(nullptr)}) {
        owner_.edit->on_click(stranger, ButtonEvent{});
        error.on_click(stranger, ButtonEvent{});
    }
    EXPECT_TRUE(owner_.told.empty());
    EXPECT_EQ(stack(),
              (std::vector<Element*>{&owner_, owner_.question.get(), owner_.edit.get(), &error}));
    ASSERT_TRUE(tap(L"btnClose"));
    EXPECT_EQ(top_form(), owner_.edit.get());
    app_.close_form(owner_.edit.get());
    app_.close_form(owner_.question.get());
}

TEST_F(DialogsTest, SetTextFocusesTheEditWithTheWholeTextSelected) {
    test::FakeEditHost host;
    // clang-format off
    const struct {
        const wchar_t* text;
        int end;
    } rows[] = {{L"Record 21.12.2026", 17},
                {L"", 0}};
    // clang-format on
    for (const auto& row : rows) {
        const std::string name = platform::to_utf8(row.text);
        host.box.selections.clear();
        owner_.edit->set_text(row.text);
        EditElement* edit = owner_.edit->edit();
        EXPECT_EQ(edit->text(), row.text) << name;
        EXPECT_TRUE(edit->is_native()) << name;
        EXPECT_EQ(host.focused, edit) << name;
        EXPECT_TRUE(host.box_shown) << name;
        ASSERT_FALSE(host.box.selections.empty()) << name;
        EXPECT_EQ(host.box.selections.back(), std::make_pair(0, row.end)) << name;
        host.set_native_edit(nullptr, false);
    }
    // The dialog does not listen to its edit.
    EXPECT_EQ(owner_.edit->edit()->edit_listener(), nullptr);
    EXPECT_EQ(owner_.edit->edit()->listener(), nullptr);
}

TEST_F(DialogsTest, FormErrorCloses) {
    FormError error(&store_);
    error.text()->set_text(L"Out of memory");
    app_.show_form(&error, true);
    ASSERT_TRUE(tap(L"btnClose"));
    EXPECT_EQ(stack(), std::vector<Element*>{&owner_});
}

struct CountedListener : SkinListener {
    using SkinListener::SkinListener;
    void reload_skin(PropertiesImpl&) override { ++reloads; }
    int reloads = 0;
};

// One frame after it is shown every listener has rebuilt once and it is gone.
TEST_F(DialogsTest, TheReloadFormRebuildsEveryListenerOnceAndLeavesAfterOneFrame) {
    CountedListener first(&store_);
    ReloadSkinForm reload(&store_);
    CountedListener last(&store_);
    app_.show_form(&reload, true);
    EXPECT_EQ(first.reloads, 0);
    run_frames(1);
    EXPECT_EQ(first.reloads, 1);
    EXPECT_EQ(last.reloads, 1);
    EXPECT_EQ(owner_.builds, 2);
    EXPECT_EQ(stack(), std::vector<Element*>{&owner_});
    run_frames(5);
    EXPECT_EQ(first.reloads, 1);
    EXPECT_EQ(owner_.builds, 2);
}

// A new language: the owner deletes its dialogs (one of them shown, with
// typed text) and makes new ones while the store walks its listeners. The
// deleted ones are not called, the new ones show the new language and are not
// built twice, and the shown one has left the stack before it went.
TEST_F(DialogsTest, ANewLanguageMakesTheDialogsAgainDuringTheWalk) {
    owner_.edit->set_text(L"half typed");
    app_.show_form(owner_.edit.get(), false);
    run_frames(10);
    EXPECT_EQ(caption(owner_.question->cancel_button()), L"Cancel");
    ASSERT_TRUE(store_.reload(language_file(L"german")));
    ReloadSkinForm reload(&store_);
    app_.show_form(&reload, true);
    run_frames(1);
    EXPECT_EQ(owner_.builds, 2);
    ASSERT_NE(owner_.edit, nullptr);
    EXPECT_EQ(owner_.edit->reloads, 0);
    EXPECT_EQ(owner_.question->reloads, 0);
    EXPECT_EQ(owner_.edit->edit()->text(), L"");
    EXPECT_EQ(caption(owner_.question->cancel_button()), L"Abbrechen");
    EXPECT_EQ(stack(), std::vector<Element*>{&owner_});
    run_frames(5);
}

// What the dialogs bind is required: a skin without their node, or without
// one of the children (or with it of another type), raises the skin
// exceptions from the constructor.
TEST_F(ScreenFixtureTest, MissingNodesAndChildrenRaise) {
    struct Child {
        const wchar_t* type;
        const wchar_t* id;
    };
    const auto make_confirmation = [](PropertiesImpl* s) { FormConfirmation d(s, nullptr); };
    const auto make_edit = [](PropertiesImpl* s) { FormEdit d(s, nullptr); };
    const auto make_error = [](PropertiesImpl* s) { FormError d(s); };
    // clang-format off
    const struct {
        const wchar_t* node;
        std::vector<Child> children;
        std::function<void(PropertiesImpl*)> make;
    } dialogs[] = {
        {L"FormConfirmation", {{L"text", L"text"}, {L"button", L"btnOk"}, {L"button", L"btnCancel"}}, make_confirmation},
        {L"FormEdit", {{L"edit", L"edit"}, {L"button", L"btnOk"}, {L"button", L"btnCancel"}}, make_edit},
        {L"FormError", {{L"text", L"text"}, {L"button", L"btnClose"}}, make_error},
    };
    // clang-format on
    const auto skin = [](const std::wstring& node, const std::vector<Child>& children) {
        std::wstring text =
            L"node " + node + L" {\n string type = \"node\"\n string id = \"dlg\"\n";
        for (const Child& c : children)
            text += L" child {\n  string type = \"" + std::wstring(c.type) +
                    L"\"\n  string id = \"" + c.id + L"\"\n }\n";
        return text + L"}\n";
    };
    const auto load = [&](const std::wstring& text) {
        test::write_host_file(device_.host("test.skin"), test::compile_text(text));
        auto store = std::make_unique<PropertiesImpl>(L"\\test.skin", ScreenInfo());
        EXPECT_TRUE(store->is_valid());
        return store;
    };
    for (const auto& dialog : dialogs) {
        const std::string name = platform::to_utf8(dialog.node);
        {
            auto store = load(skin(dialog.node, dialog.children));
            EXPECT_NO_THROW(dialog.make(store.get())) << name;
            store = load(skin(L"Other", dialog.children));
            try {
                dialog.make(store.get());
                ADD_FAILURE() << name << " without its node";
            } catch (const kadrum::NodeNotFoundInSkin& e) {
                EXPECT_EQ(e.node, dialog.node);
            }
        }
        for (size_t i = 0; i < dialog.children.size(); ++i) {
            for (bool wrong_type : {false, true}) {
                std::vector<Child> children = dialog.children;
                if (wrong_type)
                    children[i].type =
                        children[i].type == std::wstring(L"button") ? L"text" : L"node";
                else
                    children.erase(children.begin() + static_cast<long>(i));
                auto store = load(skin(dialog.node, children));
                const std::string row = name + " " + platform::to_utf8(dialog.children[i].id) +
                                        (wrong_type ? " of another type" : " missing");
                try {
                    dialog.make(store.get());
                    ADD_FAILURE() << row;
                } catch (const kadrum::NodeNotFound& e) {
                    EXPECT_EQ(e.container_id, L"dlg") << row;
                    EXPECT_EQ(e.child_id, dialog.children[i].id) << row;
                }
            }
        }
    }
}

}  // namespace
