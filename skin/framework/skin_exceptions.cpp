#include "skin/framework/skin_exceptions.h"

void throw_node_not_found_in_skin(const std::wstring& name) {
    throw kadrum::NodeNotFoundInSkin{name};
}

std::wstring skin_exception_text(const kadrum::NodeNotFoundInSkin& e) {
    return std::wstring() << L"kadrum::NodeNotFoundInSkin {" << e.node << L"}";
}

std::wstring skin_exception_text(const kadrum::NodeNotFound& e) {
    return std::wstring() << L"kadrum::NodeNotFound {" << e.container_id << L"} {" << e.child_id
                          << L"}";
}

std::wstring skin_exception_text(const kadrum::NodeNotRegistered& e) {
    return std::wstring() << L"kadrum::NodeNotRegistered {" << e.type << L"}";
}

std::wstring skin_exception_text(const kadrum::NodeAlreadyRegistered& e) {
    return std::wstring() << L"kadrum::NodeAlreadyRegistered {" << e.type << L"}";
}
