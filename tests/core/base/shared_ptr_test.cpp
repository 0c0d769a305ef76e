#include "core/base/shared_ptr.h"

#include <gtest/gtest.h>

namespace {

struct Base {
    virtual ~Base() = default;
};

struct Counted : Base {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

TEST(SharedPtr, LastHandleDeletesOnceThroughTheBase) {
    int deaths = 0;
    {
        SharedPtr<Base> a(new Counted(&deaths));
        SharedPtr<Base> b = a;
        SharedPtr<Base> c;
        c = b;
        EXPECT_EQ(a.use_count(), 3);
        b.release();
        a = SharedPtr<Base>();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(c.use_count(), 1);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(SharedPtr, AssignmentBetweenHandlesOfOneObjectChangesNoCount) {
    int deaths = 0;
    SharedPtr<Base> a(new Counted(&deaths));
    SharedPtr<Base> b = a;
    a = b;
    EXPECT_EQ(a.use_count(), 2);
    a = a;
    EXPECT_EQ(a.use_count(), 2);
}

TEST(SharedPtr, ResetAndReleaseNeverCountTwice) {
    int deaths = 0;
    SharedPtr<Base> a(new Counted(&deaths));
    Base* held = a.get();
    a.reset(held);  // the same object: nothing happens
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(a.use_count(), 1);
    SharedPtr<Base> b = a;
    b.release();
    b.release();
    EXPECT_EQ(a.use_count(), 1);
    a.reset(new Counted(&deaths));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(a.use_count(), 1);
}

TEST(SharedPtr, DerivedHandleConvertsToBase) {
    int deaths = 0;
    SharedPtr<Counted> derived(new Counted(&deaths));
    SharedPtr<Base> base = derived;
    EXPECT_EQ(base.use_count(), 2);
    derived.release();
    base.release();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
