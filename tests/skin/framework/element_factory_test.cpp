#include "skin/framework/element_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "skin/framework/skin_exceptions.h"

namespace {

// Stand-ins for the element classes: a node that owns its children, as
// elements do, and one subclass per type name.
struct Node {
    explicit Node(Node* parent) : parent(parent) {
        if (parent)
            parent->children.emplace_back(this);
    }
    virtual ~Node() = default;
    Node* parent;
    std::vector<std::unique_ptr<Node>> children;
};
template <int N>
struct Kind : Node {
    using Node::Node;
};

template <typename T>
Node* make(Node* parent) {
    return new T(parent);
}

TEST(FactoryTable, TheFourteenTypesMakeTheirOwnClasses) {
    using Factory = FactoryTable<Node>::Factory;
    const Factory factories[14] = {make<Kind<0>>,  make<Kind<1>>, make<Kind<2>>,  make<Kind<3>>,
                                   make<Kind<4>>,  make<Kind<5>>, make<Kind<6>>,  make<Kind<7>>,
                                   make<Kind<8>>,  make<Kind<9>>, make<Kind<10>>, make<Kind<11>>,
                                   make<Kind<12>>, make<Kind<13>>};
    const std::type_info* types[14] = {
        &typeid(Kind<0>),  &typeid(Kind<1>),  &typeid(Kind<2>),  &typeid(Kind<3>), &typeid(Kind<4>),
        &typeid(Kind<5>),  &typeid(Kind<6>),  &typeid(Kind<7>),  &typeid(Kind<8>), &typeid(Kind<9>),
        &typeid(Kind<10>), &typeid(Kind<11>), &typeid(Kind<12>), &typeid(Kind<13>)};
    const auto& names = element_type_names();
    EXPECT_EQ(std::wstring(names.front()), L"node");
    EXPECT_EQ(std::wstring(names[7]), L"button");
    EXPECT_EQ(std::wstring(names.back()), L"clip");

    FactoryTable<Node> table;
    for (size_t i = 0; i < names.size(); ++i) table.add(names[i], factories[i]);
    Node root(nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
        Node* made = table.create(names[i], &root);
        EXPECT_EQ(typeid(*made), *types[i]) << i;
        EXPECT_EQ(made->parent, &root);
        EXPECT_EQ(root.children.back().get(), made) << "the parent owns what was made";
    }
    EXPECT_EQ(root.children.size(), 14u);
}

TEST(FactoryTable, DuplicatesAndUnknownTypesThrow) {
    FactoryTable<Node> table;
    table.add(L"button", make<Kind<1>>);
    try {
        table.add(L"button", make<Kind<2>>);
        ADD_FAILURE() << "a second registration is refused";
    } catch (const kadrum::NodeAlreadyRegistered& e) {
        EXPECT_EQ(e.type, L"button");
    }
    Node root(nullptr);
    EXPECT_EQ(typeid(*table.create(L"button", &root)), typeid(Kind<1>)) << "the first one stays";
    for (const wchar_t* type : {L"Button", L"", L"buttons"}) {
        try {
            table.create(type, &root);
            ADD_FAILURE() << "type {" << std::string(type, type + wcslen(type)) << "}";
        } catch (const kadrum::NodeNotRegistered& e) {
            EXPECT_EQ(e.type, type);
        }
    }
    table.remove(L"never registered");
    table.remove(L"button");
    EXPECT_TRUE(table.empty());
    table.add(L"button", make<Kind<3>>);
    EXPECT_EQ(typeid(*table.create(L"button", &root)), typeid(Kind<3>));
}

// The process's own table hands the parent through and the result back.
Element* echo(Element* parent) {
    return parent;
}

TEST(ElementFactory, TheProcessTableRegistersCreatesAndForgets) {
    int somewhere = 0;
    Element* const parent = reinterpret_cast<Element*>(&somewhere);
    register_element_factory(L"probe", echo);
    EXPECT_THROW(register_element_factory(L"probe", echo), kadrum::NodeAlreadyRegistered);
    EXPECT_EQ(create_element(L"probe", parent), parent);
    unregister_element_factory(L"probe");
    unregister_element_factory(L"probe");
    EXPECT_THROW(create_element(L"probe", parent), kadrum::NodeNotRegistered);
}

TEST(SkinExceptions, AreLoggedWhereTheyWouldEndTheProgram) {
    EXPECT_TRUE(run_catching_skin_exceptions("Test:", [] {}));
    EXPECT_FALSE(
        run_catching_skin_exceptions("Test:", [] { throw_node_not_found_in_skin(L"Form"); }));
    EXPECT_FALSE(run_catching_skin_exceptions("Test:", [] {
        throw kadrum::NodeNotFound{L"FormMain", L"btnRecord"};
    }));
    EXPECT_THROW(run_catching_skin_exceptions("Test:", [] { throw 5; }), int);
    EXPECT_EQ(skin_exception_text(kadrum::NodeNotFound{L"FormMain", L"btnRecord"}),
              L"kadrum::NodeNotFound {FormMain} {btnRecord}");
    EXPECT_EQ(skin_exception_text(kadrum::NodeNotRegistered{L""}), L"kadrum::NodeNotRegistered {}");
}

}  // namespace
