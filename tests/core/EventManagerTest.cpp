/*
 * Exercises the event bus through listeners that append strings to one shared vector, so a single
 * comparison shows which handlers ran, with what payload and in what order. A test registers
 * methods under an EventEnum value, emits, and then reads the vector. Singletons are reset before
 * and after each test, so no handler survives into the next one. Payload mismatches are observed
 * either as captured error lines or as a thrown EventTypeMismatch, depending on the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Singleton.h"
#include "engine/Log.h"

namespace {

// Each method leaves a differently shaped mark, so the vector also tells which payload kind
// arrived: "a" for none, "a:12" for an int, "g=-25.000000" for a double. out must outlive the
// listener's registrations.
struct Listener {
    std::vector<std::string>* out;
    std::string tag;
    void OnGold() { out->push_back(tag); }
    void OnInt(int v) { out->push_back(tag + ":" + std::to_string(v)); }
    void OnDouble(double v) { out->push_back(tag + "=" + std::to_string(v)); }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SingletonRegistry::ResetAll(); }
    void TearDown() override { SingletonRegistry::ResetAll(); }
    EventManager& bus() { return EventManager::Instance(); }
    std::vector<std::string> seen;
};

TEST_F(EventManagerTest, HandlersRunInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    Listener a{&seen, "a"}, b{&seen, "b"};
    bus().RegisterEvent(EventEnum::GoldChange, EventManager::MakeHandler(&a, &Listener::OnGold));
    bus().RegisterEvent(EventEnum::GoldChange, EventManager::MakeHandler(&b, &Listener::OnGold));
    bus().RegisterEvent(EventEnum::GoldChange, EventManager::MakeHandler(&a, &Listener::OnGold));
    bus().EmitEvent(EventEnum::GoldChange);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a"}));
    // Clearing leaves just the second emission to compare. The handler for a is built afresh to
    // unregister it, so its id has to depend on the object and method, not on one particular
    // handler value.
    seen.clear();
    // One unregistration removes every registration of the same handler.
    bus().UnRegisterEvent(EventEnum::GoldChange, EventManager::MakeHandler(&a, &Listener::OnGold).id);
    bus().EmitEvent(EventEnum::GoldChange);
    EXPECT_EQ(seen, (std::vector<std::string>{"b"}));
}

TEST_F(EventManagerTest, PayloadKindMustMatchExactly) {
    Listener a{&seen, "a"};
    bus().RegisterEvent<int>(EventEnum::WorkShopUnlock, EventManager::MakeHandler(&a, &Listener::OnInt));
    engine::LogCapture log;
    bus().EmitEvent<int>(EventEnum::WorkShopUnlock, 12);
    EXPECT_EQ(seen, (std::vector<std::string>{"a:12"}));
    bus().EmitEvent(EventEnum::WorkShopUnlock);
    bus().EmitEvent<double>(EventEnum::WorkShopUnlock, 1.0);
    // Still one entry: neither the empty emission nor the double one reached the int handler, and
    // both reported the mismatch in the log instead of throwing.
    EXPECT_EQ(seen.size(), 1u);
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "[EventManager]:eventType:WorkShopUnlock");
    EXPECT_NE(errors[1].find("发送事件的参数有错误 注册事件应该是有参数版本 :"), std::string::npos);
    EXPECT_NE(errors[2].find("发送事件的参数有错误 注册事件应该是无参数版本 :"), std::string::npos);

    // A typed registration of another kind is refused with "e:" and not added.
    log.Clear();
    bus().RegisterEvent<double>(EventEnum::WorkShopUnlock, EventManager::MakeHandler(&a, &Listener::OnDouble));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0].rfind("[EventManager]:e:", 0), 0u);
    // No-payload registration or unregistration of a mismatched kind reaches the caller.
    EXPECT_THROW(bus().RegisterEvent(EventEnum::WorkShopUnlock, EventManager::MakeHandler(&a, &Listener::OnGold)),
                 EventTypeMismatch);
    EXPECT_THROW(bus().UnRegisterEvent(EventEnum::WorkShopUnlock, HandlerId{}), EventTypeMismatch);
}

TEST_F(EventManagerTest, NegativeDoubleReachesHandlers) {
    Listener a{&seen, "g"};
    bus().RegisterEvent<double>(EventEnum::GetGold, EventManager::MakeHandler(&a, &Listener::OnDouble));
    bus().EmitEvent<double>(EventEnum::GetGold, -25.0);
    // std::to_string prints a double with six decimals, hence the trailing zeros.
    EXPECT_EQ(seen, (std::vector<std::string>{"g=-25.000000"}));
}

TEST_F(EventManagerTest, UnsubscribingDuringEmissionTakesEffectFromTheNextOne) {
    // Removes itself while the bus is still delivering the event that called it. The risk is that
    // the change disturbs the running delivery and skips the listener registered after it.
    struct SelfRemover {
        std::vector<std::string>* out;
        void On() {
            out->push_back("self");
            EventManager::Instance().UnRegisterEvent(EventEnum::RefreshTip,
                                                     EventManager::MakeHandler(this, &SelfRemover::On).id);
        }
    } s{&seen};
    Listener b{&seen, "b"};
    bus().RegisterEvent(EventEnum::RefreshTip, EventManager::MakeHandler(&s, &SelfRemover::On));
    bus().RegisterEvent(EventEnum::RefreshTip, EventManager::MakeHandler(&b, &Listener::OnGold));
    bus().EmitEvent(EventEnum::RefreshTip);
    bus().EmitEvent(EventEnum::RefreshTip);
    // First emission gives "self" and "b", the second just "b". Losing the first "b" would mean
    // the removal had shifted the list under the running emission.
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "b", "b"}));
}

TEST_F(EventManagerTest, UnknownEventsDoNothingAndCreateNoEntry) {
    bus().EmitEvent(EventEnum::FlyReward);
    // No entry exists, so there is no payload kind to clash with, and the same call that throws
    // for WorkShopUnlock returns quietly here.
    bus().UnRegisterEvent(EventEnum::FlyReward, HandlerId{});
    EXPECT_FALSE(bus().HasEntry(EventEnum::FlyReward));
}

TEST_F(EventManagerTest, NestedEmissionsAreDeliveredAtOnce) {
    struct Chain {
        std::vector<std::string>* out;
        void Outer() {
            out->push_back("outer-begin");
            // Delivery must finish before this call returns. A bus that queued nested events would
            // put "inner:3" after "outer-end".
            EventManager::Instance().EmitEvent<int>(EventEnum::WorkShopLevelUp, 3);
            out->push_back("outer-end");
        }
    } c{&seen};
    Listener inner{&seen, "inner"};
    bus().RegisterEvent(EventEnum::GoldChange, EventManager::MakeHandler(&c, &Chain::Outer));
    bus().RegisterEvent<int>(EventEnum::WorkShopLevelUp, EventManager::MakeHandler(&inner, &Listener::OnInt));
    bus().EmitEvent(EventEnum::GoldChange);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer-begin", "inner:3", "outer-end"}));
}

}  // namespace
