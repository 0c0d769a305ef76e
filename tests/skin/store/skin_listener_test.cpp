#include "skin/store/skin_listener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/store/properties_impl.h"

namespace {

// Writes its name into a shared journal on each reload and runs what the test
// gives it.
class Screen : public SkinListener {
  public:
    Screen(PropertiesImpl* store, std::string name, std::vector<std::string>* journal)
        : SkinListener(store), name_(std::move(name)), journal_(journal) {}
    void reload_skin(PropertiesImpl& props) override {
        EXPECT_EQ(&props, store());
        journal_->push_back(name_);
        if (on_reload)
            on_reload();
    }
    std::function<void()> on_reload;

  private:
    std::string name_;
    std::vector<std::string>* journal_;
};

TEST(SkinListener, ReloadCallsTheListenersInTheOrderTheyCame) {
    PropertiesImpl store;
    std::vector<std::string> journal;
    Screen a(&store, "a", &journal);
    auto b = std::make_unique<Screen>(&store, "b", &journal);
    Screen c(&store, "c", &journal);
    store.send_reload_skin();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));

    journal.clear();
    b.reset();
    Screen d(&store, "d", &journal);
    store.send_reload_skin();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "d"}));
}

TEST(SkinListener, ListenersStayWithTheirStoreWhenSkinsAreSwapped) {
    PropertiesImpl one, two;
    std::vector<std::string> journal;
    Screen a(&one, "a", &journal);
    one.swap(two);
    two.send_reload_skin();
    EXPECT_TRUE(journal.empty());
    one.send_reload_skin();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

// A screen that deletes its child form and makes a new one during its reload,
// as the main screen does: the old child is gone and is not called, the new
// one has taken the new skin when it was made and is not called in this walk.
TEST(SkinListener, AListenerMayRemakeAnotherDuringTheWalk) {
    PropertiesImpl store;
    std::vector<std::string> journal;
    Screen parent(&store, "parent", &journal);
    auto child = std::make_unique<Screen>(&store, "child 1", &journal);
    Screen after(&store, "after", &journal);
    int made = 1;
    parent.on_reload = [&] {
        child.reset();
        child = std::make_unique<Screen>(&store, "child " + std::to_string(++made), &journal);
    };
    store.send_reload_skin();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "after"}));

    journal.clear();
    parent.on_reload = nullptr;
    store.send_reload_skin();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "after", "child 2"}))
        << "the child made in the first walk comes after those that stayed";
}

TEST(SkinListener, AListenerMayDeleteItselfOrOthersLaterInTheWalk) {
    PropertiesImpl store;
    std::vector<std::string> journal;
    auto first = std::make_unique<Screen>(&store, "first", &journal);
    auto second = std::make_unique<Screen>(&store, "second", &journal);
    auto third = std::make_unique<Screen>(&store, "third", &journal);
    first->on_reload = [&] {
        third.reset();
        first.reset();
    };
    store.send_reload_skin();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
