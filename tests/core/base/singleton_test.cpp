#include "core/base/singleton.h"

#include <gtest/gtest.h>

namespace {

class Central : public Singleton<Central> {
  public:
    Central() : Singleton<Central>(this) {}
};

// The singleton base second: the stored pointer is the whole object.
class Other {
  public:
    virtual ~Other() = default;
    int padding = 0;
};
class Mixed : public Other, public Singleton<Mixed> {
  public:
    Mixed() : Singleton<Mixed>(this) {}
};

TEST(Singleton, InstanceLivesWithTheObject) {
    EXPECT_EQ(Central::instance(), nullptr);
    {
        Central c;
        EXPECT_EQ(Central::instance(), &c);
    }
    EXPECT_EQ(Central::instance(), nullptr);
    Central again;
    EXPECT_EQ(Central::instance(), &again);
}

TEST(Singleton, StoresTheWholeObjectWhenNotTheFirstBase) {
    Mixed m;
    EXPECT_EQ(Mixed::instance(), &m);
}

TEST(SingletonDeathTest, SecondInstanceEndsTheProcess) {
    Central first;
    EXPECT_EXIT({ Central second; }, ::testing::ExitedWithCode(EXIT_FAILURE),
                "Gluck: Singleton is already instantiated @ Singleton::Singleton\\(\\)");
}

}  // namespace
