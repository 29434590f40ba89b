#pragma once
// Floating text tips: each message takes a tip from the scene's "UIMsgTip" pool and shows it
// under trsRoot (the HUD's top effect layer). Connect() makes it the way saved-data messages
// (an empty prop) reach the player.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "services/Singleton.h"

class MsgTip;

class TipManager : public VellUtils::Singleton<TipManager> {
public:
    engine::Ref<engine::Transform> trsRoot;

    // The tip shown, or nullptr (logged) without a root or a tip to show.
    MsgTip* ShowMsg(const std::string& msg);

    // Routes DataManager's tips here (App.Init calls it).
    static void Connect();

private:
    friend class VellUtils::Singleton<TipManager>;
    TipManager() = default;
};
