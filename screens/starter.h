#pragma once

#include <memory>
#include <string>

#include "core/active/timer.h"
#include "skin/elements/form.h"
#include "skin/framework/application_listener.h"
#include "skin/store/properties_impl.h"

class FormMain;

// The program's start-up controller. Built on the entry point's stack after
// the Application and the Document, it hands the command line to the
// Document, shows the splash screen at once, and half a second later loads the
// language and the main skin, builds the main screen and closes the splash.
// It then stays for the whole run as the Application's listener: it hears the
// command lines of later starts, answers whether the program may close, and
// enters the display mode again when the display changes.
//
// A start that cannot go on (no language, no main skin, a skin that lacks a
// node the screens need) tells the user, stops what the Document runs and
// ends the program with failed() set. GUI thread only.
//
// Members are destroyed in reverse order: the timer first, then the main
// screen, the main store, the splash form and the splash store.
class Starter : public ApplicationListener, public TimerListener {
  public:
    // Throws kadrum::NodeNotFoundInSkin when the splash skin lacks
    // "FormSplash" (also when "splash.skin" is missing or broken).
    explicit Starter(const std::wstring& command_line);
    ~Starter() override;
    Starter(const Starter&) = delete;
    Starter& operator=(const Starter&) = delete;

    // Restores the window itself, except for a call handed over.
    bool on_other_instance_started(const std::wstring& command_line) override;
    // False while a recording runs.
    bool can_close() override;
    void on_display_changed() override;
    // Acts on its own timer only.
    void on_timer(Timer& timer) override;

    // The language table and the main skin that every screen reads.
    PropertiesImpl& store() { return store_; }
    // Null until the timer has fired.
    FormMain* form_main() { return form_main_.get(); }
    Form& splash() { return splash_form_; }
    // The start could not go on; the program has been told to end.
    bool failed() const { return failed_; }

    // The splash's and the main skin's files.
    static const wchar_t* const splash_skin;   // "%app_path%/skins/bin/splash.skin"
    static const wchar_t* const default_skin;  // "%app_path%/skins/bin/default.skin"
    // The untranslated message when no language file loads.
    static const wchar_t* const no_languages_text;
    // The time from the splash to the main screen.
    static constexpr double splash_seconds = 0.5;

    // What the user is told when a skin fails: "NoSkins" in the language of
    // dict, or the fixed message when dict holds no language.
    static std::wstring no_skins_text(const Dictionary& dict);
    // Tells the user text in a message box captioned with the program's name.
    static void tell_user(const std::wstring& text);

  private:
    // Tells the user, stops the Document and ends the program.
    void fail(const std::wstring& text);
    // The timer's work once the language is loaded.
    void show_main_screen();

    PropertiesImpl splash_store_;
    Form splash_form_;
    PropertiesImpl store_;
    std::unique_ptr<FormMain> form_main_;
    Timer timer_{this};
    bool failed_ = false;
};

// The program's entry point: hands the command line to a running copy and
// ends, or builds the Application, the Document and the Starter, runs the
// message loop and destroys them in reverse order. 0 after a hand-over or a
// quit; 1 after a start that could not go on.
int win_main(const std::wstring& command_line);
