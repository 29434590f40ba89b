/*
 * Fills a catalogue cell and remembers its entry code, which a tap sends up the hierarchy for a
 * parent to act on. The cell knows nothing of what opens in response.
 */
#include "companion/CellHome.h"

#include "companion/BaseHomePanel.h"
#include "companion/EpGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace Empty {

void CellHome::Init(const std::string& name, int code) {
    if (nameText) nameText->SetText(name);
    curImdex = code;
    if (bottom) bottom->SetColor(EpGameManager::ChangeColor());
    const EpGameManager* manager = EpGameManager::Instance.Get();
    if (!bg || !manager) return;
    // Code 203 picks index 2 of the chosen list; a code without a place there clears the picture.
    bg->sprite = IconOf(isTheme ? manager->iconTheme : manager->icon, code);
    if (!bg->sprite) engine::Log::Warning("CellHome: no icon for entry code " + std::to_string(code));
}

void CellHome::Awake() {
    engine::Ref<CellHome> self(this);
    if (auto* b = gameObject()->GetComponent<engine::Button>()) b->onClick.AddListener([self] {
        if (self) self->OnTouchCell();
    });
}

void CellHome::OnTouchCell() { SendMessageUpwards(gameObject(), "OnSelectType", std::any(curImdex)); }

}  // namespace Empty
