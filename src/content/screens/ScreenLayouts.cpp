/*
 * Builds the in-game HUD and the popup windows as object trees in code, on a 1080 x 1920 layout
 * measured from the centre. Small helpers make sprites, labels and buttons that fall back to flat
 * colours when the UI atlas is not found; window builders compose them and hand the resulting
 * pointers to the window's component. BuildScreens drives it all: it registers the builders as
 * prefabs, loads them into the UIManager as templates, then lays out the HUD, wires UIGame and
 * GameKeyboard, and pins the HUD parts to the canvas edges. Registration has to precede loading,
 * and pinning has to follow placement, because it converts centre-based positions.
 */
#include "content/screens/ScreenLayouts.h"
#include "content/props/PropPrefabs.h"

#include <array>
#include <memory>
#include <string>

#include "behaviours/BhvColorAllInOne.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/level/GameData.h"
#include "game/props/BhvParticle.h"
#include "game/props/BombItem.h"
#include "game/props/PropItem.h"
#include "platform/UITapTapHealthTip.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopAnimate.h"
#include "ui/screens/GameKeyboard.h"
#include "ui/screens/GamePause.h"
#include "ui/screens/UIBhvAmn.h"
#include "ui/screens/UIGame.h"
#include "ui/screens/UILevelList.h"
#include "ui/screens/UIPassLvPopUp.h"
#include "ui/screens/UIPropHint.h"
#include "ui/screens/UIPausePopUp.h"
#include "ui/screens/UITaskItem.h"
#include "ui/screens/UITaskTipPopUp.h"
#include "ui/screens/UIUserSetting.h"
#include "ui/screens/UISettingButton.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/UIFrameIndex.h"

using namespace engine;

