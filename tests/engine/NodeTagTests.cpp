/*
 * Exercises the string tags of a Node together with its named and unnamed user objects. A test
 * works on the fixture's fresh node or on one it builds itself, mixes tag calls with setUserObject
 * calls, and checks that neither kind shows up in the other's lookups. Ownership is watched
 * through DestructionFlag objects, whose bool turns true when the last reference goes. Order
 * matters there: a test must first give up its own reference, or the flag says nothing about what
 * the node still holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "tests/engine/NodeTestSupport.h"

using namespace glanport;
using namespace glanport::scenetest;

namespace {

using Tags = std::vector<std::string>;

class NodeTagTest : public SceneGraphTest {
protected:
    // A plain reference-counted value for the named slots.
    static Ref* value(bool* destroyed) { return makeAutoreleased<DestructionFlag>(destroyed); }

    void SetUp() override {
        SceneGraphTest::SetUp();
        node = Node::create();
    }

    // Belongs to the autorelease pool, not to the fixture. It is created after the base SetUp,
    // because that clears the pool.
    Node* node = nullptr;
};

}  // namespace

TEST_F(NodeTagTest, TagsAreListedAndNamedObjectsAreNotTags) {
    node->addTagStr("a");
    node->addTagStr("b");
    bool destroyed = false;
    node->setUserObject("x", value(&destroyed));
    EXPECT_EQ(node->getTagStrs(), Tags({"a", "b"}));
    EXPECT_TRUE(node->hasTagStr("a"));
    EXPECT_TRUE(node->hasTagStr("b"));
    EXPECT_FALSE(node->hasTagStr("x"));
}

TEST_F(NodeTagTest, TagsFollowTheNameDictionaryOrderNotTheOrderOfAdding) {
    node->addTagStr(Tags{"zebra", "apple", "mango"});
    EXPECT_EQ(node->getTagStrs(), Tags({"apple", "mango", "zebra"}));
}

TEST_F(NodeTagTest, AddingATagTwiceKeepsOneTag) {
    node->addTagStr("#touchable#");
    node->addTagStr("#touchable#");
    EXPECT_EQ(node->getTagStrs(), Tags({"#touchable#"}));
    // Tags are not counted, so a single removal undoes both additions.
    node->removeTagStr("#touchable#");
    EXPECT_FALSE(node->hasTagStr("#touchable#"));
}

TEST_F(NodeTagTest, ATagAndANamedObjectOfTheSameNameStayApart) {
    bool destroyed = false;
    Ref* object = value(&destroyed);
    node->addTagStr("btn");
    node->setUserObject("btn", object);
    EXPECT_TRUE(node->hasTagStr("btn"));
    EXPECT_EQ(node->getUserObject("btn"), object);
    EXPECT_EQ(node->getTagStrs(), Tags({"btn"}));

    // Both directions are checked: dropping the tag leaves the object, and clearing the object
    // with null leaves the tag.
    node->removeTagStr("btn");
    EXPECT_EQ(node->getUserObject("btn"), object);
    node->addTagStr("btn");
    node->setUserObject("btn", nullptr);
    EXPECT_TRUE(node->hasTagStr("btn"));
}

TEST_F(NodeTagTest, RemovedAndClearedTagsAreGoneButOtherObjectsStay) {
    bool destroyed = false;
    Ref* x = value(&destroyed);
    node->setUserObject("x", x);
    node->addTagStr(Tags{"a", "b", "c"});

    node->removeTagStr("a");
    EXPECT_FALSE(node->hasTagStr("a"));
    EXPECT_EQ(node->getTagStrs(), Tags({"b", "c"}));

    node->clearTagStrs();
    EXPECT_FALSE(node->hasTagStr("b"));
    EXPECT_TRUE(node->getTagStrs().empty());
    EXPECT_EQ(node->getUserObject("x"), x);
}

TEST_F(NodeTagTest, RemovingAbsentTagsOrClearingAnUntaggedNodeDoesNothing) {
    bool destroyed = false;
    Ref* x = value(&destroyed);
    node->setUserObject("x", x);
    node->removeTagStr("never-added");
    node->clearTagStrs();
    EXPECT_EQ(node->getUserObject("x"), x);
    EXPECT_TRUE(node->getTagStrs().empty());
    // Removing an absent tag is silent, unlike removeChildByTag with an unknown child tag, which
    // logs.
    EXPECT_FALSE(loggedSomething());
}

TEST_F(NodeTagTest, NamedObjectsAreRetainedReplacedAndRemovedByNull) {
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    // An object made with new starts with one reference, the test's own. The setter adds the
    // node's, so after release() the node alone keeps the object alive.
    auto* first = new DestructionFlag(&firstDestroyed);
    node->setUserObject("slot", first);
    first->release();
    EXPECT_FALSE(firstDestroyed);
    EXPECT_EQ(node->getUserObject("slot"), first);

    auto* second = new DestructionFlag(&secondDestroyed);
    node->setUserObject("slot", second);
    second->release();
    EXPECT_TRUE(firstDestroyed);
    EXPECT_EQ(node->getUserObject("slot"), second);

    node->setUserObject("slot", second);  // the same object again must not drop it
    EXPECT_FALSE(secondDestroyed);
    node->setUserObject("slot", nullptr);
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(node->getUserObject("slot"), nullptr);
    // Null for a name that was never set is accepted and leaves the name reading as null.
    node->setUserObject("never-set", nullptr);
    EXPECT_EQ(node->getUserObject("never-set"), nullptr);
}

TEST_F(NodeTagTest, DestroyedNodeReleasesEveryUserObject) {
    bool namedDestroyed = false;
    bool unnamedDestroyed = false;
    // Made with new instead of create(), so no pool reference delays its death: owner->release()
    // destroys it inside the test body.
    auto* owner = new Node();
    auto* named = new DestructionFlag(&namedDestroyed);
    auto* unnamed = new DestructionFlag(&unnamedDestroyed);
    owner->setUserObject("named", named);
    owner->setUserObject(unnamed);
    owner->addTagStr("tagged");
    named->release();
    unnamed->release();
    owner->release();
    EXPECT_TRUE(namedDestroyed);
    EXPECT_TRUE(unnamedDestroyed);
}

TEST_F(NodeTagTest, UnnamedUserObjectIsSeparateFromTheNamedOnes) {
    bool destroyed = false;
    bool replacedDestroyed = false;
    auto* object = new DestructionFlag(&destroyed);
    node->setUserObject(object);
    object->release();
    EXPECT_EQ(node->getUserObject(), object);
    EXPECT_TRUE(node->getTagStrs().empty());
    EXPECT_EQ(node->getUserObject(""), nullptr);

    // The unnamed slot follows the same ownership rules: a new object releases the old one, and
    // null releases the last.
    auto* replacement = new DestructionFlag(&replacedDestroyed);
    node->setUserObject(replacement);
    replacement->release();
    EXPECT_TRUE(destroyed);
    node->setUserObject(nullptr);
    EXPECT_TRUE(replacedDestroyed);
}
