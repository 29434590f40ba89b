/*
 * Shows the progress record as a row of level buttons and turns a press into a scene load. Open
 * clears the start guard and calls Refresh, which repaints each slot from ProgressManager. A press
 * arrives in OnBtnClick, which reads the level out of the button's name and calls StartLevel; that
 * stores the records, sets the level in GameData and loads the game scene. Positions count from 0
 * in the code, while names and labels count from 1.
 */
#include "ui/screens/UILevelList.h"

#include <string>

#include "data/DataManager.h"
#include "data/Lang.h"
#include "data/ProgressManager.h"
#include "data/TimeRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameCtrl.h"
#include "game/level/GameData.h"
#include "game/props/TipManager.h"
#include "services/audio/AudioManager.h"
#include "services/audio/E_AudioType.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/screens/UILoading.h"
#include "ui/widgets/UIFrameIndex.h"

using namespace engine;

namespace {
const Color kLockedTint(0.62f, 0.64f, 0.72f, 1);
}  // namespace

void UILevelList::Awake() { UIManager::AddBtnListener(transform()); }

void UILevelList::Open() {
    starting_ = false;
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationIn();
    Refresh();
}

void UILevelList::Close() {
    // Without a popup animation nothing else would hide the list, so it is switched off at once.
    if (auto* pop = gameObject()->GetComponent<UIPopAnimate>()) pop->OnPlayAnimationOut();
    else gameObject()->SetActive(false);
}

void UILevelList::Refresh() {
    GameObject* root = trsLevelRoot.Get();
    if (!root) return;
    const ProgressManager& progress = ProgressManager::I();
    // The scene decides how many slots there are; each part of a slot is optional and skipped when
    // absent.
    const int count = root->transform()->childCount();
    for (int k = 0; k < count; ++k) {
        Transform* slot = root->transform()->GetChild(k);
        const bool open = progress.IsReachable(k);
        if (Transform* t = slot->Find("txtNum")) {
            if (auto* text = t->gameObject()->GetComponent<Text>()) text->SetText(std::to_string(k + 1));
        }
        if (Transform* lock = slot->Find("lock")) lock->gameObject()->SetActive(!open);
        // A locked level's face is dimmed.
        if (auto* face = slot->gameObject()->GetComponent<Image>()) face->SetColor(open ? Color::White() : kLockedTint);
        if (Transform* stars = slot->Find("stars")) {
            stars->gameObject()->SetActive(open);
            const int best = progress.BestStars(k);
            for (int i = 0; i < stars->childCount(); ++i) {
                // Stars fill from the left: a best of 2 lights children 0 and 1 and leaves child 2
                // unlit.
                if (auto* frame = stars->GetChild(i)->gameObject()->GetComponent<UIFrameIndex>()) frame->SetIndex(i < best ? 1 : 0);
            }
        }
    }
}

bool UILevelList::StartLevel(std::int32_t lv) {
    // A second press before the scene changes would reset the game data and load again; Open lifts
    // this guard.
    if (starting_) return false;
    // For position 4, shown as level 5, the message names level 4.
    if (!ProgressManager::I().IsReachable(lv)) {
        // Level lv opens with a pass of the level before it.
        TipManager::I().ShowMsg(Lang::I().Tr("levels_locked", {std::to_string(lv)}));
        return false;
    }
    // Set only after the lock check, so pressing a locked level does not block the next press.
    starting_ = true;
    // The scene made again reloads the records: what changed must be stored first.
    DataManager::I().CheckSave();
    ProgressManager::I().CheckSave();
    TimeRecord::I().CheckSave();
    // Whatever the board was doing (a prop's effect, the physics switched off) ends with it.
    GameCtrl::I().Reset();
    // GameData carries the choice over to the newly loaded scene, so it has to be written before
    // the load.
    GameData::I().lv = lv;
    GameData::I().Reset();
    Log::Info("UILevelList: level " + std::to_string(lv + 1) + " chosen");
    SceneManager::LoadScene(UILoading::kGameScene);
    return true;
}

void UILevelList::OnBtnClick(GameObject* trsTarget) {
    if (!trsTarget) return;
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(E_AudioType::Click, 1.f, false);
    const std::string& name = trsTarget->name();
    if (name == "btnClose") {
        Close();
        return;
    }
    const std::string prefix = kLevelButtonPrefix;
    // Only names that begin with the prefix go on; other buttons end here, after the click sound.
    if (name.rfind(prefix, 0) != 0) return;
    const std::string digits = name.substr(prefix.size());
    // The digit check keeps std::stoi from throwing on text, and three digits at most keep it in
    // range. "btnLevel12" gives "12" and so position 11; "btnLevel" and "btnLevel1a" are ignored.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos) return;
    StartLevel(std::stoi(digits) - 1);
}
