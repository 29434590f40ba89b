/*
 * Builds one endless sequence of text tweens from the label's text as it stands at Start; one
 * round takes 4 x (0.01 + 0.25) = 1.04 s.
 */
#include "ui/screens/UILoadingDot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Text.h"

using namespace engine;

void UILoadingDot::Start() {
    Text* text = gameObject()->GetComponent<Text>();
    if (!text) {
        Log::Warning("UILoadingDot on " + gameObject()->name() + " without a text");
        return;
    }
    const std::string base = text->text();
    Sequence seq = Tweens::Sequence();
    for (const std::string& step : {base + ".", base + "..", base + "...", base}) {
        seq.Append(DOText(text, step, kStepSeconds));
        seq.AppendInterval(kPauseSeconds);
    }
    seq.SetLoops(-1).SetId(gameObject());
}

// The loop has no end of its own, so it is stopped by the id given in Start.
void UILoadingDot::OnDestroy() { Tweens::Kill(TweenId(gameObject())); }
