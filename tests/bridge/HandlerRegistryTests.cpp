/*
 * Checks four containers that keep raw pointers to handlers owned elsewhere. Two of them pair a
 * handler with a pending request, which goes in through add and comes out once through take, while
 * removeCallbacks detaches a departing handler without dropping its requests. The other two hold a
 * single current handler and a set of handlers that are told in turn.
 */
#include <gtest/gtest.h>

#include <string>

#include "bridge/HandlerSet.h"
#include "bridge/RequestMap.h"
#include "bridge/SequenceMap.h"
#include "bridge/SingleHandler.h"

namespace {

struct Handler {
    int id;
};

struct PermissionRequest {
    Handler* handler = nullptr;
    std::string param;
};

}  // namespace

TEST(SequenceMap, IdsStartAtOneAndAnswersReachTheirOwnEntry) {
    SequenceMap<Handler, int> boxes;
    Handler first{1};
    Handler second{2};
    const int earlier = boxes.add(&first, 10);
    const int later = boxes.add(&second, 20);
    EXPECT_EQ(earlier, 1);
    EXPECT_EQ(later, 2);
    // The second id is answered while the first still waits, so 20 must come back with &second and
    // id 1 must stay.
    auto answer = boxes.take(later);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->handler, &second);
    EXPECT_EQ(answer->value, 20);
    EXPECT_TRUE(boxes.contains(earlier));
    EXPECT_FALSE(boxes.take(later)) << "an answered id is gone";
    EXPECT_FALSE(boxes.take(99));
}

TEST(SequenceMap, RemovedCallbacksKeepTheEntryButReachNobody) {
    SequenceMap<Handler, std::string> gates;
    Handler leaving{1};
    Handler staying{2};
    const int id = gates.add(&leaving, "settings");
    const int other = gates.add(&staying, "account");
    // Only entries pointing at &leaving lose their handler. Their value stays, so whoever takes
    // the answer has to check handler for null.
    gates.removeCallbacks(&leaving);
    ASSERT_TRUE(gates.contains(id));
    auto answer = gates.take(id);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->handler, nullptr);
    EXPECT_EQ(answer->value, "settings");
    EXPECT_FALSE(gates.contains(id));
    EXPECT_EQ(gates.take(other)->handler, &staying);
    // Both entries are gone by now, yet the next id is 3, so a late answer to id 1 cannot reach a
    // newer request.
    EXPECT_EQ(gates.add(&staying, "next"), 3) << "ids are never reused";
}

TEST(RequestMap, RequestIsTakenOnceAndRemovedCallbacksAreNulled) {
    RequestMap<int, PermissionRequest> requests;
    Handler camera{1};
    requests.add(7, PermissionRequest{&camera, "face"});
    requests.add(8, PermissionRequest{&camera, "other"});
    requests.removeCallbacks(&camera);
    auto taken = requests.take(7);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->handler, nullptr);
    EXPECT_EQ(taken->param, "face");
    EXPECT_FALSE(requests.take(7));
    // Request 8 lost its handler too but still counts until it is taken.
    EXPECT_EQ(requests.size(), 1u);
}

TEST(SingleHandler, LeavingHandlerDoesNotClearItsReplacement) {
    SingleHandler<Handler> slot;
    Handler oldScreen{1};
    Handler newScreen{2};
    slot.set(&oldScreen);
    slot.set(&newScreen);
    // The old screen leaves after its replacement has registered, so the slot must compare
    // pointers before clearing.
    slot.clearIf(&oldScreen);
    EXPECT_EQ(slot.get(), &newScreen);
    slot.clearIf(&newScreen);
    EXPECT_EQ(slot.get(), nullptr);
}

TEST(HandlerSet, HandlerAddedTwiceIsHeldOnceAndNullIsIgnored) {
    HandlerSet<Handler> set;
    Handler handler{1};
    set.add(&handler);
    set.add(&handler);
    set.add(nullptr);
    EXPECT_EQ(set.size(), 1u);
    set.remove(&handler);
    EXPECT_TRUE(set.empty());
}

TEST(HandlerSet, HandlerAddedDuringDeliveryWaitsForTheNextOne) {
    HandlerSet<Handler> set;
    Handler first{1};
    Handler added{2};
    set.add(&first);
    std::vector<int> told;
    set.forEach([&](Handler* h) {
        told.push_back(h->id);
        // An addition made inside forEach must not disturb the running pass: told is {1} first and
        // has two entries on the next pass.
        set.add(&added);
    });
    EXPECT_EQ(told, std::vector<int>{1});
    told.clear();
    set.forEach([&](Handler* h) { told.push_back(h->id); });
    EXPECT_EQ(told.size(), 2u);
}
