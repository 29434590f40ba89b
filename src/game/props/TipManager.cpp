/*
 * Shows a text message by taking a tip from the pool, hanging it under the HUD root and handing it
 * the text. Connect installs this as DataManager's message hook, so data code can raise tips
 * without knowing the UI.
 */
#include "game/props/TipManager.h"

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/props/MsgTip.h"
#include "services/pool/E_EasyPollType.h"
#include "services/pool/EasyPoolMgr.h"

using namespace engine;

MsgTip* TipManager::ShowMsg(const std::string& msg) {
    Transform* root = trsRoot.Get();
    if (!root) {
        Log::Warning("TipManager: no tip root to show \"" + msg + "\" under");
        return nullptr;
    }
    GameObject* go = EasyPoolMgr::TryTake(E_EasyPollType::UIMsgTip);
    MsgTip* tip = go ? go->GetComponent<MsgTip>() : nullptr;
    if (!tip) {
        Log::Warning("TipManager: no UIMsgTip to show \"" + msg + "\"");
        EasyPoolMgr::Return(E_EasyPollType::UIMsgTip, go);
        return nullptr;
    }
    go->transform()->SetParent(root, false);
    tip->mPoolName = E_EasyPollType::UIMsgTip;
    tip->Msg(msg);
    return tip;
}

void TipManager::Connect() {
    // Clears the hook on a process reset, so that no later message goes through a stale one.
    engine::OnProcessReset([] { DataManager::showTip = nullptr; });
    DataManager::showTip = [](const std::string& msg) { TipManager::I().ShowMsg(msg); };
}
