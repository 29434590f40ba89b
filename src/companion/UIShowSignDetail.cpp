/*
 * Calls PopStart, then fills whichever of the two texts and the tinted image are assigned.
 */
#include "companion/UIShowSignDetail.h"

#include "companion/EpGameManager.h"

namespace Empty {

void UIShowSignDetail::Init(const std::string& text, const std::string& titleText) {
    PopStart();
    if (deatial) deatial->SetText(text);
    if (title) title->SetText(titleText);
    if (tap) tap->SetColor(EpGameManager::ChangeColor());
}

}  // namespace Empty
