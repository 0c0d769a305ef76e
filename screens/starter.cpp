#include "screens/starter.h"

#include "core/active/application.h"
#include "core/log/log.h"
#include "document/document/document.h"
#include "platform/display/message_box.h"
#include "platform/time/clock.h"
#include "screens/form_main.h"
#include "skin/app/application.h"
#include "skin/app/element_types.h"
#include "skin/framework/skin_exceptions.h"
#include "skin/language/language_choice.h"

namespace {

// The program's name: its window's title, its message boxes' caption, its
// settings' key and the name its language choice is stored under.
const wchar_t* const kProgram = L"Vellomir";

Application& application() {
    return *Application::instance();
}

Document& document() {
    return *Document::instance();
}

}  // namespace

const wchar_t* const Starter::splash_skin = L"%app_path%/skins/bin/splash.skin";
const wchar_t* const Starter::default_skin = L"%app_path%/skins/bin/default.skin";
const wchar_t* const Starter::no_languages_text =
    L"No languages, please reinstall\nНе найдены языковые файлы, нужна переустановка\n";

Starter::Starter(const std::wstring& command_line) {
    Application& app = application();
    Document& doc = document();
    // The Document ends the program through the application (after a call
    // that started it).
    doc.program_exit = &app;
    os::log() << "Starter:" << platform::tick_count() << "\n";
    // Only the notification's own command: "callx" records the call as well,
    // but is no start for a call alone. The flag comes before the command, so
    // that a call over by now ends the program at once.
    if (command_line == L"call") {
        app.minimize();
        doc.started_for_call = true;
    }
    doc.on_command(command_line);
    // A missing or broken splash skin shows as the missing node below.
    Properties::load_skin(splash_store_, splash_skin, measure_screen());
    // The splash's texts are language keys too. Without a language they show
    // as keys for the half second until the timer tells the user.
    load_language(splash_store_, kProgram);
    if (!splash_form_.load_from_skin(splash_store_, L"FormSplash"))
        throw_node_not_found_in_skin(L"FormSplash");
    app.set_gapi_input(false);
    app.enter_window_mode(false);
    app.enter_display_mode(measure_screen().orientation);
    app.show_form(&splash_form_, true);
    app.set_listener(this);
    // A screen that finds the skin lacking later, in a frame or a timer, ends
    // the program as a start without a skin does.
    app.set_skin_failure_handler([this] { fail(no_skins_text(store_)); });
    timer_.start(splash_seconds);
}

Starter::~Starter() {
    timer_.cancel();
    Application& app = application();
    if (app.listener() == this)
        app.set_listener(nullptr);
    app.set_skin_failure_handler(nullptr);
    // The stack must not keep forms that go with this object.
    if (form_main_)
        app.close_form(form_main_.get());
    app.close_form(&splash_form_);
}

std::wstring Starter::no_skins_text(const Dictionary& dict) {
    if (dict.table().empty())
        return no_languages_text;
    return dict.translate(L"NoSkins");
}

void Starter::tell_user(const std::wstring& text) {
    platform::show_message_box(kProgram, text);
}

void Starter::fail(const std::wstring& text) {
    if (failed_)
        return;
    failed_ = true;
    os::log() << "Starter: the start cannot go on\n";
    tell_user(text);
    // What the command line started ends whole before the program does.
    document().stop();
    application().quit();
}

void Starter::on_timer(Timer& timer) {
    if (&timer != &timer_)
        return;
    if (!load_language(store_, kProgram)) {
        fail(no_languages_text);
        return;
    }
    if (!Properties::load_skin(store_, default_skin, measure_screen())) {
        // The language stays, so the message is in the user's language.
        fail(store_.translate(L"NoSkins"));
        return;
    }
    if (!run_catching_skin_exceptions("Starter::on_timer", [this] { show_main_screen(); }))
        fail(no_skins_text(store_));
}

void Starter::show_main_screen() {
    Application& app = application();
    Document& doc = document();
    if (form_main_) {
        app.close_form(form_main_.get());
        form_main_.reset();
    }
    form_main_ = std::make_unique<FormMain>(&store_);
    on_display_changed();
    app.show_form(form_main_.get(), false);
    app.close_form(&splash_form_);
    // A recording the command line started: the main screen opens the
    // recording screen for it.
    if (doc.record_session)
        doc.notify({DocumentEvent::recording_started, 0});
    doc.load_secondary_things();
}

bool Starter::on_other_instance_started(const std::wstring& command_line) {
    os::log() << "on_other_instance_started:" << command_line << "\n";
    Document& doc = document();
    doc.on_command(command_line);
    // A call handed over leaves the window as the user has it.
    if (command_line != L"call") {
        application().restore();
        doc.started_for_call = false;
    }
    return true;
}

bool Starter::can_close() {
    return !document().record_session;
}

void Starter::on_display_changed() {
    application().enter_display_mode(measure_screen().orientation);
}

namespace {

// Runs the program with the three objects built; its exit code.
int run_program(const std::wstring& command_line) {
    os::log() << "WinMain1:" << platform::tick_count() << "\n";
    Application app(kProgram);
    os::log() << "WinMain2:" << platform::tick_count() << "\n";
    Document doc;
    int code = 1;
    const bool ran = run_catching_skin_exceptions("WinMain", [&] {
        Starter starter(command_line);
        const int loop = app.run();
        code = starter.failed() || loop != 0 ? 1 : 0;
    });
    if (!ran) {
        // The splash (or a screen) lacks what it needs: the user hears of
        // it, in their language when one loads.
        PropertiesImpl language;
        load_language(language, kProgram);
        Starter::tell_user(Starter::no_skins_text(language));
        doc.stop();
        code = 1;
    }
    return code;
}

}  // namespace

int win_main(const std::wstring& command_line) {
    // Until the instance check knows whether this start hands over, its lines
    // wait: a start that hands over must not empty the running copy's log.
    os::hold_log();
    os::log() << "WinMain:" << platform::tick_count() << "\n";
    const std::wstring cmd = command_line;
    if (os::Application::show_running_instance_open_bracket(cmd, kProgram))
        return 0;
    register_element_types();
    const int code = run_program(cmd);
    unregister_element_types();
    return code;
}
