/*
 * Checks when reference-counted objects die and how typed dictionary lookups convert what they
 * find. A probe adds one to a caller's counter as it is destroyed, so a test can tell a released
 * object from a living one without touching freed memory. The current autorelease pool is shared
 * state: a test that autoreleases drains it itself, and the counter has to outlive the drain.
 */
#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Number.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/base/Vector.h"

using namespace engine;

namespace {

struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

}  // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    auto* dropped = new Probe(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // The count goes from 1 to 2, so the drain takes it back to 1, while the other probe falls
    // from 1 to 0.
    kept->retain();
    AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, VectorAndRefPtrHoldOneReferenceEach) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    {
        Vector<Probe*> list;
        list.pushBack(probe);
        RefPtr<Probe> pointer(probe);
        // Gives up the reference from new, leaving the list and the pointer as the only holders: 1
        // + 1 + 1 - 1 = 2.
        probe->release();
        EXPECT_EQ(probe->referenceCount(), 2u);
        // Copying the vector retains its elements again, which is why erasing from one list leaves
        // the copy's reference intact.
        Vector<Probe*> copy = list;
        EXPECT_EQ(probe->referenceCount(), 3u);
        EXPECT_TRUE(list.eraseObject(probe));
        EXPECT_FALSE(list.eraseObject(probe));
    }
    EXPECT_EQ(deaths, 1);
}

TEST(Ref, DrainReleasesObjectsAutoreleasedDuringTheDrain) {
    int deaths = 0;
    struct Chain : Probe {
        using Probe::Probe;
        // Runs in the middle of the drain and puts a fresh probe into the pool being emptied. The
        // drain has to go on until nothing is left, giving two deaths: the chain's own and the new
        // probe's.
        ~Chain() override { (new Probe(deaths_))->autorelease(); }
    };
    (new Chain(&deaths))->autorelease();
    AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST(Values, DictionaryTypedLookups) {
    Dictionary* dictionary = Dictionary::create();
    Array* list = Array::create();
    list->addObject(String::create("a"));
    dictionary->setObject(list, "list");
    dictionary->setObject(Number::createInt(7), "seven");
    dictionary->setObject(String::create("2.5"), "text");
    dictionary->setObject(Bool::create(true), "yes");

    EXPECT_EQ(dictionary->arrayForKey("list"), list);
    EXPECT_EQ(dictionary->stringForKey("list"), nullptr);
    EXPECT_EQ(dictionary->numberForKey("seven"), 7);
    // A string is parsed as a number and, below, a true Bool counts as 1. The fallback is returned
    // only for the absent key.
    EXPECT_EQ(dictionary->numberForKey("text"), 2.5);
    EXPECT_EQ(dictionary->numberForKey("yes"), 1);
    EXPECT_EQ(dictionary->numberForKey("missing", -1), -1);
    dictionary->setObject(Number::createDouble(1.5), "seven");
    EXPECT_EQ(dictionary->numberForKey("seven"), 1.5);
    EXPECT_EQ(String::createWithFormat("favImage_%d.png", 3)->value(), "favImage_3.png");
    AutoreleasePool::current().drain();
}
