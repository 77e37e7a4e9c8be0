/*
 * Tests object pools that hand out copies of a template and take them back for reuse. A plain pool
 * is used directly, while NodePoolManager keeps one pool per PoolType and finds the right one for
 * a returned node by the Pool component on it. A node moves between handed out (active) and parked
 * in PoolList (inactive), and the tests check the order of reuse, ownership and the error lines
 * for misuse. No node may be parked twice.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/BasePoolComponent.h"
#include "core/NodePoolManager.h"
#include "core/Pool.h"
#include "core/Singleton.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using namespace BufferPool;

namespace {

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override { SingletonRegistry::ResetAll(); }
    void TearDown() override { SingletonRegistry::ResetAll(); }
    engine::Scene scene;
};

TEST_F(PoolTest, CopiesOnlyWhenEmptyAndHandsOutFirstRecycledFirst) {
    auto* tplHost = scene.CreateObject("templates");
    auto* tpl = scene.CreateObject("Coin", tplHost);
    auto* target = scene.CreateObject("target");
    BasePoolComponent* pool = BasePoolComponent::Init(tpl, target->transform(), nullptr);
    EXPECT_FALSE(tpl->activeSelf()) << "a template placed in the scene is hidden";
    ASSERT_NE(scene.FindRoot("OtherPool"), nullptr);
    // The pool's object is named after the template, and error lines use that name to say which
    // pool complained.
    EXPECT_EQ(pool->gameObject()->name, "BasePool_Coin");

    engine::GameObject* a = pool->GetNode();
    engine::GameObject* b = pool->GetNode();
    engine::GameObject* c = pool->GetNode();
    // A node that is handed out leaves the pool's own object; it becomes a child again when it is
    // recycled.
    EXPECT_EQ(pool->gameObject()->children().size(), 0u);
    EXPECT_EQ(target->children().size(), 3u) << "nodes without a parent go under defaultParent";
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->localScale, (engine::Vec3{1, 1, 1}));
    // The order b, a, c differs both from the order of creation and from its own reverse, so the
    // checks below can only pass with first in, first out.
    pool->RecycleNode(b);
    pool->RecycleNode(a);
    pool->RecycleNode(c);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->gameObject()->children().size(), 3u);
    EXPECT_EQ(pool->GetNode(), b);
    EXPECT_EQ(pool->GetNode(), a);
    EXPECT_EQ(pool->GetNode(), c);
    EXPECT_EQ(target->children().size(), 3u) << "no new copies";
}

TEST_F(PoolTest, RecycleAllParksLaterHandedOutFirstAndForeignNodesAreReported) {
    auto* tpl = scene.CreateObject("Row", scene.CreateObject("host"));
    BasePoolComponent* pool = BasePoolComponent::Init(tpl, nullptr, nullptr);
    engine::GameObject* first = pool->GetNode();
    engine::GameObject* second = pool->GetNode();
    // Takes back the nodes still handed out, from the latest to the earliest, so second lands at
    // index 0 and, as the front is reused first, would be the next one out.
    pool->RecycleAllNode();
    ASSERT_EQ(pool->PoolList.size(), 2u);
    EXPECT_EQ(pool->PoolList[0].get(), second);
    EXPECT_EQ(pool->PoolList[1].get(), first);

    engine::LogCapture log;
    auto* stranger = scene.CreateObject("stranger");
    pool->RecycleNode(stranger);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("此节点不属于此缓存池 BasePool_Row"), std::string::npos);
    // The error does not stop the call: two parked nodes plus the stranger make three, and the
    // stranger can be handed out later like any other node.
    EXPECT_EQ(pool->PoolList.size(), 3u) << "parked anyway";
}

TEST_F(PoolTest, AddPoolNodeTakesItsScale) {
    auto* tpl = scene.CreateObject("T", scene.CreateObject("host"));
    BasePoolComponent* pool = BasePoolComponent::Init(tpl, nullptr, nullptr);
    auto* existing = scene.CreateObject("E");
    // A scale other than 1 is needed here, because fresh copies come out at {1, 1, 1} and could
    // not show that the pool keeps the node's own scale.
    existing->transform()->localScale = {2, 2, 2};
    pool->AddPoolNode(existing);
    EXPECT_EQ(pool->GetNode(), existing);
    EXPECT_EQ(existing->transform()->localScale, (engine::Vec3{2, 2, 2}));
}

TEST_F(PoolTest, PoolWithoutTemplateRefuses) {
    // Creating the pool without a template is accepted; the refusal comes at GetNode, which
    // returns null and logs once, so callers have to check the result.
    BasePoolComponent* pool = BasePoolComponent::Init(nullptr, nullptr, nullptr);
    engine::LogCapture log;
    EXPECT_EQ(pool->GetNode(), nullptr);
    EXPECT_EQ(log.Count("拷贝对象为空"), 1);
}

TEST_F(PoolTest, TypedPoolsFirstTemplateWinsAndErrorsNameTheType) {
    auto* host = scene.CreateObject("scene");
    auto* text1 = scene.CreateObject("Text1", host);
    auto* text2 = scene.CreateObject("Text2", host);
    NodePoolManager& mgr = NodePoolManager::Instance();
    mgr.AddNodePool(PoolType::TextAnimation, text1);
    // The second call for the same type must not replace the template, or the pool would mix
    // copies of two different objects.
    mgr.AddNodePool(PoolType::TextAnimation, text2);
    EXPECT_FALSE(text2->activeSelf()) << "the second template is hidden but not used";
    PoolComponent* pool = mgr.GetNodePool(PoolType::TextAnimation);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject()->name, "TextAnimation");
    EXPECT_EQ(pool->copyGameObject.get(), text1);

    engine::GameObject* node = mgr.GetNode(PoolType::TextAnimation);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->GetComponent<Pool>(), nullptr);
    // The type stored on the copy is what lets RecycleNode below work from the node alone, without
    // being told the pool.
    EXPECT_EQ(node->GetComponent<Pool>()->poolType, PoolType::TextAnimation);
    mgr.RecycleNode(node);
    EXPECT_FALSE(node->activeSelf());

    engine::LogCapture log;
    // Nothing was registered for GoldCoin, and asking for it must not create a pool on the way.
    EXPECT_EQ(mgr.GetNode(PoolType::GoldCoin), nullptr);
    EXPECT_EQ(log.Count("当前类型缓存池没有被初始化 无法获取 nodeType:GoldCoin"), 1);
    auto* loose = scene.CreateObject("loose");
    // Without a Pool component there is no way to tell the pool, so the node stays active where it
    // is. This differs from a plain pool, which parks strangers.
    mgr.RecycleNode(loose);
    EXPECT_EQ(log.Count("节点上没有绑定 IPoolInter组件 name:loose"), 1);
    EXPECT_TRUE(loose->activeSelf()) << "left untouched";
}

// Recycling a node that is already parked must not park it a second time:
// otherwise two later GetNode calls hand out the same object.
TEST_F(PoolTest, RecyclingAParkedNodeAgainIsReportedAndParksItOnce) {
    auto* host = scene.CreateObject("scene");
    auto* rowTpl = scene.CreateObject("Row", host);
    auto* textTpl = scene.CreateObject("Text", host);
    BasePoolComponent* plain = BasePoolComponent::Init(rowTpl, nullptr, nullptr);
    NodePoolManager& mgr = NodePoolManager::Instance();
    mgr.AddNodePool(PoolType::TextAnimation, textTpl);
    BasePoolComponent* typed = mgr.GetNodePool(PoolType::TextAnimation);
    ASSERT_NE(typed, nullptr);

    // The same steps run through both entry points, the pool itself and the manager, because each
    // has its own path to the parking code.
    struct Case {
        const char* name;
        BasePoolComponent* pool;
        std::function<engine::GameObject*()> get;
        std::function<void(engine::GameObject*)> recycle;
    } cases[] = {
        {"plain", plain, [&] { return plain->GetNode(); }, [&](engine::GameObject* n) { plain->RecycleNode(n); }},
        {"typed", typed, [&] { return mgr.GetNode(PoolType::TextAnimation); },
         [&](engine::GameObject* n) { mgr.RecycleNode(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* node = c.get();
        ASSERT_NE(node, nullptr);
        c.recycle(node);
        // Opened after the first, valid recycle, so it holds just what the repeated one logs.
        engine::LogCapture log;
        c.recycle(node);
        EXPECT_EQ(log.Count("is already parked in " + c.pool->gameObject()->name), 1);
        EXPECT_EQ(log.Count("此节点不属于此缓存池"), 0) << "a parked node is not treated as a stranger";
        ASSERT_EQ(c.pool->PoolList.size(), 1u);

        engine::GameObject* first = c.get();
        // PoolList held one node and the call above took it, so this one has to be a new copy. Had
        // the node been parked twice, both calls would return the same object.
        engine::GameObject* second = c.get();
        EXPECT_EQ(first, node);
        EXPECT_NE(second, first) << "one object must never be handed out twice";
        EXPECT_TRUE(first->activeSelf());
        EXPECT_TRUE(second->activeSelf());

        // Adopting a node by hand follows the same rule. Both earlier nodes are still out, so the
        // list is empty and ends at one entry, not two.
        engine::GameObject* adopted = scene.CreateObject("adopted");
        c.pool->AddPoolNode(adopted);
        c.pool->AddPoolNode(adopted);
        EXPECT_EQ(log.Count("node adopted is already parked"), 1);
        EXPECT_EQ(c.pool->PoolList.size(), 1u);
    }
}

}  // namespace
