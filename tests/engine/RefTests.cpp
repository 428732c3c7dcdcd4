/*
 * Checks when reference-counted objects die: by hand, through the autorelease pool and inside a
 * RefVector. Each test counts destructor runs in a local integer, since a dead object cannot be
 * asked.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

using namespace glanport;

namespace {

// The counter is borrowed and must outlive the object, as the destructor writes to it.
class Counted : public Ref {
public:
    explicit Counted(int* destroyed) : _destroyed(destroyed) {}
    ~Counted() override { ++*_destroyed; }

private:
    int* _destroyed;
};

}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrains) {
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    object->autorelease();
    // The count goes from 1 to 2; the drain takes back the autoreleased reference and leaves 1.
    object->retain();
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(Ref, ObjectAutoreleasedDuringADrainWaitsForTheNextOne) {
    int destroyed = 0;
    struct Chain : Counted {
        using Counted::Counted;
        Ref* next = nullptr;
        // Runs while the pool is draining, so next joins the pool in the middle of that drain.
        ~Chain() override {
            if (next) {
                next->autorelease();
            }
        }
    };
    auto* second = new Counted(&destroyed);
    auto* first = new Chain(&destroyed);
    first->next = second;
    first->autorelease();
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(second));
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(destroyed, 2);
}

TEST(RefVector, HoldsOneReferencePerElementAndDropsItOnRemoval) {
    int destroyed = 0;
    auto* a = new Counted(&destroyed);
    auto* b = new Counted(&destroyed);
    {
        RefVector<Counted*> list;
        list.pushBack(a);
        list.insert(0, b);
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_EQ(list.getIndex(b), 0);
        // Copying takes another reference per element: a is held by the test, list and copy, which
        // makes 3. Erasing it from the copy returns it to 2.
        RefVector<Counted*> copy = list;
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_TRUE(copy.eraseObject(a));
        EXPECT_FALSE(copy.eraseObject(a));
        EXPECT_EQ(a->getReferenceCount(), 2u);
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(destroyed, 2);
}