namespace content {
namespace {

// Dark brown for text that sits straight on the light panels, where callers also switch the
// outline off; white or coloured text relies on kOutline to stand out.
const Color kInk = Color::FromBytes(72, 44, 30);
const Color kOutline = Color(0.16f, 0.1f, 0.24f, 0.9f);
const Color kGold = Color::FromBytes(255, 214, 92);

// Returns null when the UI atlas cannot be resolved, which is what Img, SkinButton and
// VolumeSlider test before choosing sprite or flat colour. The test covers the atlas as a whole,
// not whether it holds a sprite called name.
std::shared_ptr<Sprite> UISprite(const char* name) {
    if (!Resources::Resolve("atlas/UI.atlas.json")) return nullptr;
    return Sprite::Load(std::string("atlas/UI/") + name);
}

// Makes a decorative picture. fallback tints it only when there is no sprite; a found sprite gets
// white, so its own colours show unchanged.
Image* Img(const std::string& name, Transform* parent, Vector2 at, Vector2 size, const char* sprite,
           bool sliced = false, Color fallback = Color::White()) {
    auto s = UISprite(sprite);
    Image* img = UIFactory::CreateImage(name, parent, at, size, s ? Color::White() : fallback, s);
    // Slicing needs a sprite to cut, so a flat-coloured fallback keeps the default type even if
    // the caller asked for sliced.
    if (s && sliced) img->type = Image::Type::Sliced;
    // Pictures often lie over a button, as icons, badges and stars do; taps must pass through them
    // to the button below.
    img->raycastTarget = false;
    return img;
}

// Makes centred bold text from a literal string. For text that comes from the string tables use
// Words, which builds on this.
Text* Label(const std::string& name, Transform* parent, const std::string& s, Vector2 at, Vector2 size, int fontSize,
            Color color = Color::White(), bool outline = true) {
    Text* t = UIFactory::CreateText(name, parent, s, at, size, fontSize, color);
    t->alignment = TextAnchor::MiddleCenter;
    t->fontStyle = FontStyle::Bold;
    // The box serves to position the text, not to clip it: a long line runs past the sides.
    // Callers with long sentences set Wrap on the returned Text.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
    if (outline) {
        auto* o = t->gameObject()->AddComponent<Outline>();
        o->SetEffectColor(kOutline);
        o->effectDistance = {3, -3};
    }
    return t;
}

// labelKey names the button's text in the string tables; empty for a button without one.
Button* SkinButton(const std::string& name, Transform* parent, const std::string& labelKey, Vector2 at, Vector2 size,
                   const char* sprite, int fontSize = 52) {
    // The factory gets an empty label because the text is filled through LangText below. Unlike
    // Img, this leaves the button image's raycastTarget as the factory set it, since that image is
    // what receives the tap.
    Button* b = UIFactory::CreateButton(name, parent, "", at, size);
    auto* img = b->gameObject()->GetComponent<Image>();
    if (auto s = UISprite(sprite)) {
        img->sprite = s;
        img->type = Image::Type::Sliced;
    } else {
        img->SetColor(Color::FromBytes(90, 190, 90));
    }
    // The label is the factory's child named "Text". BuildHealthTip and BuildPause look it up by
    // the same name after this function returns, so that name is relied on in several places.
    if (Transform* lt = b->transform()->Find("Text")) {
        auto* t = lt->gameObject()->GetComponent<Text>();
        t->fontSize = fontSize;
        t->fontStyle = FontStyle::Bold;
        t->SetColor(Color::White());
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
        auto* o = t->gameObject()->AddComponent<Outline>();
        o->SetEffectColor(kOutline);
        o->effectDistance = {3, -3};
        // The child is hidden rather than removed, so a button without a label still has its
        // "Text" object.
        if (labelKey.empty()) lt->gameObject()->SetActive(false);
        else LangText::Show(t, labelKey);
    }
    return b;
}

// A label whose text is the string table's entry for key.
Text* Words(const std::string& name, Transform* parent, const std::string& key, Vector2 at, Vector2 size, int fontSize,
            Color color = Color::White(), bool outline = true) {
    // Created empty, then filled by LangText from the key; passing the key to Label instead would
    // show the key itself.
    Text* t = Label(name, parent, "", at, size, fontSize, color, outline);
    LangText::Show(t, key);
    return t;
}

// A one-shot sparkle burst, played by a BhvParticle.
GameObject* Sparkle(const std::string& name, Transform* parent, Vector2 at, float radius, Color color, int count) {
    // radius sets the scale of the whole burst, not just its starting circle: speed and emission
    // area are both derived from it.
    RectTransform* rt = UIFactory::CreateRect(name, parent, at, {10, 10});
    auto* ps = rt->gameObject()->AddComponent<ParticleSystem>();
    if (Resources::Resolve("atlas/Board.atlas.json")) ps->sprite = Sprite::Load("atlas/Board/particle_sparkle");
    ps->sortingOrder = 500;
    ps->main.loop = false;
    ps->main.duration = 0.2f;
    // The burst waits to be triggered. BuildPassLv reverses this for its fireworks after creation.
    ps->main.playOnAwake = false;
    ps->main.startLifetime = MinMaxCurve::TwoConstants(0.4f, 0.7f);
    // Speed grows with radius: the pass stars use 1.2 and get 1.8 to 3.6, the fireworks use 2 and
    // get 3 to 6.
    ps->main.startSpeed = MinMaxCurve::TwoConstants(radius * 1.5f, radius * 3.f);
    ps->main.startSize = MinMaxCurve::TwoConstants(0.15f, 0.35f);
    ps->main.startColor = MinMaxGradient::TwoColors(Color::White(), color);
    // With no steady rate, the single burst below is the only source of particles, so count is the
    // size of the effect.
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts.push_back({0, static_cast<float>(count), 1, 0.01f, 1.f});
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = radius * 0.2f;
    ps->limitVelocityOverLifetime.enabled = true;
    ps->limitVelocityOverLifetime.drag = 2.5f;
    auto* bhv = rt->gameObject()->AddComponent<BhvParticle>();
    bhv->particleType = E_ParticleType::Visible;
    return rt->gameObject();
}

// A looping glow shown while a prop's effect runs (world space, over or under the board).
GameObject* PropGlow(const std::string& name, Vector3 at, float radius, Color color, int order) {
    // Created without a parent and placed by world position, so it does not belong to the canvas
    // tree and is not switched on or off with the windows. order decides whether it draws behind
    // or in front of the board.
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    if (Resources::Resolve("atlas/Board.atlas.json")) ps->sprite = Sprite::Load("atlas/Board/particle_sparkle");
    ps->sortingOrder = order;
    ps->main.loop = true;
    ps->main.duration = 1.f;
    ps->main.playOnAwake = true;
    ps->main.startLifetime = MinMaxCurve::TwoConstants(0.6f, 1.0f);
    ps->main.startSpeed = MinMaxCurve::TwoConstants(0.3f, 1.2f);
    ps->main.startSize = MinMaxCurve::TwoConstants(0.2f, 0.5f);
    ps->main.startColor = MinMaxGradient::TwoColors(Color::White(), color);
    ps->emission.rateOverTime = 40.f;
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = radius;
    // Handed back inactive; because it loops and plays on awake, showing and hiding the object is
    // enough to run and stop the glow.
    go->SetActive(false);
    return go;
}

// The popup frame every window shares: a full-screen dimming backdrop that swallows taps, and
// the panel that the popup animation moves.
// title is a string table key.
RectTransform* PopupFrame(GameObject& root, Vector2 panelSize, const std::string& title, UIPopAnimate::ANIMATE_STATE in) {
    // Builds the shared frame under root and returns the content panel, to which the caller adds
    // its widgets in coordinates measured from the panel's centre. The caller adds its own window
    // component to root, not to the panel.
    auto* rect = root.UseTransform<RectTransform>();
    rect->Stretch();
    Image* dark = UIFactory::CreateImage("dark", rect, {0, 0}, {1080, 1920}, Color(0.05f, 0.03f, 0.1f, 0.6f));
    // The 1080 x 1920 size is only a starting value; stretching makes the backdrop cover canvases
    // of other proportions too.
    dynamic_cast<RectTransform*>(dark->transform())->Stretch();
    // Turned on explicitly, since this is what stops taps from reaching the HUD behind the window.
    dark->raycastTarget = true;
    RectTransform* content = UIFactory::CreateRect("content", rect, {0, 0}, panelSize);
    Img("panel", content, {0, 0}, panelSize, "panel_light", true, Color::FromBytes(255, 244, 222));
    // An empty title leaves out both the ribbon and the text. The ribbon takes 80% of the panel
    // width but at least 560: an 860 wide panel gets 688, and the minimum applies to panels
    // narrower than 700. Its centre lies 10 below the panel's top edge, so it sticks out above.
    if (!title.empty()) {
        Img("ribbon", content, {0, panelSize.y / 2 - 10}, {std::max(560.f, panelSize.x * 0.8f), 140}, "panel_ribbon", true,
            Color::FromBytes(232, 96, 78));
        Words("title", content, title, {0, panelSize.y / 2 - 4}, {600, 100}, 58);
    }
    // Backdrop and panel are passed separately so that they can be animated differently; a widget
    // placed on root instead of content would not move with the panel.
    UIPopAnimate::AddWindowMotion(root, dark, content, 0.4f, 0.3f)->animatePopIn = in;
    return content;
}

// Makes an image without a picture of its own; the UIAtlasFrame gets the fruit atlas and the name
// pattern from which a frame is picked by whoever holds the returned pointer.
UIAtlasFrame* FruitIcon(const std::string& name, Transform* parent, Vector2 at, float size) {
    Image* img = UIFactory::CreateImage(name, parent, at, {size, size});
    img->raycastTarget = false;
    auto* frame = img->gameObject()->AddComponent<UIAtlasFrame>();
    frame->atlas = SpriteAtlas::Load("atlas/Fruits");
    frame->atlasNameTemplate = "fruit_*";
    frame->lockedSize = true;
    return frame;
}

// Fills the task popup with three fixed slots, each carrying a UITaskItem that knows its icon and
// count text. The "x0" counts are placeholders.
void BuildTaskTip(GameObject& root) {
    RectTransform* content = PopupFrame(root, {860, 620}, "task_title", UIPopAnimate::ANIMATE_STATE::SCALE);
    Text* hint = Words("hint", content, "task_hint", {0, 165}, {820, 120}, 36, kInk, false);
    // Overrides the single-line setting made by Label, so a long translation breaks inside the 820
    // wide box and may grow downwards.
    hint->horizontalOverflow = HorizontalWrapMode::Wrap;
    hint->verticalOverflow = VerticalWrapMode::Overflow;
    Img("inset", content, {0, -60}, {760, 320}, "panel_inset", true, Color::FromBytes(236, 220, 196));
    // Same centre and size as the inset picture, so slot positions are relative to the inset's
    // middle. Created after it, so that the slots come later in sibling order.
    RectTransform* tasks = UIFactory::CreateRect("trsTaskRoot", content, {0, -60}, {760, 320});
    for (int k = 0; k < 3; ++k) {
        // Centres fall at x = -240, 0 and 240; with 220 wide slots that leaves gaps of 20 and
        // keeps the outer edges at 350, inside the inset's half width of 380.
        RectTransform* slot = UIFactory::CreateRect("task" + std::to_string(k), tasks, {-240.f + 240.f * k, 0}, {220, 300});
        UIAtlasFrame* icon = FruitIcon("icon", slot, {0, 40}, 170);
        Text* num = Label("txtFruitNum", slot, "x0", {0, -100}, {220, 80}, 56);
        auto* item = slot->gameObject()->AddComponent<UITaskItem>();
        item->uIAtlasFrame = icon;
        item->txtFruitNum = num;
    }
    auto* tip = root.AddComponent<UITaskTipPopUp>();
    tip->trsTaskRoot = tasks->gameObject();
    tip->txtHint = hint;
}

// Builds the level-passed popup. The component is added early but its fields are filled at the
// very end, once the objects they point to exist.
void BuildPassLv(GameObject& root) {
    RectTransform* content = PopupFrame(root, {900, 1120}, "pass_title", UIPopAnimate::ANIMATE_STATE::SCALE);
    auto* pop = root.AddComponent<UIPassLvPopUp>();
    // Star sockets, then the stars that fly into them.
    const std::array<Vector2, 3> at = {Vector2{-250, 290}, Vector2{0, 340}, Vector2{250, 290}};
    // Sockets, ripples and stars all index the same two arrays, which keeps the three layers
    // aligned. The middle star is larger and sits higher.
    const std::array<float, 3> size = {200, 240, 200};
    for (int k = 0; k < 3; ++k) Img("socket" + std::to_string(k), content, at[k], {size[k], size[k]}, "star_unlit");
    // This root and the star and firework roots are centred on content with the panel's size, so
    // positions from the at array mean the same in each of them.
    RectTransform* ripples = UIFactory::CreateRect("trsRippleRoot", content, {0, 0}, {900, 1120});
    for (int k = 0; k < 3; ++k) {
        // Ripples are laid out at 1.5 times the star, 300 for a 200 star, and the Scale item below
        // works on top of that, from 0.6 to 1.3.
        Image* ring = Img("ripple" + std::to_string(k), ripples, at[k], {size[k] * 1.5f, size[k] * 1.5f}, "star_lit", false);
        ring->SetColor(Color(1, 0.95f, 0.6f, 0.35f));
        auto* amn = ring->gameObject()->AddComponent<UIBhvAmn>();
        amn->bhvItemArr = {{E_ActionType::Scale, false, {0.6f, 0.6f, 1}, {1.3f, 1.3f, 1}, E_UIBhvAmn::Join, 0.5f, 1}};
        // Ripples start hidden, like the lit stars further down, so at first the popup shows only
        // the empty sockets.
        ring->gameObject()->SetActive(false);
    }
    RectTransform* stars = UIFactory::CreateRect("trsStarShowRoot", content, {0, 0}, {900, 1120});
    for (int k = 0; k < 3; ++k) {
        Image* star = Img("star" + std::to_string(k), stars, at[k], {size[k], size[k]}, "star_lit", false, kGold);
        auto* amn = star->gameObject()->AddComponent<UIBhvAmn>();
        // The Scale item ends at 1, which is exactly the socket's size; changing that end value
        // would leave the star not matching its socket. In the Alpha item only the third component
        // differs, from 0 to 1.
        amn->bhvItemArr = {{E_ActionType::Scale, false, {2.2f, 2.2f, 1}, {1, 1, 1}, E_UIBhvAmn::Join, 0.4f, 1},
                           {E_ActionType::Alpha, false, {0, 0, 0}, {0, 0, 1}, E_UIBhvAmn::Join, 0.3f, 2},
                           {E_ActionType::Rotate, false, {0, 0, -40}, {0, 0, 40}, E_UIBhvAmn::Join, 0.4f, 3}};
        star->gameObject()->SetActive(false);
        // The sparkle is a sibling of its star, not a child, so hiding the star does not hide it.
        // The root's children therefore alternate star0, starPs0, star1, starPs1 and so on, which
        // matters to code that walks them by index.
        Sparkle("starPs" + std::to_string(k), stars, at[k], 1.2f, kGold, 18);
    }
    Words("scoreCaption", content, "pass_score", {0, 110}, {400, 60}, 44, kInk, false);
    Text* score = Label("txtScore", content, "0", {0, 20}, {600, 120}, 96, kGold);
    Text* best = Label("txtBest", content, "", {0, -70}, {600, 60}, 40, kInk, false);
    Text* newBest = Words("goNewBest", content, "pass_new_best", {300, 40}, {260, 70}, 44, Color::FromBytes(240, 80, 70));
    // A slight tilt makes the badge look stamped on beside the score.
    newBest->transform()->SetLocalEulerAngles({0, 0, 14});
    Text* allDone = Words("goAllDone", content, "pass_all_done", {0, -250}, {820, 110}, 40, Color::FromBytes(200, 70, 40), false);
    allDone->horizontalOverflow = HorizontalWrapMode::Wrap;
    allDone->gameObject()->SetActive(false);
    // The three verdicts share one position and are all left active here, so they overlap unless
    // just one is kept visible; the popup component receives all three pointers for that.
    GameObject* three = Words("goThreeStarShow", content, "pass_three", {0, -150}, {600, 80}, 60, Color::FromBytes(255, 140, 60))->gameObject();
    GameObject* two = Words("goTwoStarShow", content, "pass_two", {0, -150}, {600, 80}, 60, Color::FromBytes(110, 200, 90))->gameObject();
    GameObject* one = Words("goOneStarShow", content, "pass_one", {0, -150}, {600, 80}, 60, Color::FromBytes(90, 160, 230))->gameObject();
    RectTransform* firework = UIFactory::CreateRect("trsFireworkRoot", content, {0, 0}, {900, 1120});
    for (int i = 0; i < 4; ++i) {
        // The x positions are -300, -100, 100 and 300, with y alternating between 480 and 420 and
        // the colour alternating in step.
        GameObject* fw = Sparkle("firework" + std::to_string(i), firework, {-300.f + 200.f * i, 480.f - 60.f * (i % 2)}, 2.f,
                                 i % 2 ? Color::FromBytes(255, 120, 160) : Color::FromBytes(120, 220, 255), 30);
        // Undoes the setting from Sparkle, so the fireworks start by themselves instead of waiting
        // for a trigger.
        fw->GetComponent<ParticleSystem>()->main.playOnAwake = true;
    }
    // No pointer to this button goes to the popup and no click handler is attached here, so its
    // name is the one handle this layout provides.
    SkinButton("btnNext", content, "pass_next", {0, -420}, {420, 150}, "button_green", 64);
    pop->trsStarShowRoot = stars->gameObject();
    pop->trsRippleRoot = ripples->gameObject();
    pop->trsFireworkRoot = firework->gameObject();
    pop->txtScore = score;
    pop->goThreeStarShow = three;
    pop->goTwoStarShow = two;
    pop->goOneStarShow = one;
    pop->txtBest = best;
    pop->goNewBest = newBest->gameObject();
    pop->goAllDone = allDone->gameObject();
}

// Reskins the factory's slider by looking up its parts by path. A part that is not found is
// skipped, and without the atlas the factory's look stays.
Slider* VolumeSlider(const std::string& name, Transform* parent, Vector2 at) {
    Slider* s = UIFactory::CreateSlider(name, parent, at, {520, 56});
    if (Transform* bg = s->transform()->Find("Background")) {
        auto* img = bg->gameObject()->GetComponent<Image>();
        // The commas keep all three steps under the if, so the white tint is applied only when a
        // sprite was found; otherwise the factory's colour must remain.
        if (auto sp = UISprite("bar_frame")) img->sprite = sp, img->type = Image::Type::Sliced, img->SetColor(Color::White());
    }
    if (Transform* fill = s->transform()->Find("Fill Area/Fill")) {
        auto* img = fill->gameObject()->GetComponent<Image>();
        if (auto sp = UISprite("bar_fill")) img->sprite = sp, img->type = Image::Type::Sliced, img->SetColor(Color::White());
    }
    if (Transform* handle = s->transform()->Find("Handle Slide Area/Handle")) {
        auto* img = handle->gameObject()->GetComponent<Image>();
        if (auto sp = UISprite("slider_knob")) img->sprite = sp, img->SetColor(Color::White());
        // Applied with or without the knob sprite, so the handle is equally wide in both looks.
        dynamic_cast<RectTransform*>(handle)->SetSizeDelta({84, 0});
    }
    return s;
}

// An on/off button: its picture is a UIFrameIndex showing the "off" sprite at 0, "on" at 1.
Button* SwitchButton(const std::string& name, Transform* parent, Vector2 at, const char* on, const char* off) {
    // The round skin is the button itself; the on or off picture is a child above it that lets
    // taps through.
    Button* b = SkinButton(name, parent, "", at, {130, 130}, "button_round");
    Image* img = Img("state", b->transform(), {0, 0}, {96, 96}, on);
    auto* frame = img->gameObject()->AddComponent<UIFrameIndex>();
    // The order fixes the meaning of the index. Sprites have to be set before SetIndex, which
    // starts the switch in its "on" look.
    frame->sprites = {UISprite(off), UISprite(on)};
    frame->lockedSize = true;
    frame->SetIndex(1);
    return b;
}

// Two components share the root: UISettingButton holds the on/off switches, UIUserSetting the
// sliders and the version text.
void BuildSettings(GameObject& root) {
    RectTransform* content = PopupFrame(root, {860, 1180}, "settings_title", UIPopAnimate::ANIMATE_STATE::SCALE);
    auto* win = root.AddComponent<UIUserSetting>();
    SkinButton("btnClose", content, "", {380, 540}, {110, 110}, "button_close");
    // Each row: the switch (its picture shows on or off), the name, the volume slider.
    auto* switches = root.AddComponent<UISettingButton>();
    // The sound row repeats the music row 190 lower in each of its parts (330 to 140, 390 to 200,
    // 310 to 120); move the parts of a row together.
    switches->mToggleMusic = SwitchButton("btnMusicSwitch", content, {-320, 330}, "icon_music", "icon_music_off");
    Words("lblMusic", content, "settings_music", {-80, 390}, {300, 60}, 44, kInk, false);
    win->sliderMusic = VolumeSlider("sliderMusic", content, {80, 310});
    switches->mToggleSound = SwitchButton("btnSoundSwitch", content, {-320, 140}, "icon_sound", "icon_sound_off");
    Words("lblSound", content, "settings_sound", {-80, 200}, {300, 60}, 44, kInk, false);
    win->sliderSound = VolumeSlider("sliderSound", content, {80, 120});
    Words("lblLanguage", content, "settings_language", {-190, -40}, {300, 60}, 44, kInk, false);
    SkinButton(UIUserSetting::kLanguageButton, content, "language_name", {150, -40}, {320, 110}, "button_green", 46);
    SkinButton("btnAgreement", content, "settings_agreement", {0, -200}, {600, 120}, "button_blue", 46);
    SkinButton("btnPrivacy", content, "settings_privacy", {0, -340}, {600, 120}, "button_orange", 46);
    // Made with Label because "V" is literal text, not a string table key.
    win->txtVersion = Label("txtVersion", content, "V", {0, -470}, {600, 50}, 34, kInk, false);
}

// The level list: the cycle's levels in rows of four, each with its number and its best stars,
// or a lock while it cannot be started yet.
void BuildLevelList(GameObject& root) {
    // The grid is filled from GameData::kLevelCount; buttons, stars and locks are all created here
    // in their neutral state, and UILevelList gets only the grid root.
    RectTransform* content = PopupFrame(root, {940, 1320}, "levels_title", UIPopAnimate::ANIMATE_STATE::SCALE);
    SkinButton("btnClose", content, "", {410, 600}, {110, 110}, "button_close");
    RectTransform* grid = UIFactory::CreateRect("trsLevelRoot", content, {0, -40}, {900, 1100});
    for (int k = 0; k < GameData::kLevelCount; ++k) {
        // Column is k % 4 and row is k / 4: k = 5 gives column 1, row 1, so x = -110 and y = 140.
        // A fourth row ends at y = -470, inside the 1100 high grid; a fifth would end at -720,
        // below both the grid and the panel, so more than 16 levels need new spacing.
        const Vector2 at{-330.f + 220.f * static_cast<float>(k % 4), 390.f - 250.f * static_cast<float>(k / 4)};
        // Names and the numbers shown count from 1 while k counts from 0. The prefix is shared
        // with UILevelList, so names stay consistent between layout and window.
        Button* b = SkinButton(std::string(UILevelList::kLevelButtonPrefix) + std::to_string(k + 1), grid, "", at, {196, 220},
                               "button_blue");
        Label("txtNum", b->transform(), std::to_string(k + 1), {0, 28}, {180, 100}, 76);
        RectTransform* stars = UIFactory::CreateRect("stars", b->transform(), {0, -62}, {180, 60});
        for (int i = 0; i < 3; ++i) {
            Image* star = Img("star" + std::to_string(i), stars, {-56.f + 56.f * static_cast<float>(i), i == 1 ? 6.f : 0.f},
                              {54, 54}, "star_unlit", false, Color(0.4f, 0.4f, 0.4f, 1));
            auto* frame = star->gameObject()->AddComponent<UIFrameIndex>();
            // Index 0 is unlit and 1 is lit. No index is set here; the star shows the unlit sprite
            // it was created with.
            frame->sprites = {UISprite("star_unlit"), UISprite("star_lit")};
            frame->lockedSize = true;
        }
        // The lock sits almost on top of the star row (y -58 against -62), so the two are meant as
        // alternatives; it starts hidden.
        Img("lock", b->transform(), {0, -58}, {70, 70}, "icon_lock", false, Color(0.5f, 0.5f, 0.6f, 1))->gameObject()->SetActive(false);
    }
    root.AddComponent<UILevelList>()->trsLevelRoot = grid->gameObject();
}

// The health tip for minors: a long message in a wrapped paragraph over one wide button. Both
// texts are filled by the window's Open.
void BuildHealthTip(GameObject& root) {
    // Hands the window its description text and the button's label, the two texts that change.
    RectTransform* content = PopupFrame(root, {900, 1000}, "health_title", UIPopAnimate::ANIMATE_STATE::SCALE);
    auto* win = root.AddComponent<UITapTapHealthTip>();
    Img("inset", content, {0, 70}, {780, 620}, "panel_inset", true, Color::FromBytes(236, 220, 196));
    // Uses the factory directly instead of Label, because a long paragraph wants left alignment,
    // wrapping and normal weight without an outline.
    Text* desc = UIFactory::CreateText("txtDesc", content, "", {0, 70}, {700, 560}, 46, kInk);
    desc->alignment = TextAnchor::MiddleLeft;
    desc->horizontalOverflow = HorizontalWrapMode::Wrap;
    desc->verticalOverflow = VerticalWrapMode::Overflow;
    desc->lineSpacing = 1.15f;
    desc->raycastTarget = false;
    Button* sure = SkinButton(UITapTapHealthTip::kSureButton, content, UITapTapHealthTip::kTipBtn, {0, -360},
                              {460, 150}, "button_green", 60);
    win->txtDesc = desc;
    // Picks up the label that SkinButton prepared, so the window can replace the button's text
    // without searching for it.
    win->txtBtn = sure->transform()->Find("Text")->gameObject()->GetComponent<Text>();
}

// The pause overlay: no popup motion (tweens stand still during a pause), shown over the
// dimmed board with the resume button first.
void BuildPause(GameObject& root) {
    // Repeats the frame by hand because PopupFrame would also attach the popup animation. Changes
    // to the shared look of the frame have to be made here as well.
    auto* rect = root.UseTransform<RectTransform>();
    rect->Stretch();
    Image* dark = UIFactory::CreateImage("dark", rect, {0, 0}, {1080, 1920}, Color(0.05f, 0.03f, 0.1f, 0.7f));
    dynamic_cast<RectTransform*>(dark->transform())->Stretch();
    dark->raycastTarget = true;
    RectTransform* content = UIFactory::CreateRect("content", rect, {0, 0}, {820, 900});
    Img("panel", content, {0, 0}, {820, 900}, "panel_light", true, Color::FromBytes(255, 244, 222));
    Img("ribbon", content, {0, 440}, {600, 140}, "panel_ribbon", true, Color::FromBytes(232, 96, 78));
    Words("title", content, UIPausePopUp::kTitle, {0, 446}, {600, 100}, 64);
    SkinButton(UIPausePopUp::kResumeButton, content, UIPausePopUp::kResume, {0, 190}, {560, 160}, "button_green", 60);
    auto* win = root.AddComponent<UIPausePopUp>();
    // Both switches start with their "on" text; the labels are passed to the window below so that
    // it can change them with the state.
    Button* music = SkinButton(UIPausePopUp::kMusicButton, content, UIPausePopUp::kMusicOn, {0, 0}, {560, 130}, "button_blue", 48);
    Button* sound = SkinButton(UIPausePopUp::kSoundButton, content, UIPausePopUp::kSoundOn, {0, -160}, {560, 130}, "button_orange", 48);
    win->txtMusic = music->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    win->txtSound = sound->transform()->Find("Text")->gameObject()->GetComponent<Text>();
    Words("txtKeys", content, UIPausePopUp::kKeyHint, {0, -330}, {760, 110}, 34, kInk, false);
}

// Keeps a HUD element where it is on the 1080 x 1920 layout, measured from the canvas's top or
// bottom edge instead of its centre.
void PinToEdge(Transform* t, bool top) {
    // A null transform gives a null cast and is ignored, so the result of Find can be passed
    // straight in.
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (!rt) return;
    // Expects an element still placed from the canvas centre. A second call on the same element
    // would shift it by another 960.
    const Vector2 at = rt->anchoredPosition();
    const float edge = top ? 1.f : 0.f;
    rt->SetAnchors({0.5f, edge}, {0.5f, edge});
    // 960 is half the reference height. The top panel at y = 860 becomes -100 from the top edge,
    // and the bottom panel at -870 becomes 90 above the bottom edge. On a taller canvas both then
    // stay at their edge instead of drifting inwards.
    rt->SetAnchoredPosition({at.x, top ? at.y - 960.f : at.y + 960.f});
}

}  // namespace

// Ties each prefab path to its builder. A new window needs an entry here and also in the template
// list of BuildScreens, which loads by the same paths.
void RegisterScreenPrefabs() {
    Prefabs::Register(kTaskTipPopUpPrefab, BuildTaskTip);
    Prefabs::Register(kPassLvPopUpPrefab, BuildPassLv);
    Prefabs::Register(kUserSettingPrefab, BuildSettings);
    Prefabs::Register(kHealthTipPrefab, BuildHealthTip);
    Prefabs::Register(kPausePopUpPrefab, BuildPause);
    Prefabs::Register(kLevelListPrefab, BuildLevelList);
}

// Builds the window root under canvas and returns it active and fully wired. cupCounters and
// effectTopRoot are only passed on to UIGame, apart from the latter's place in the sibling order.
GameObject* BuildScreens(Canvas* canvas, Camera* camera, GameObject* cupCounters, GameObject* effectTopRoot) {
    RegisterScreenPrefabs();
    RectTransform* windows = UIFactory::CreateRect("Windows", canvas->transform());
    windows->Stretch();
    // Taking the index of effectTopRoot puts the windows just before it among the canvas's
    // children, so the top effects still come after the popups and the HUD. Without that root the
    // windows stay where they were added.
    if (effectTopRoot) windows->SetSiblingIndex(effectTopRoot->transform()->GetSiblingIndex());
    // Kept inactive until the end of the function, so the tree is never active while the fields of
    // UIManager, UIGame and GameKeyboard are only partly set.
    windows->gameObject()->SetActive(false);
    auto* manager = windows->gameObject()->AddComponent<UIManager>();
    for (const char* path : {kTaskTipPopUpPrefab, kPassLvPopUpPrefab, kUserSettingPrefab, kHealthTipPrefab, kPausePopUpPrefab,
                             kLevelListPrefab})
        manager->mTemplateList.emplace_back(Prefabs::Load(path));

    RectTransform* hud = UIFactory::CreateRect("UIGameHud", windows);
    hud->Stretch();
    auto* ui = hud->gameObject()->AddComponent<UIGame>();
    ui->cvs = canvas;
    ui->mainCamera = camera;
    ui->trsCupRoot = cupCounters;
    ui->effectTopRoot = effectTopRoot;

    // Top bar: settings on the left, the score bar with its three stars beside it.
    Img("topPanel", hud, {0, 860}, {1040, 170}, "panel_hud", true, Color(0, 0, 0, 0.35f));
    Button* header = SkinButton("btnHeader", hud, "", {-440, 860}, {140, 140}, "button_round");
    Img("icon", header->transform(), {0, 0}, {100, 100}, "icon_settings");
    // The level number beside the settings, the level list button in the other corner.
    ui->txtLevel = Label("txtLevel", hud, "", {-278, 860}, {180, 70}, 36);
    Button* levels = SkinButton("btnLevels", hud, "", {440, 860}, {140, 140}, "button_round");
    Img("icon", levels->transform(), {0, 0}, {96, 96}, "icon_levels");
    constexpr float kBarWidth = 500;
    const Vector2 barAt{65, 850};
    Img("scoreFrame", hud, barAt, {kBarWidth, 64}, "bar_frame", true, Color(0.2f, 0.1f, 0.1f, 1));
    // 484 x 44 inside the 500 x 64 frame leaves a rim of 8 at the sides and 10 above and below.
    // The Filled type below lets the score show as a fraction of the width without resizing the
    // image.
    Image* fill = UIFactory::CreateImage("imgScorePg", hud, barAt, {kBarWidth - 16, 44}, Color::White(), UISprite("bar_fill"));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    if (!fill->sprite) fill->SetColor(Color::FromBytes(255, 170, 60));
    ui->imgScorePg = fill;
    RectTransform* starRoot = UIFactory::CreateRect("trsScoreStarRoot", hud, barAt, {kBarWidth, 64});
    // On the 500 wide bar the stars land at x = -83, 83 and 220. The last one would be at 250, but
    // is pulled in by 30 so that it does not hang half over the end.
    for (int k = 0; k < 3; ++k) {
        // Each star sits where its threshold falls on the bar (a third, two thirds, the end).
        const float x = -kBarWidth / 2 + kBarWidth * static_cast<float>(k + 1) / 3.f - (k == 2 ? 30.f : 0.f);
        Image* slot = Img("star" + std::to_string(k), starRoot, {x, 8}, {96, 96}, "star_unlit", false, Color(0.4f, 0.4f, 0.4f, 1));
        // The lit star is a child of its unlit slot, the same size and hidden at first; showing it
        // covers the slot, which itself stays visible.
        Image* lit = Img("lit", slot->transform(), {0, 0}, {96, 96}, "star_lit", false, kGold);
        auto* amn = lit->gameObject()->AddComponent<UIBhvAmn>();
        amn->bhvItemArr = {{E_ActionType::Scale, false, {2.4f, 2.4f, 1}, {1, 1, 1}, E_UIBhvAmn::Join, 0.35f, 1},
                           {E_ActionType::Alpha, false, {0, 0, 0.2f}, {0, 0, 1}, E_UIBhvAmn::Join, 0.25f, 2}};
        lit->gameObject()->SetActive(false);
    }

    // Prop buttons along the bottom: position, circle bomb, rainbow, knife.
    struct PropButton {
        const char* name;
        const char* icon;
        // Chooses the component added to the button and which UIGame fields receive it.
        E_PropType type;
        // String table key passed to the button's UIPropHint.
        const char* hint;
    };
    // The position in this array is also the index into UIGame::txtPropArr and
    // GameKeyboard::propButtons, so reordering the entries reorders the counts and the keys with
    // them.
    const std::array<PropButton, 4> props = {PropButton{"btnPosition", "icon_position", E_PropType::Position, "hint_position"},
                                             PropButton{"btnBomb", "icon_bomb_circle", E_PropType::Bomb_Circle, "hint_bomb"},
                                             PropButton{"btnRainbow", "icon_rainbow", E_PropType::Rainbow, "hint_rainbow"},
                                             PropButton{"btnKnife", "icon_knife", E_PropType::Knife, "hint_knife"}};
    // Low enough to clear the two tall jars (the glacier's and the bottle's) at 9:16.
    Img("bottomPanel", hud, {0, -870}, {1040, 180}, "panel_hud", true, Color(0, 0, 0, 0.35f));
    for (int i = 0; i < 4; ++i) {
        const PropButton& p = props[static_cast<std::size_t>(i)];
        // Centres fall at x = -360, -120, 120 and 360.
        Button* b = SkinButton(p.name, hud, "", {-360.f + 240.f * static_cast<float>(i), -868}, {150, 150}, "button_round");
        Image* icon = Img("icon", b->transform(), {0, 3}, {108, 108}, p.icon);
        b->gameObject()->AddComponent<UIPropHint>()->hintKey = p.hint;
        Img("badge", b->transform(), {52, 52}, {66, 66}, "badge", true, Color::FromBytes(230, 60, 60));
        // The count sits over the badge, 2 higher than its centre; "0" is a placeholder.
        ui->txtPropArr[static_cast<std::size_t>(i)] = Label("txtNum", b->transform(), "0", {52, 54}, {66, 52}, 36);
        // The circle bomb's button carries the bomb itself: its areas are the thrown bomb's blast.
        if (p.type == E_PropType::Bomb_Circle) SetupCircleBomb(*b->gameObject()->AddComponent<BombItem>());
        else b->gameObject()->AddComponent<PropItem>()->propType = p.type;
        // The Position prop matches none of these branches: UIGame gets its count label but no
        // pointer to its button.
        if (p.type == E_PropType::Bomb_Circle) {
            auto* blink = icon->gameObject()->AddComponent<BhvColorAllInOne>();
            // The blink is fitted but switched off, so the bomb icon keeps its normal colour until
            // something enables it.
            blink->isEnable = false;
            blink->colorGlow = Color::FromBytes(255, 120, 90);
            blink->interval = 0.15f;
            ui->goPropBomb = b->gameObject();
            ui->goPropBombImg = icon->gameObject();
        } else if (p.type == E_PropType::Rainbow) {
            ui->goPropRainbow = b->gameObject();
        } else if (p.type == E_PropType::Knife) {
            ui->goKnife = b->gameObject();
        }
    }

    // Prop effects over the board (world space).
    ui->goPsKnife_back = PropGlow("psKnife_back", {0, -1, 0}, 3.5f, Color::FromBytes(180, 220, 255), 5);
    ui->goPsKnife_front = PropGlow("psKnife_front", {0, -1, 0}, 3.f, Color::FromBytes(230, 240, 255), 220);
    ui->goPsRainbow_front = PropGlow("psRainbow_front", {0, -1, 0}, 3.f, Color::FromBytes(255, 150, 230), 220);
    ui->goPsBombCircle_front = PropGlow("psBombCircle_front", {0, -7.4f, 0}, 1.2f, Color::FromBytes(255, 170, 80), 220);
    // If the prefab cannot be instantiated, goPsPosition_front is simply not assigned, so its
    // users have to allow for that.
    if (GameObject* pos = Instantiate("sfx/Particle_Position")) {
        pos->SetName("psPosition_front");
        pos->transform()->SetPosition({0, -5, 0});
        if (auto* bhv = pos->GetComponent<BhvParticle>()) bhv->particleType = E_ParticleType::Visible;
        // Hidden like the glows from PropGlow, so all prop effects start out the same way.
        pos->SetActive(false);
        ui->goPsPosition_front = pos;
    }
    ui->trsScoreStarRoot = starRoot->gameObject();

    // These names must match those given when the parts were created above; a name that is not
    // found is skipped without notice and that part stays centred. The stars need no entry because
    // they move with trsScoreStarRoot.
    for (const char* name : {"topPanel", "btnHeader", "txtLevel", "btnLevels", "scoreFrame", "imgScorePg", "trsScoreStarRoot"})
        PinToEdge(hud->Find(name), true);
    auto* keys = hud->gameObject()->AddComponent<GameKeyboard>();
    hud->gameObject()->AddComponent<GamePause>();
    PinToEdge(hud->Find("bottomPanel"), false);
    // Runs after the buttons were placed at y = -868, which turns into 92 above the bottom edge,
    // next to the bottom panel's 90.
    for (int i = 0; i < 4; ++i) {
        Transform* b = hud->Find(props[static_cast<std::size_t>(i)].name);
        PinToEdge(b, false);
        // A button that is not found leaves a null entry, so the remaining keys keep their index.
        keys->propButtons[static_cast<std::size_t>(i)] = b ? b->gameObject() : nullptr;
    }

    // Last step on purpose: anything that runs on activation finds its references already set.
    windows->gameObject()->SetActive(true);
    return windows->gameObject();
}

}  // namespace content
