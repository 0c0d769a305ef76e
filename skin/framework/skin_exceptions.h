#pragma once

#include <string>

#include "core/log/log.h"
#include "core/text/text.h"

// The failures of skin lookups, thrown by value. They share no base class:
// whoever catches names the ones it expects. Nothing inside the framework
// catches them; the program's start-up and its frame tick do, through
// run_catching_skin_exceptions, so that a skin that lacks what a screen needs
// ends in a log line instead of ending the program.
namespace kadrum {

// A form asked for a top-level node the loaded skin lacks.
struct NodeNotFoundInSkin {
    std::wstring node;
};

// A required named descendant is missing.
struct NodeNotFound {
    std::wstring container_id;
    std::wstring child_id;
};

// The element factory was asked for a type nobody registered (empty when the
// skin node has no "type").
struct NodeNotRegistered {
    std::wstring type;
};

// A type was registered twice.
struct NodeAlreadyRegistered {
    std::wstring type;
};

}  // namespace kadrum

// Throws kadrum::NodeNotFoundInSkin{name}.
[[noreturn]] void throw_node_not_found_in_skin(const std::wstring& name);

// The log text of each exception: its class and its values.
std::wstring skin_exception_text(const kadrum::NodeNotFoundInSkin& e);
std::wstring skin_exception_text(const kadrum::NodeNotFound& e);
std::wstring skin_exception_text(const kadrum::NodeNotRegistered& e);
std::wstring skin_exception_text(const kadrum::NodeAlreadyRegistered& e);

// Runs work; a skin exception out of it is logged as "<where> " and its text,
// and the result is false. Other exceptions pass.
template <typename Work>
bool run_catching_skin_exceptions(const char* where, Work&& work) {
    std::wstring text;
    try {
        work();
        return true;
    } catch (const kadrum::NodeNotFoundInSkin& e) {
        text = skin_exception_text(e);
    } catch (const kadrum::NodeNotFound& e) {
        text = skin_exception_text(e);
    } catch (const kadrum::NodeNotRegistered& e) {
        text = skin_exception_text(e);
    } catch (const kadrum::NodeAlreadyRegistered& e) {
        text = skin_exception_text(e);
    }
    os::log() << where << " " << text << "\n";
    return false;
}
