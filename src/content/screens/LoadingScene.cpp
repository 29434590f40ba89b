/*
 * Builds the loading scene in code and registers it together with the game's content.
 * BuildLoadingScene makes the camera and backdrop, then a screen with the title, the sign-in
 * button, the progress bar and the consent popup. The buttons hold no logic of their own: they
 * pass their clicks to the UILoading component, which also gets references to the parts it works
 * with. The screen stays inactive until those references are set, so the order of the steps
 * matters. Art that is not built is replaced by plain colours.
 */
#include "content/screens/LoadingScene.h"

#include <memory>
#include <string>

#include "content/level/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/level/CameraAutoFit.h"
#include "game/level/CanvasAutoFit.h"
#include "game/level/SpriteAutoFIt.h"
#include "platform/TapSDKCtrl.h"
#include "platform/YSDKLoom.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/screens/LoadingKeyboard.h"
#include "ui/screens/UILoading.h"
#include "ui/screens/UILoadingDot.h"
#include "ui/widgets/LangText.h"

using namespace engine;

namespace content {
namespace {

const Color kInk = Color::FromBytes(72, 44, 30);
const Color kOutline = Color(0.45f, 0.16f, 0.06f, 0.9f);

// Resolve is asked first, so a missing atlas gives nullptr and the caller can fall back on a
// colour. A name missing from an atlas that exists still goes to Sprite::Load.
std::shared_ptr<Sprite> AtlasSprite(const char* atlas, const char* name) {
    if (!Resources::Resolve(std::string("atlas/") + atlas + ".atlas.json")) return nullptr;
    return Sprite::Load(std::string("atlas/") + atlas + "/" + name);
}

// With a sprite the tint is white, which leaves the art's colours as they are; without one the
// fallback colour fills the same rectangle. Raycasts are off, so a picture laid over a button does
// not take its taps.
Image* Picture(const std::string& name, Transform* parent, Vector2 at, Vector2 size, std::shared_ptr<Sprite> sprite,
               bool sliced, Color fallback) {
    Image* img = UIFactory::CreateImage(name, parent, at, size, sprite ? Color::White() : fallback, sprite);
    if (sprite && sliced) img->type = Image::Type::Sliced;
    img->raycastTarget = false;
    return img;
}

// key names the text in the string tables.
Text* Words(const std::string& name, Transform* parent, const std::string& key, Vector2 at, Vector2 size, int fontSize,
            Color color, bool outline) {
    Text* t = UIFactory::CreateText(name, parent, "", at, size, fontSize, color);
    LangText::Show(t, key);
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    if (outline) {
        t->fontStyle = FontStyle::Bold;
        auto* o = t->gameObject()->AddComponent<Outline>();
        o->SetEffectColor(kOutline);
        o->effectDistance = {3, -3};
    }
    return t;
}

Button* SkinnedButton(const std::string& name, Transform* parent, const std::string& labelKey, Vector2 at, Vector2 size,
                      const char* sprite, int fontSize, Color fallback) {
    // CreateButton supplies the face image and a child named "Text". The label is looked up by
    // that name; if it is not found, the button keeps its skin but its label is neither styled nor
    // translated.
    Button* b = UIFactory::CreateButton(name, parent, "", at, size);
    auto* img = b->gameObject()->GetComponent<Image>();
    if (auto s = AtlasSprite("UI", sprite)) {
        img->sprite = s;
        img->type = Image::Type::Sliced;
    } else {
        img->SetColor(fallback);
    }
    if (Transform* lt = b->transform()->Find("Text")) {
        auto* t = lt->gameObject()->GetComponent<Text>();
        t->fontSize = fontSize;
        t->fontStyle = FontStyle::Bold;
        t->SetColor(Color::White());
        t->alignment = TextAnchor::MiddleCenter;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->raycastTarget = false;
        auto* o = t->gameObject()->AddComponent<Outline>();
        o->SetEffectColor(Color(0.16f, 0.1f, 0.24f, 0.9f));
        o->effectDistance = {3, -3};
        LangText::Show(t, labelKey);
    }
    return b;
}

// A text button without a face: the underlined document names in the consent text.
Button* LinkButton(const std::string& name, Transform* parent, const std::string& labelKey, Vector2 at, Vector2 size) {
    Button* b = UIFactory::CreateButton(name, parent, "", at, size);
    // The face is made clear instead of being removed: the label and the underline both ignore
    // raycasts, so it is what remains to take the tap.
    b->gameObject()->GetComponent<Image>()->SetColor(Color(1, 1, 1, 0));
    if (Transform* lt = b->transform()->Find("Text")) {
        auto* t = lt->gameObject()->GetComponent<Text>();
        t->fontSize = 44;
        t->fontStyle = FontStyle::Bold;
        t->SetColor(Color::FromBytes(40, 120, 210));
        t->alignment = TextAnchor::MiddleCenter;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        t->raycastTarget = false;
        LangText::Show(t, labelKey);
    }
    Picture("underline", b->transform(), {0, -size.y / 2 + 12}, {size.x - 40, 4}, nullptr, false,
            Color::FromBytes(40, 120, 210));
    return b;
}

// The consent popup: it opens itself when the scene is made and stays until "agree".
GameObject* BuildConsent(Transform* parent, UILoading* ui) {
    // Runs while the screen is still inactive, so the auto-start flag at the end is set before the
    // popup wakes, and the opening motion waits for the screen to be switched on.
    RectTransform* root = UIFactory::CreateRect("loaderPopTips", parent);
    root->Stretch();
    Image* dark = UIFactory::CreateImage("dark", root, {0, 0}, {1080, 1920}, Color(0.2f, 0.08f, 0.02f, 0.55f));
    // Stretch replaces the fixed 1080 by 1920, so the dark layer also covers screens of other
    // shapes.
    dynamic_cast<RectTransform*>(dark->transform())->Stretch();
    dark->raycastTarget = true;  // the sign-in button under it waits for the popup to go
    const Vector2 panel{920, 1140};
    RectTransform* content = UIFactory::CreateRect("content", root, {0, -10}, panel);
    Picture("panel", content, {0, 0}, panel, AtlasSprite("UI", "panel_light"), true, Color::FromBytes(255, 244, 222));
    // The panel is 1140 high, so its top edge is at 570 and the ribbon's centre at 560: the ribbon
    // straddles the edge, from 490 to 630.
    Picture("ribbon", content, {0, panel.y / 2 - 10}, {760, 140}, AtlasSprite("UI", "panel_ribbon"), true,
            Color::FromBytes(232, 96, 78));
    Words("title", content, "consent_title", {0, panel.y / 2 - 4}, {700, 100}, 54, Color::White(), true);
    Picture("inset", content, {0, 90}, {800, 560}, AtlasSprite("UI", "panel_inset"), true, Color::FromBytes(236, 220, 196));
    Text* body = UIFactory::CreateText("txtDesc", content, "", {0, 110}, {720, 480}, 40, kInk);
    LangText::Show(body, "consent_text");
    body->alignment = TextAnchor::MiddleLeft;
    body->horizontalOverflow = HorizontalWrapMode::Wrap;
    body->verticalOverflow = VerticalWrapMode::Overflow;
    body->lineSpacing = 1.2f;
    body->raycastTarget = false;

    // The handlers keep a Ref and ask it at each click, so a click after the UILoading is gone
    // does nothing; a raw pointer would dangle.
    Ref<UILoading> loading(ui);
    auto bind = [loading](Button* b, const char* type) {
        // Each handler owns a copy of its kind string, which has to be one that
        // UILoading::OnButtonDown knows.
        b->onClick.AddListener([loading, kind = std::string(type)] {
            if (UILoading* u = loading.Get()) u->OnButtonDown(kind);
        });
    };
    bind(LinkButton("btnAgreement", content, "consent_agreement", {-190, -230}, {340, 90}), "agreement");
    bind(LinkButton("btnPrivacy", content, "consent_privacy", {190, -230}, {340, 90}), "privacy");
    bind(SkinnedButton("btnCancel", content, "consent_cancel", {-210, -410}, {340, 140}, "button_grey", 52,
                       Color::FromBytes(150, 150, 150)),
         "cancel");
    bind(SkinnedButton("btnAgree", content, "consent_agree", {210, -410}, {340, 140}, "button_green", 56,
                       Color::FromBytes(90, 190, 90)),
         "agree");

    // The consent opens by itself at every start.
    UIPopAnimate::AddWindowMotion(*root->gameObject(), dark, content, 0.4f, 0.3f)->isAutoStartAnimate = true;
    return root->gameObject();
}

}  // namespace

// Has to run before kLoadingScene is loaded. It only registers the loading scene's builder; the
// objects are made when the scene is.
void RegisterLoadingContent() {
    RegisterGameContent();
    SceneManager::RegisterScene(kLoadingScene, BuildLoadingScene);
}

void StartPlayTimeLimits() {
    // BuildLoadingScene hands this function to UILoading as onGameSceneActive and does not call
    // it, so building the loading scene does not start the limits. The callback only logs the age.
    TapSDKCtrl::I().Init([] { Log::Info("TapSDKCtrl: play admitted, age limit " + std::to_string(TapSDKCtrl::I().GetAge())); });
}

void BuildLoadingScene(Scene&) {
    // The login answers are carried to the main thread by this object; it stays for the whole run.
    GameObject::Create(YSDKLoom::kObjectName)->AddComponent<YSDKLoom>();

    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    // Half the view's height: 19.2 world units for the 1920 pixel design, or 100 pixels per unit
    // before any fitting.
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = Color::FromBytes(233, 120, 74);
    camGo->AddComponent<CameraAutoFit>();
    // The backdrop is a world sprite, like the themes' backgrounds, fitted to the screen's shape.
    auto* bg = GameObject::Create("background");
    bg->AddComponent<SpriteRenderer>(AtlasSprite("LoadingBg", "bg_loading"));
    bg->AddComponent<SpriteAutoFIt>();

    Canvas* canvas = UIFactory::CreateCanvas("UILoading", camera, 10);
    canvas->gameObject()->AddComponent<CanvasAutoFit>();
    RectTransform* screen = UIFactory::CreateRect("screen", canvas->transform(), {0, 0}, {1080, 1920});
    screen->Stretch();
    // Built inactive so that UILoading wakes with every field set.
    screen->gameObject()->SetActive(false);
    auto* ui = screen->gameObject()->AddComponent<UILoading>();
    screen->gameObject()->AddComponent<LoadingKeyboard>();

    // The fallback is fully transparent, so without the title art the place stays empty instead of
    // showing a white block.
    Image* title = Picture("imgTitle", screen, {0, 430}, {860, 600}, AtlasSprite("Loading", "title"), false,
                           Color(1, 1, 1, 0));
    Picture("nameRibbon", screen, {0, 70}, {820, 170}, AtlasSprite("UI", "panel_ribbon"), true,
            Color::FromBytes(232, 96, 78));
    Words("txtName", screen, "game_name", {0, 82}, {600, 120}, 92, Color::White(), true);
    Words("txtSubtitle", screen, "game_subtitle", {0, -60}, {600, 80}, 56, Color::FromBytes(150, 60, 20), false)->fontStyle =
        FontStyle::Bold;

    // This group covers y -630 to -330 and "Loading" below covers -620 to -380, so shown together
    // they would overlap; UILoading gets a reference to both.
    RectTransform* singin = UIFactory::CreateRect("Singin", screen, {0, -480}, {800, 300});
    Button* btn = SkinnedButton("btnSingin", singin, "signin", {0, 0}, {560, 170}, "button_green", 64,
                                Color::FromBytes(90, 190, 90));
    Ref<UILoading> loading(ui);
    btn->onClick.AddListener([loading] {
        if (UILoading* u = loading.Get()) u->OnSinginBtn();
    });
    Words("txtSinginHint", singin, "signin_hint", {0, -130}, {600, 60}, 36, kInk, false);

    RectTransform* group = UIFactory::CreateRect("Loading", screen, {0, -500}, {800, 240});
    Words("txtLoading", group, "loading", {0, 70}, {500, 80}, 48, Color::White(), true)
        ->gameObject()
        ->AddComponent<UILoadingDot>();
    Picture("barFrame", group, {0, -30}, {760, 64}, AtlasSprite("UI", "bar_frame"), true, Color(0.3f, 0.12f, 0.05f, 1));
    // 744 by 44 inside the 760 by 64 frame leaves a rim of 8 pixels at the sides and 10 above and
    // below.
    Image* bar = UIFactory::CreateImage("imgBar", group, {0, -30}, {744, 44}, Color::White(), AtlasSprite("UI", "bar_fill"));
    if (!bar->sprite) bar->SetColor(Color::FromBytes(255, 170, 60));
    // Filled shows a share of the width, so a fill amount of 0.5 is 372 pixels; it starts at 0, an
    // empty bar.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->SetFillAmount(0);
    bar->raycastTarget = false;

    Text* advice = Words("txtAdvice", screen,
                         "advice",
                         {0, -850}, {1000, 120}, 30, Color::FromBytes(255, 244, 230), false);
    advice->lineSpacing = 1.2f;

    ui->imgBar = bar;
    ui->imgTitle = title;
    ui->Singin = singin->gameObject();
    ui->Loading = group->gameObject();
    // Built last, so the popup is the screen's last child and lies over everything else on it,
    // including the sign-in button.
    ui->loaderPopTips = BuildConsent(screen, ui);
    ui->onGameSceneActive = StartPlayTimeLimits;
    screen->gameObject()->SetActive(true);
}

}  // namespace content
