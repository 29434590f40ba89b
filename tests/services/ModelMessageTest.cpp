/*
 * Covers two static services: a registry of models by key, and a message center that holds
 * handlers by event name. Both outlive a single test, so each fixture clears its service on
 * teardown. The model tests check that a key keeps its first model and that lookups respect the
 * type. The message tests check that handlers without data and handlers with EventData are
 * separate even under one name. The last test covers the conversions that handlers use to read the
 * data's slots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "services/MessageCenter.h"
#include "services/ModelDataManager.h"

using engine::LogCapture;
using engine::LogLevel;
using namespace VellEvents;
using VellUtils::IModelData;
using VellUtils::ModelDataManager;

namespace models_test {
// The models sit in a named namespace so that the default key, built from the full type name, is a
// predictable string.
struct ShopModel : IModelData {
    void Init() override {}
};
struct BagModel : IModelData {
    void Init() override {}
};
}  // namespace models_test

namespace {

using models_test::BagModel;
using models_test::ShopModel;

class Models : public ::testing::Test {
protected:
    void TearDown() override { ModelDataManager::DeleteAllModel(); }
};

TEST_F(Models, DefaultKeyIsTheFullTypeName) {
    ModelDataManager::AddModel<ShopModel>();
    EXPECT_TRUE(ModelDataManager::uiModels.contains("models_test::ShopModel"));
}

TEST_F(Models, AddingUnderATakenKeyWarnsAndKeepsTheFirst) {
    auto first = std::make_shared<ShopModel>();
    ModelDataManager::AddModel<ShopModel>("shop", first);
    LogCapture log;
    // No instance is passed here; the key is taken, so the registry warns and goes on returning
    // first.
    ModelDataManager::AddModel<ShopModel>("shop");
    EXPECT_EQ(log.Count("Model 已存在:shop", LogLevel::Warning), 1);
    EXPECT_EQ(ModelDataManager::GetModel<ShopModel>("shop"), first);
}

TEST_F(Models, GetMakesAMissingModelAndSaysSo) {
    LogCapture log;
    auto made = ModelDataManager::GetModel<ShopModel>("auto");
    ASSERT_TRUE(made);
    EXPECT_EQ(log.Count("自动加入 Modelauto"), 1);
    // The model made on the first lookup was stored, so the second returns the same object and the
    // log count stays at one.
    EXPECT_EQ(ModelDataManager::GetModel<ShopModel>("auto"), made);
    EXPECT_EQ(log.Count("自动加入 Modelauto"), 1);
    // Another type under the key is not handed out as this one.
    EXPECT_EQ(ModelDataManager::GetModel<BagModel>("auto"), nullptr);
    // The mismatch is told by a warning as well as by the null result, so callers must check the
    // pointer even though a missing model would be created.
    EXPECT_TRUE(log.Contains("is not a", LogLevel::Warning));
}

TEST_F(Models, DeleteAllOfATypeLogsEachKey) {
    ModelDataManager::AddModel<ShopModel>("a");
    ModelDataManager::AddModel<ShopModel>("b");
    ModelDataManager::AddModel<BagModel>("c");
    LogCapture log;
    ModelDataManager::DeleteAllModel<ShopModel>();
    EXPECT_EQ(log.Count("移除 Model:a"), 1);
    EXPECT_EQ(log.Count("移除 Model:b"), 1);
    // The BagModel under "c" is left, as only models of the named type go.
    EXPECT_EQ(ModelDataManager::uiModels.size(), 1u);
    ModelDataManager::DeleteModel<BagModel>("c");
    // Deleting an unknown key is allowed and changes nothing.
    ModelDataManager::DeleteModel("missing");
    EXPECT_TRUE(ModelDataManager::uiModels.empty());
}

// ---------------------------------------------------------------- message center

class Messages : public ::testing::Test {
protected:
    void TearDown() override { MessageCenter::Destroy(); }
    // Fetched anew for each test, because the one before ended with Destroy.
    MessageCenter& mc = MessageCenter::I();
};

struct Receiver {
    std::vector<std::string> got;
    void OnPing() { got.push_back("ping"); }
    // Reads slot 1, so a test must put its text in the second argument of SetData.
    void OnData(const EventData& d) { got.push_back("data:" + d.CorventToString(1)); }
};

TEST_F(Messages, KindsAreHeldApart) {
    Receiver r;
    mc.On("score", &r, &Receiver::OnData);
    LogCapture log;
    mc.Emit("score");  // only a data handler exists under this name
    EXPECT_EQ(log.Count("[emit]没有这个定义的事件:score", LogLevel::Warning), 1);
    EXPECT_TRUE(r.got.empty());
    EventData d;
    d.SetData(1, std::string("x"));
    mc.Emit("score", d);
    // The same name now has a handler of each kind, and an emit without data reaches only this
    // one.
    mc.On("score", &r, &Receiver::OnPing);
    mc.Emit("score");
    EXPECT_EQ(r.got, (std::vector<std::string>{"data:x", "ping"}));
}

TEST_F(Messages, OffAndRemoveWarnings) {
    Receiver r;
    LogCapture log;
    mc.Off("none", &r, &Receiver::OnPing);
    EXPECT_EQ(log.Count("[off]没有这个定义的事件:none", LogLevel::Warning), 1);
    mc.On("ev", &r, &Receiver::OnPing);
    mc.On("ev", &r, &Receiver::OnPing);  // handlers may repeat
    mc.Emit("ev");
    EXPECT_EQ(r.got.size(), 2u);
    mc.Off("ev", &r, &Receiver::OnPing);
    // Each Off takes away one registration, so the repeated handler needs two.
    mc.Off("ev", &r, &Receiver::OnPing);
    mc.Emit("ev");  // the event stays, now without handlers: no warning
    EXPECT_EQ(r.got.size(), 2u);
    // The single entry is the warning for "none"; the later calls added no others.
    EXPECT_EQ(log.Entries().size(), 1u);
    mc.On("ev", &r, &Receiver::OnData);
    // Drops the name for both kinds, so each of the two emits that follow warns.
    mc.Remove("ev");
    mc.Emit("ev");
    mc.Emit("ev", EventData{});
    EXPECT_EQ(log.Count("[emit]没有这个定义的事件:ev"), 2);
    mc.On("a", &r, &Receiver::OnPing);
    mc.Init();
    EXPECT_TRUE(mc.mDicEvents0.empty() && mc.mDicEvents1.empty());
}

TEST_F(Messages, HandlersGetACopyAndMayClearTheCenter) {
    std::vector<int> seen;
    mc.On("e", GlobalDelegate<EventData>::Keyed(&seen, "1", [&](const EventData& d) {
              seen.push_back(d.CorventToInt(0));
              // Clears the center while the emit is still running, with the second handler not yet
              // called.
              MessageCenter::I().ClearAll();
          }));
    mc.On("e", GlobalDelegate<EventData>::Keyed(&seen, "2", [&](const EventData& d) { seen.push_back(d.CorventToInt(0) + 1); }));
    EventData d;
    d.SetData(5);
    mc.Emit("e", d);
    // The second handler still ran and read 5 + 1 = 6, so neither the handler list nor the data
    // was lost to the clear.
    EXPECT_EQ(seen, (std::vector<int>{5, 6}));
    EXPECT_TRUE(mc.mDicEvents1.empty());
}

TEST(EventData, SlotsAndConversions) {
    EventData d;
    // The arguments fill slots 0 to 4 in order, each keeping its own type.
    d.SetData(std::string("12"), 3.5, true, 7, std::string(" TRUE "));
    EXPECT_EQ(std::any_cast<std::string>(d.GetObject(7)), "12");  // any other id reads slot 0
    EXPECT_EQ(std::any_cast<std::string>(d.GetObject(-1)), "12");
    EXPECT_EQ(std::any_cast<int>(d.GetObject(3)), 7);

    // Text that holds a number is parsed.
    EXPECT_EQ(d.CorventToInt(0), 12);
    EXPECT_EQ(d.CorventToInt(1), 4);  // 3.5 rounds to even
    EXPECT_EQ(d.CorventToInt(2), 1);
    EXPECT_FLOAT_EQ(d.CorventToFloat(0), 12.f);
    EXPECT_FLOAT_EQ(d.CorventToFloat(1), 3.5f);
    EXPECT_EQ(d.CorventToString(1), "3.5");
    EXPECT_EQ(d.CorventToString(2), "true");
    EXPECT_EQ(d.CorventToString(3), "7");
    // The text is matched without regard to case or the spaces around it.
    EXPECT_TRUE(d.CorventToBool(4));
    // A number other than zero reads as true.
    EXPECT_TRUE(d.CorventToBool(3));

    EventData empty;
    // An unset slot converts to the empty or zero value of the requested type.
    EXPECT_EQ(empty.CorventToString(0), "");
    EXPECT_EQ(empty.CorventToInt(0), 0);
    EXPECT_FALSE(empty.CorventToBool(0));

    EventData bad;
    // One value per kind of failure: text that is neither number nor bool, a number too large, and
    // a type with no text form.
    bad.SetData(std::string("abc"), 1e12, std::vector<int>{});
    LogCapture log;
    EXPECT_EQ(bad.CorventToInt(0), 0);
    EXPECT_EQ(bad.CorventToInt(1), 0);  // out of the 32-bit range
    EXPECT_EQ(bad.CorventToString(2), "");
    EXPECT_FALSE(bad.CorventToBool(0));
    // Each of the four failed conversions logs once and returns a default, so a caller cannot tell
    // failure from a real zero by the result alone.
    EXPECT_EQ(log.Entries().size(), 4u);
}

}  // namespace
