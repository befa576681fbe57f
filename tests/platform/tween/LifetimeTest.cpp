#include "platform/tween/TweenFixture.h"
#include "platform/tween/TweenManager.h"

namespace hf::testing {
namespace {

using LifetimeTest = TweenTest;

class Spawner : public Component {
  public:
    void OnDestroy() override {
        // Too late to animate a dying object: refused, not dangling.
        late = DOMove(*transform, {1, 1, 1}, 1.0f);
    }
    Tween late;
};

TEST_F(LifetimeTest, DestroyingTheTargetKillsItsTweensWithCallbacks) {
    GameObject* keep = GameObject::Create("keep");
    int kills = 0;
    Tween a = DOMove(tr, {5, 0, 0}, 1.0f).OnKill([&] { ++kills; });
    Tween b = DOShakePosition(tr, 1.0f);
    Tween other = DOMove(keep->transform, {1, 0, 0}, 1.0f);
    Spawner* spawner = go->AddComponent<Spawner>();
    Frames(1);
    GameObject::Destroy(go);
    Frames(1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(spawner == nullptr);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(other.IsActive());
    Frames(4);  // would write through freed memory under the sanitizer otherwise
    EXPECT_EQ(keep->transform.position(), Vec3(1, 0, 0));
    EXPECT_EQ(tween::TotalCount(), 0);
}

// Objects made and destroyed in turn often reuse the same memory: each must get its own link, so
// that destroying it still kills its tweens (and their OnKill runs once, for that object only).
TEST_F(LifetimeTest, ObjectsMadeWhereDestroyedOnesWereGetTheirOwnLinks) {
    int kills = 0;
    for (int i = 0; i < 64; ++i) {
        GameObject* o = GameObject::Create("short-lived");
        Tween first = DOMove(o->transform, {1, 0, 0}, 1.0f).OnKill([&] { ++kills; });
        Frames(1);
        Tween second = DOScale(o->transform, 2.0f, 1.0f);
        GameObject::Destroy(o);
        Frames(1);
        EXPECT_FALSE(first.IsActive()) << i;
        EXPECT_FALSE(second.IsActive()) << i;
        EXPECT_EQ(kills, i + 1);
        EXPECT_EQ(tween::TotalCount(), 0) << i;
    }
}

TEST_F(LifetimeTest, ATweenMadeWhileTheObjectDiesIsRefused) {
    Spawner* spawner = go->AddComponent<Spawner>();
    GameObject::Destroy(go);
    Frames(1);
    EXPECT_FALSE(spawner == nullptr);
    EXPECT_EQ(tween::TotalCount(), 0);
    Frames(2);
}

TEST_F(LifetimeTest, ASequenceWithADestroyedTargetGoesAway) {
    GameObject* keep = GameObject::Create("keep");
    Sequence s = tween::NewSequence()
                     .Append(DOMove(keep->transform, {1, 0, 0}, 0.5f))
                     .Append(DOMove(tr, {1, 0, 0}, 0.5f));
    Frames(1);
    GameObject::Destroy(go);
    Frames(1);
    EXPECT_FALSE(s.IsActive());
    Frames(4);
    EXPECT_EQ(tween::TotalCount(), 0);
}

TEST_F(LifetimeTest, ChildrenOfADestroyedParentAreCovered) {
    GameObject* child = GameObject::Create("child", &tr);
    Tween t = DOScale(child->transform, 2.0f, 1.0f);
    GameObject::Destroy(go);
    Frames(3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(LifetimeTest, LinkedGetterTweenDiesWithItsObject) {
    struct Fill : Component {
        float amount = 0;
    };
    Fill* fill = go->AddComponent<Fill>();
    Tween t = tween::To([fill] { return fill->amount; }, [fill](float v) { fill->amount = v; },
                        1.0f, 1.0f)
                  .SetLink(go);
    Frames(1);
    EXPECT_GT(fill->amount, 0.0f);
    GameObject::Destroy(go);
    Frames(3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(LifetimeTest, NeverWokenObjectStillCleansUp) {
    GameObject* dormant = GameObject::Create("dormant");
    dormant->SetActive(false);
    GameObject* kid = GameObject::Create("kid", &dormant->transform);
    Tween t = DOMove(kid->transform, {1, 0, 0}, 1.0f);
    Frames(1);
    GameObject::Destroy(dormant);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
}

// The next tween of a chain started from OnComplete finds its object's link without a lookup; it
// must still be the link of the object it writes to, counted, so that destroying that object (and
// only that one) kills it.
TEST_F(LifetimeTest, ChainsFromOnCompleteDieWithTheirOwnObjectOnly) {
    struct Case {
        const char* name;
        bool linkElsewhere;  // the finishing tween was SetLink'ed to the other object
        bool destroyOwn;     // destroy the chained tween's own object (else the other one)
        bool chainedSurvives;
    };
    const Case cases[] = {
        {"own object destroyed", false, true, false},
        {"other object destroyed", false, false, true},
        {"relinked, own object destroyed", true, true, false},
        {"relinked, other object destroyed", true, false, true},
    };
    for (const Case& c : cases) {
        GameObject* own = GameObject::Create("own");
        GameObject* other = GameObject::Create("other");
        Tween chained;
        Tween first = DOMove(own->transform, {1, 0, 0}, 0.25f).OnComplete([&] {
            chained = DOMove(own->transform, {2, 0, 0}, 1.0f);
        });
        if (c.linkElsewhere) first.SetLink(other);
        Tween bystander = DOMove(other->transform, {0, 1, 0}, 1.0f);
        Frames(1);
        ASSERT_FALSE(first.IsActive()) << c.name;
        ASSERT_TRUE(chained.IsActive()) << c.name;
        GameObject::Destroy(c.destroyOwn ? own : other);
        Frames(1);
        EXPECT_EQ(chained.IsActive(), c.chainedSurvives) << c.name;
        EXPECT_EQ(bystander.IsActive(), c.destroyOwn) << c.name;
        GameObject::Destroy(c.destroyOwn ? other : own);
        Frames(1);
        EXPECT_FALSE(chained.IsActive()) << c.name;
        EXPECT_EQ(tween::TotalCount(), 0) << c.name;
    }
}

TEST(TweenWithoutEngine, EverythingIsHarmless) {
    Tween t = tween::DelayedCall(1.0f, [] {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tween::KillAll(), 0);
    EXPECT_EQ(tween::TotalCount(), 0);
    Sequence s = tween::NewSequence();
    s.AppendInterval(1).Kill();
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenEngines, HandlesFromAnEarlierEngineNeverMatch) {
    Tween old;
    {
        Engine e;
        GameObject* g = GameObject::Create("g");
        old = DOMove(g->transform, {1, 0, 0}, 1.0f);
        EXPECT_TRUE(old.IsActive());
    }
    Engine e;
    GameObject* g = GameObject::Create("g");
    Tween fresh = DOMove(g->transform, {1, 0, 0}, 1.0f);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace hf::testing
