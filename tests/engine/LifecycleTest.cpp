/*
 * Pins down when components get their lifecycle calls and in what order, as objects are created,
 * switched on and off, reparented, copied and destroyed. Most tests attach a Probe, which writes
 * each call to the fixture's log through gLog, and compare the list from Take with the exact
 * sequence expected. Others use small components of their own to act or look around from inside a
 * callback. Calls made by AddComponent or SetActive show up at once, while Start and Update need a
 * frame, so the tests call Take before and after Frames to tell them apart.
 */
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Set by the fixture for the length of a test; with null a Probe records nothing.
std::vector<std::string>* gLog = nullptr;

// Records every lifecycle call as "<object>.<call>".
class Probe : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Runs after the note, so whatever the hook causes is logged behind this object's own
        // Update.
        if (onUpdate) onUpdate(this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void(Probe*)> onUpdate;

private:
    void Note(const char* what) {
        if (gLog) gLog->push_back(name() + "." + what);
    }
};

class LifecycleTest : public jjtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gLog = &log;
    }
    void TearDown() override {
        // gLog is cleared only after the base teardown, so an OnDisable or OnDestroy called during
        // it still finds a living log.
        EngineTest::TearDown();
        gLog = nullptr;
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, AddToActiveObjectAwakesAtOnceAndStartsBeforeFirstUpdate) {
    auto* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    Frames(2);
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForFirstActivation) {
    auto* a = GameObject::Create("a");
    // Switched off before the component is added; the other way round Awake would run inside
    // AddComponent.
    a->SetActive(false);
    a->AddComponent<Probe>();
    Frames(1);
    EXPECT_TRUE(Take().empty());
    a->SetActive(true);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, ParentDeactivationDisablesParentThenChildrenAndKeepsChildSelfActive) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    p->AddComponent<Probe>();
    c->AddComponent<Probe>();
    Take();
    p->SetActive(false);
    EXPECT_EQ(Take(), (V{"p.OnDisable", "c.OnDisable"}));
    // The child's own flag is untouched; only its effective state follows the parent. That is what
    // lets it come back by itself when the parent does.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    Frames(1);
    EXPECT_TRUE(Take().empty());  // no Start/Update while inactive
    // A child switched off while the parent was off stays off when the parent comes back.
    c->SetActive(false);
    p->SetActive(true);
    // c is missing because its own flag is now off, and switching it off made no call since it was
    // already disabled through p.
    EXPECT_EQ(Take(), (V{"p.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (V{"p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentStopsUpdatingAndStartWaitsForEnable) {
    auto* a = GameObject::Create("a");
    auto* p = a->AddComponent<Probe>();
    // Awake and OnEnable have run by now, but Start is still due. It must wait through the
    // disabled frame and then come before the first Update.
    p->SetEnabled(false);
    Take();
    Frames(1);
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtFrameEndChildrenFirst) {
    auto* p = GameObject::Create("p");
    auto* c = GameObject::Create("c", p->transform());
    Ref<GameObject> pr(p), cr(c);
    auto* probe = p->AddComponent<Probe>();
    c->AddComponent<Probe>();
    // Lets both Starts pass, so the next frame holds only the updates and the destruction.
    Frames(1);
    Take();
    probe->onUpdate = [&](Probe* self) {
        Destroy(self->gameObject());
        EXPECT_TRUE(pr);  // still there for the rest of the frame
    };
    Frames(1);
    // c still gets its Update after the Destroy of its parent. At the frame's end the whole branch
    // is disabled from the parent down and then destroyed from the children up, so a parent's
    // OnDestroy comes after its children's.
    EXPECT_EQ(Take(), (V{"p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_EQ(E().objectCount(), 0u);
}

TEST_F(LifecycleTest, NeverActivatedObjectGetsNoOnDestroy) {
    auto* a = GameObject::Create("a");
    // Awake never ran here, and OnDestroy is only paired with an Awake that did.
    a->SetActive(false);
    a->AddComponent<Probe>();
    DestroyImmediate(a);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* a = GameObject::Create("a");
    a->AddComponent<Probe>();
    Take();
    // The object's own flag stays on; it is off only through its new parent, so moving it back to
    // the root enables it again.
    a->transform()->SetParent(off->transform());
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
    a->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (V{"a.OnEnable"}));
}

TEST_F(LifecycleTest, CallbacksMayDeactivateSiblingsMidPass) {
    auto* p = GameObject::Create("p");
    auto* c1 = GameObject::Create("c1", p->transform());
    auto* c2 = GameObject::Create("c2", p->transform());
    // Both children are put under an inactive parent so that their components wait and all wake in
    // one pass. c1 comes first, and its Killer switches c2 off before the pass gets there, so the
    // pass must look at each child's state when it reaches it.
    p->SetActive(false);
    struct Killer : Component {
        GameObject* victim = nullptr;
        void OnEnable() override { victim->SetActive(false); }
    };
    c1->AddComponent<Killer>()->victim = c2;
    c2->AddComponent<Probe>();
    p->SetActive(true);
    EXPECT_FALSE(c2->activeInHierarchy());
    EXPECT_TRUE(Take().empty());  // c2 never woke
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestruction) {
    auto* a = GameObject::Create("a");
    Ref<GameObject> ra(a);
    Ref<Probe> rp(a->AddComponent<Probe>());
    Ref<Transform> rt(a->transform());
    auto* b = GameObject::Create("b");
    Ref<Probe> rb(b->AddComponent<Probe>());
    // Destroys the component alone; b lives on and merely no longer finds it.
    DestroyImmediate(rb.Get());
    EXPECT_FALSE(rb);
    EXPECT_EQ(b->GetComponent<Probe>(), nullptr);
    // Destroying the object also empties the handles to its component and its transform.
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rt);
    EXPECT_EQ(ra.Get(), nullptr);
}

TEST_F(LifecycleTest, GetComponentFamilyHonoursInactiveChildren) {
    auto* root = GameObject::Create("root");
    auto* on = GameObject::Create("on", root->transform());
    auto* off = GameObject::Create("off", root->transform());
    off->SetActive(false);
    on->AddComponent<Probe>();
    off->AddComponent<Probe>();
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    // The search begins at the object itself, which is inactive, so its own Probe is skipped
    // unless inactive ones are asked for.
    EXPECT_EQ(off->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_NE(off->GetComponentInChildren<Probe>(true), nullptr);
    // The upward search also begins at the object itself, so it finds on's own transform and not
    // root's.
    EXPECT_EQ(on->GetComponentInParent<Transform>(), on->transform());
    EXPECT_EQ(root->transform()->Find("off"), off->transform());
}

TEST_F(LifecycleTest, TransformWorldAndLocalAgree) {
    auto* p = GameObject::Create("p");
    p->transform()->SetLocalPosition({1, 2, 0});
    p->transform()->SetLocalEulerAngles({0, 0, 90});
    p->transform()->SetLocalScale({2, 2, 1});
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    // Scale first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns by 90
    // degrees into (0, 2, 0), and adding (1, 2, 0) gives (1, 4, 0).
    const Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    c->transform()->SetPosition({5, 5, 0});
    EXPECT_NEAR(glm::distance(c->transform()->position(), Vector3(5, 5, 0)), 0, 1e-5);
    // Keeping world placement across a reparent; keeping local placement otherwise.
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(glm::distance(c->transform()->position(), Vector3(5, 5, 0)), 0, 1e-5);
    // Without a parent the inherited scale of 2 has to move into the local scale, or the object
    // would shrink on leaving.
    EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-5);
    // With false the local numbers stay as they are, so this time the object moves in the world.
    c->transform()->SetParent(p->transform(), false);
    EXPECT_NEAR(glm::distance(c->transform()->localPosition(), Vector3(5, 5, 0)), 0, 1e-5);
    // Sibling order.
    auto* d = GameObject::Create("d", p->transform());
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), d->transform());
    // c was under p before d was made; d moving to the front pushes it from 0 to 1.
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, InstantiatePrefabAwakesOnlyWhenComplete) {
    struct NeedsChild : Component {
        bool sawChild = false;
        void Awake() override { sawChild = transform()->Find("inner") != nullptr; }
    };
    Prefabs::Register("Prefab/Test/box", [](GameObject& root) {
        // Added before the child on purpose: if Awake ran here, Find would return null. sawChild
        // is true only when waking waits for the whole builder to finish.
        root.AddComponent<NeedsChild>();
        GameObject::Create("inner", root.transform());
    });
    GameObject* asset = Prefabs::Load("Prefab/Test/box");
    ASSERT_NE(asset, nullptr);
    EXPECT_FALSE(asset->activeInHierarchy());  // dormant
    auto* parent = GameObject::Create("parent");
    GameObject* a = Instantiate("Prefab/Test/box", parent->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "box(Clone)");
    EXPECT_TRUE(a->GetComponent<NeedsChild>()->sawChild);
    // A copy of the copy is built from the prefab again.
    GameObject* b = Instantiate(a);
    EXPECT_TRUE(b->GetComponent<NeedsChild>()->sawChild);
    EXPECT_EQ(Instantiate("Prefab/Test/none"), nullptr);
}

TEST_F(LifecycleTest, InstantiateDeepCopiesCopyableComponents) {
    struct Settings : Component {
        int value = 0;
        // Marks the component as one Instantiate may copy. Probe has no such mark, so the copy
        // goes without it and a message is logged.
        JJ_COPYABLE(Settings)
    };
    auto* t = GameObject::Create("t");
    t->AddComponent<Settings>()->value = 7;
    t->AddComponent<Probe>();  // not copyable
    auto* child = GameObject::Create("kid", t->transform());
    child->transform()->SetLocalPosition({0, 3, 0});
    LogCapture logs;
    GameObject* c = Instantiate(t);
    EXPECT_EQ(c->GetComponent<Settings>()->value, 7);
    EXPECT_EQ(c->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(logs.Contains("cannot be copied"));
    ASSERT_EQ(c->transform()->childCount(), 1);
    // The child came along with its local position, so the copy covers the hierarchy and not just
    // the top object.
    EXPECT_EQ(c->transform()->GetChild(0)->localPosition().y, 3);
}

TEST_F(LifecycleTest, MessagesAndInvokesByName) {
    struct Receiver : Component {
        int hits = 0, value = 0;
        void Awake() override {
            RegisterHandler("Ping", [this] { ++hits; });
            RegisterHandlerOf<int>("Set", [this](int v) { value = v; });
        }
    };
    auto* a = GameObject::Create("a");
    auto* r = a->AddComponent<Receiver>();
    EXPECT_TRUE(a->SendMessage("Ping"));
    // The any holds an int, the type the handler was registered for.
    a->SendMessage("Set", std::any(5));
    EXPECT_EQ(r->value, 5);
    LogCapture logs;
    EXPECT_FALSE(a->SendMessage("Nope"));
    EXPECT_TRUE(logs.Contains("has no receiver"));
    r->Invoke("Ping", 0.5f);
    r->Invoke("Ping", 1.0f);
    // Drops both pending calls of that name. One hit came from SendMessage, so the count is 1 at
    // 0.4 s, 2 at 0.6 s once the new call is due, and still 2 at 1.6 s: the cancelled call for 1.0
    // s never fires.
    r->CancelInvoke("Ping");
    r->Invoke("Ping", 0.5f);
    RunFor(0.4);
    EXPECT_EQ(r->hits, 1);
    RunFor(0.2);
    EXPECT_EQ(r->hits, 2);
    RunFor(1.0);
    EXPECT_EQ(r->hits, 2);
}

}  // namespace

namespace {
TEST_F(LifecycleTest, ParentAwakeSeesItsActiveChildren) {
    struct Counts : Component {
        std::size_t found = 0;
        void Awake() override { found = gameObject()->GetComponentsInChildren<Probe>().size(); }
    };
    auto* p = GameObject::Create("p");
    // Keeps everything asleep until the tree is built, so that p's Awake runs with its children in
    // place. It must already count c as active although c's own Awake comes later.
    p->SetActive(false);
    auto* c = GameObject::Create("c", p->transform());
    c->AddComponent<Probe>();
    auto* off = GameObject::Create("off", p->transform());
    off->SetActive(false);
    off->AddComponent<Probe>();
    auto* counts = p->AddComponent<Counts>();
    p->SetActive(true);
    EXPECT_EQ(counts->found, 1u);  // the active child, not the inactive one
    EXPECT_EQ(Take(), (V{"c.Awake", "c.OnEnable"}));
}
namespace named::deeper {
struct Plain : Component {};
struct Outer {
    struct Inner : Component {};
};
template <class T>
struct Holder : Component {};
}  // namespace named::deeper

// The name the base derives is the one the classes used to spell out: no namespaces, no
// enclosing class, template arguments whole.
TEST_F(LifecycleTest, TypeNameIsTheClassOwnName) {
    GameObject* g = GameObject::Create("g");
    EXPECT_EQ(g->AddComponent<named::deeper::Plain>()->TypeName(), "Plain");
    EXPECT_EQ(g->AddComponent<named::deeper::Outer::Inner>()->TypeName(), "Inner");
    const std::string held = g->AddComponent<named::deeper::Holder<named::deeper::Plain>>()->TypeName();
    // The template's name comes first without its namespaces, while the argument inside the
    // brackets keeps its own, as the next check shows.
    EXPECT_EQ(held.rfind("Holder<", 0), 0u) << held;
    EXPECT_TRUE(held.ends_with("named::deeper::Plain>")) << held;
    const Component* asBase = g->GetComponent<named::deeper::Plain>();
    EXPECT_EQ(asBase->TypeName(), "Plain");  // the object's type, not the pointer's
    EXPECT_EQ(g->transform()->TypeName(), "Transform");
}

}  // namespace

namespace {
// Removes itself, or its whole object, from its own Awake (as a singleton's second copy does).
class SelfRemover : public Component {
public:
    // Static because Awake runs inside AddComponent, before the caller has a pointer through which
    // to set a member.
    static inline bool wholeObject = false;
    void Awake() override {
        if (wholeObject) Destroy(gameObject());
        else Destroy(this);
    }
};
}  // namespace

// Outside a frame a Destroy frees at once; the activation that called Awake must not touch the
// freed component or object afterwards (the sanitizer build reads it as a use after free).
TEST_F(LifecycleTest, DestroyInAwakeOutsideAFrameLeavesNothingBehind) {
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "object" : "component");
        SelfRemover::wholeObject = whole;
        auto* g = GameObject::Create("g");
        // In the object case g dangles after the second AddComponent, so only this handle can tell
        // whether the object is still there.
        Ref<GameObject> handle(g);
        g->AddComponent<Probe>();
        // The returned pointer is not used, since the component has removed itself by the time the
        // call ends.
        g->AddComponent<SelfRemover>();
        EXPECT_EQ(g && handle ? handle->GetComponent<SelfRemover>() : nullptr, nullptr);
        EXPECT_EQ(static_cast<bool>(handle), !whole);
        Frames(1);
        // In the component case the object survives and has to be removed here, so that the next
        // round starts empty.
        if (handle) Destroy(handle.Get());
        Take();
    }
    // The flag outlives the test, so it is put back for whichever test uses the class next.
    SelfRemover::wholeObject = false;
}
