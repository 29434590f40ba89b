/*
 * Fills the popup's assigned texts, tint and icon for one recommendation.
 */
#include "companion/UIShowRecommendDetail.h"

#include "companion/EpGameManager.h"

namespace Empty {

void UIShowRecommendDetail::Init(const std::string& text, const std::string& titleText, const std::string& name,
                                 int code) {
    PopStart();
    if (deatial) deatial->SetText(text);
    if (title) title->SetText(titleText);
    if (tap) tap->SetColor(EpGameManager::ChangeColor());
    if (typeIcon) {
        const EpGameManager* m = EpGameManager::Instance.Get();
        // Without a manager there is no icon list, so the sprite is cleared and no earlier entry's
        // picture stays.
        typeIcon->sprite = m ? IconOf(m->iconRecommend, code) : nullptr;
    }
    if (typeName) typeName->SetText(name);
}

}  // namespace Empty
