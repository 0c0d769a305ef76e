#include "platform/shell/module_table.h"

#include <gtest/gtest.h>

namespace {

int answer() {
    return 42;
}

TEST(ModuleTable, UnknownLibrariesAreNotFound) {
    EXPECT_EQ(platform::load_module(L"nosuch.dll"), nullptr);
    EXPECT_EQ(platform::load_module(L""), nullptr);
    EXPECT_EQ(platform::load_module(L"\\Windows\\"), nullptr);
    EXPECT_EQ(platform::module_function(nullptr, "anything"), nullptr);
}

TEST(ModuleTable, ModulesAreFoundByFileNameInAnyCase) {
    platform::add_module(L"fake.dll",
                         {{"Answer", reinterpret_cast<platform::ModuleProc>(&answer)}});
    for (const wchar_t* path : {L"fake.dll", L"FAKE.DLL", L"\\Windows\\Fake.dll", L"/x/fake.dll"}) {
        platform::ModuleHandle module = platform::load_module(path);
        ASSERT_NE(module, nullptr);
        auto f = reinterpret_cast<int (*)()>(platform::module_function(module, "Answer"));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f(), 42);
        EXPECT_EQ(platform::module_function(module, "answer"), nullptr);  // names are exact
    }
    platform::ModuleHandle held = platform::load_module(L"fake.dll");
    platform::remove_module(L"Fake.DLL");
    EXPECT_EQ(platform::load_module(L"fake.dll"), nullptr);
    EXPECT_NE(platform::module_function(held, "Answer"), nullptr);  // still usable while held
}

}  // namespace
