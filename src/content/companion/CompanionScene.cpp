/*
 * Builds the companion app's whole user interface in code. Registration ties each prefab path to a
 * builder function and the scene name to the scene builder. The scene builder then makes the table
 * loader, the camera, the canvas and the window manager, loads the popup templates into the
 * manager and puts the home window together last. Small helpers for pictures, cards, labels and
 * buttons carry the shared look, and each builder hands the widgets it made to its window
 * component through that component's fields. Prefab paths must be registered before the scene is
 * built, because popups and grids instantiate cell prefabs by path.
 */
#include "content/companion/CompanionScene.h"

#include <array>
#include <memory>
#include <string>

#include "companion/AanswerItem.h"
#include "companion/CellDetail.h"
#include "companion/CellHome.h"
#include "companion/CellRecommend.h"
#include "companion/CellTab.h"
#include "companion/EpConfigManager.h"
#include "companion/EpGameManager.h"
#include "companion/EpGridLayout.h"
#include "companion/UIDati.h"
#include "companion/UIHome.h"
#include "companion/UIPanelHome.h"
#include "companion/UIPanelRecommend.h"
#include "companion/UIPanelUser.h"
#include "companion/UIRecommend.h"
#include "companion/UIShowDetails.h"
#include "companion/UIShowRecommendDetail.h"
#include "companion/UIShowSignDetail.h"
#include "companion/UITabGroup.h"
#include "data/URLConfig.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoopScrollRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "ui/framework/UIPopAnimate.h"

using namespace engine;
using namespace Empty;

namespace content {
namespace {

// The fixed palette. The theme colour is not among these: builders ask
// EpGameManager::ChangeColor() for it while they run, so a widget keeps the colour of that moment
// unless something tints it later.
const Color kInk = Color::FromBytes(64, 48, 44);
const Color kSoftInk = Color::FromBytes(128, 112, 106);
const Color kPaper = Color::FromBytes(255, 248, 240);
const Color kCard = Color::FromBytes(255, 255, 255);
// The colours of a right and a wrong answer, used at full strength for the rim and mixed with
// white for the fill.
const Color kRight = Color::FromBytes(76, 175, 80);
const Color kWrong = Color::FromBytes(232, 65, 60);

// The fruit codes of the game's fruit pictures, in the order of the catalogue's fruit entries.
constexpr std::array<int, 16> kFruitPictures = {1, 2, 3, 4, 101, 102, 103, 104, 201, 202, 203, 204, 301, 302, 303, 304};

// Gives null when the atlas itself is not found, and callers then fall back to a plain coloured
// rectangle. Only the atlas is tested, not the picture in it: for "UI" and "panel_light" it looks
// for atlas/UI.atlas.json, then loads atlas/UI/panel_light.
std::shared_ptr<Sprite> Art(const std::string& atlas, const std::string& name) {
    if (!Resources::Resolve("atlas/" + atlas + ".atlas.json")) return nullptr;
    return Sprite::Load("atlas/" + atlas + "/" + name);
}

Image* Img(const std::string& name, Transform* parent, Vector2 at, Vector2 size, Color color,
           std::shared_ptr<Sprite> sprite = nullptr) {
    Image* img = UIFactory::CreateImage(name, parent, at, size, color, std::move(sprite));
    // Pictures made here are decoration, so they must let taps through to the button or card they
    // lie on.
    img->raycastTarget = false;
    return img;
}

// A rounded card: the UI atlas's light panel, tinted.
Image* Card(const std::string& name, Transform* parent, Vector2 at, Vector2 size, Color color = kCard) {
    // The sprite is kept in a local and passed on as a copy, so it can still be tested below.
    // Slicing is set only when there is a sprite; it keeps the rounded corners their size however
    // far the card is stretched.
    auto s = Art("UI", "panel_light");
    Image* img = Img(name, parent, at, size, color, s);
    if (s) img->type = Image::Type::Sliced;
    return img;
}

Text* Label(const std::string& name, Transform* parent, const std::string& s, Vector2 at, Vector2 size, int fontSize,
            Color color = kInk, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = UIFactory::CreateText(name, parent, s, at, size, fontSize, color);
    t->alignment = align;
    if (bold) t->fontStyle = FontStyle::Bold;
    // A label often lies on a button, and as a tap target it would sit between the finger and that
    // button.
    t->raycastTarget = false;
    return t;
}

// Starts empty, for the window or cell to fill. Text wraps at the box's width, and whatever does
// not fit its height is cut off instead of running over the widgets below.
Text* Paragraph(const std::string& name, Transform* parent, Vector2 at, Vector2 size, int fontSize) {
    Text* t = Label(name, parent, "", at, size, fontSize, kInk, false, TextAnchor::UpperLeft);
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
    t->verticalOverflow = VerticalWrapMode::Truncate;
    t->lineSpacing = 1.2f;
    return t;
}

// A button whose background is a card in `color`, with a label (white on colour, dark on white).
Button* CardButton(const std::string& name, Transform* parent, const std::string& label, Vector2 at, Vector2 size,
                   Color color, int fontSize = 48) {
    Button* b = UIFactory::CreateButton(name, parent, label, at, size, color);
    auto* img = b->gameObject()->GetComponent<Image>();
    // Only the look changes here; without the atlas the button keeps the plain background the
    // factory gave it.
    if (auto s = Art("UI", "panel_light")) {
        img->sprite = s;
        img->type = Image::Type::Sliced;
    }
    // "Text" is the name of the label child the factory makes. The lookup is by name, so renaming
    // that child there would silently leave the label unstyled.
    if (Transform* lt = b->transform()->Find("Text")) {
        auto* t = lt->gameObject()->GetComponent<Text>();
        t->fontSize = fontSize;
        t->fontStyle = FontStyle::Bold;
        // The sum of the channels stands for brightness, from 0 to 3. The white card gives 3.0 and
        // the cream answer card about 2.87, so both get dark ink; kRight would give about 1.3 and
        // get white.
        t->SetColor(color.r + color.g + color.b > 2.7f ? kInk : Color::White());
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
        // Callers that pass no label place their own texts on the button, so the unused child is
        // switched off.
        if (label.empty()) lt->gameObject()->SetActive(false);
    }
    return b;
}

Button* CloseButton(Transform* parent, Vector2 at) {
    Button* b = UIFactory::CreateButton("btnClose", parent, "", at, {96, 96}, Color::White());
    // Without the atlas the button stays a plain white square of 96, still there to be tapped.
    if (auto s = Art("UI", "button_close")) b->gameObject()->GetComponent<Image>()->sprite = s;
    if (Transform* lt = b->transform()->Find("Text")) lt->gameObject()->SetActive(false);
    return b;
}

// The frame every popup shares: a dimming backdrop that swallows taps, a white panel that the
// popup animation scales in and out, and a theme-coloured header bar (`tap`) with the title.
struct Frame {
    // The parent for everything a popup adds. It is what the animation scales, so a widget put on
    // the root instead would stand still while the panel moves.
    RectTransform* content;
    // Both this and the title are owned by the popup's object tree; the struct only passes the
    // pointers to the builder that called.
    Image* tap;
    Text* title;
};
Frame PopupFrame(GameObject& root, Vector2 panelSize) {
    // The root gets its RectTransform before any child is parented to it, since the stretch and
    // the children's layout depend on it.
    auto* rect = root.UseTransform<RectTransform>();
    rect->Stretch();
    Image* dark = UIFactory::CreateImage("dark", rect, {0, 0}, {1080, 1920}, Color(0.1f, 0.06f, 0.05f, 0.55f));
    // The 1080 x 1920 given at creation is only a starting size; stretching makes the backdrop
    // cover screens of other shapes too.
    dynamic_cast<RectTransform*>(dark->transform())->Stretch();
    dark->raycastTarget = true;
    RectTransform* content = UIFactory::CreateRect("content", rect, {0, 0}, panelSize);
    Card("panel", content, {0, 0}, panelSize);
    // The bar is 140 high and centred 70 below the panel's top edge, so the two edges meet. For a
    // panel 1500 high that is y 680, reaching from 610 to 750.
    Image* tap = Card("tap", content, {0, panelSize.y / 2 - 70}, {panelSize.x, 140}, EpGameManager::ChangeColor());
    Text* title = Label("title", content, "", {0, panelSize.y / 2 - 70}, {panelSize.x - 240, 100}, 56, Color::White(), true);
    // The title is 240 narrower than the panel to leave room for this button. On a panel 940 wide
    // the title ends at x 350 and the button starts at 400 - 48 = 352.
    CloseButton(content, {panelSize.x / 2 - 70, panelSize.y / 2 - 70});
    UIPopAnimate::AddWindowMotion(root, dark, content, 0.35f, 0.25f);
    return {content, tap, title};
}

// An entry cell: a white card with the entry's picture and a theme-coloured name strip; the
// whole card is the button.
template <class CellT>
void BuildEntryCell(GameObject& root, Vector2 size, bool isTheme) {
    auto* rect = root.UseTransform<RectTransform>();
    rect->SetSizeDelta(size);
    Image* back = root.AddComponent<Image>(Art("UI", "panel_light"));
    if (back->sprite) back->type = Image::Type::Sliced;
    back->SetColor(kCard);
    root.AddComponent<Button>();
    // The largest square that fits above the name strip. A 246 x 296 cell gives min(210, 200) =
    // 200; with the offset of 34 the picture ends 8 above the strip and 14 below the card's top,
    // whenever the height is the tighter limit.
    const float pic = std::min(size.x - 36, size.y - 96);
    Image* bg = Img("bg", rect, {0, 34}, {pic, pic}, Color::White());
    bg->preserveAspect = true;
    Image* bottom = Card("bottom", rect, {0, -size.y / 2 + 40}, {size.x - 20, 68}, EpGameManager::ChangeColor());
    // Only the 320 wide recipe cells pass the 300 mark and get size 38; the 246 and 280 wide ones
    // use 34.
    Text* name = Label("nameText", rect, "", {0, -size.y / 2 + 40}, {size.x - 24, 60}, size.x > 300 ? 38 : 34,
                       Color::White(), true);
    auto* cell = root.AddComponent<CellT>();
    cell->nameText = name;
    cell->bg = bg;
    cell->bottom = bottom;
    // Decided at compile time, so the other cell type need not have an isTheme member; for it the
    // argument has no effect.
    if constexpr (std::is_same_v<CellT, CellHome>) cell->isTheme = isTheme;
}

void BuildCellDetail(GameObject& root) {
    auto* rect = root.UseTransform<RectTransform>();
    rect->SetSizeDelta({860, 300});
    Image* back = root.AddComponent<Image>(Art("UI", "panel_inset"));
    if (back->sprite) back->type = Image::Type::Sliced;
    back->SetColor(Color::FromBytes(255, 246, 236));
    root.AddComponent<Button>();
    Text* title = Label("title", rect, "", {-20, 104}, {780, 64}, 44, kInk, true, TextAnchor::MiddleLeft);
    // A preview of the entry: the paragraph cuts what passes 200 in height, and the label below
    // offers the full text.
    Text* text = Paragraph("deatialText", rect, {0, -30}, {800, 200}, 36);
    Label("more", rect, "查看全文 >", {300, 104}, {220, 50}, 30, kSoftInk, false, TextAnchor::MiddleRight);
    auto* cell = root.AddComponent<CellDetail>();
    cell->title = title;
    cell->deatialText = text;
}

void BuildShowDetails(GameObject& root) {
    Frame f = PopupFrame(root, {940, 1500});
    auto* win = root.AddComponent<UIShowDetails>();
    win->title = f.title;
    win->tap = f.tap;
    // The row height of 300 given here must match the height BuildCellDetail sets. With a spacing
    // of 20 and a start padding of 10, four whole rows take 10 + 4 * 300 + 3 * 20 = 1270 of the
    // 1300 visible.
    LoopScrollRect* list = UIFactory::CreateLoopList("scrollRect", f.content, {0, -70}, {880, 1300}, 300);
    // The factory's plain row gives way to the entry row.
    if (GameObject* plain = list->cellTemplate.Get()) DestroyImmediate(plain);
    GameObject* row = Instantiate(kCellDetailPrefab, list->transform());
    // The row is a pattern for the list to copy, so it must not show up as an entry itself.
    row->SetActive(false);
    list->cellTemplate = row;
    list->spacing = 20;
    list->paddingStart = 10;
    win->scrollRect = list;
}

void BuildShowSignDetail(GameObject& root) {
    Frame f = PopupFrame(root, {900, 1100});
    auto* win = root.AddComponent<UIShowSignDetail>();
    win->title = f.title;
    win->tap = f.tap;
    Image* inset = Img("inset", f.content, {0, -60}, {800, 860}, Color::FromBytes(255, 246, 236), Art("UI", "panel_inset"));
    if (inset->sprite) inset->type = Image::Type::Sliced;
    // The text box is 80 narrower than the inset, which leaves a margin of 40 on either side.
    win->deatial = Paragraph("deatial", f.content, {0, -70}, {720, 800}, 44);
}

void BuildRecommend(GameObject& root) {
    Frame f = PopupFrame(root, {960, 1000});
    auto* win = root.AddComponent<UIRecommend>();
    win->title = f.title;
    win->tap = f.tap;
    RectTransform* grid = UIFactory::CreateRect("conent", f.content, {0, -80}, {900, 760});
    auto* layout = grid->gameObject()->AddComponent<EpGridLayout>();
    layout->columns = 3;
    // The same size as the registered recommendation cell; change both together. Three columns
    // take 3 * 280 + 2 * 16 = 872 of the grid's 900.
    layout->cellSize = {280, 340};
    layout->spacing = {16, 30};
    win->conent = grid;
    // The pattern cell hangs on the content, not on the grid, so the grid's layout does not count
    // it among its cells.
    GameObject* templ = Instantiate(kCellRecommendPrefab, f.content);
    win->cellHomePre = templ;
}

void BuildShowRecommendDetail(GameObject& root) {
    Frame f = PopupFrame(root, {900, 1240});
    auto* win = root.AddComponent<UIShowRecommendDetail>();
    win->title = f.title;
    win->tap = f.tap;
    Img("iconBack", f.content, {0, 320}, {340, 340}, Color::FromBytes(255, 246, 236));
    win->typeIcon = Img("typeIcon", f.content, {0, 320}, {320, 320}, Color::White());
    // The name line reaches from 70 to 150 and so begins right where the icon's backing ends, at
    // 320 - 170 = 150.
    win->typeName = Label("typeName", f.content, "", {0, 110}, {800, 80}, 56, kInk, true);
    Image* inset = Img("inset", f.content, {0, -300}, {800, 520}, Color::FromBytes(255, 246, 236), Art("UI", "panel_inset"));
    if (inset->sprite) inset->type = Image::Type::Sliced;
    win->deatial = Paragraph("deatial", f.content, {0, -310}, {720, 460}, 44);
}

AanswerItem* AnswerItem(const std::string& name, Transform* parent, Vector2 at, const char* letter) {
    // The empty label switches off the button's own text, because the answer text must be made
    // later, after the looks, to be drawn over them.
    Button* b = CardButton(name, parent, "", at, {820, 180}, Color::FromBytes(255, 244, 232));
    auto* item = b->gameObject()->AddComponent<AanswerItem>();
    item->button = b;
    // The looks sit between the card and the answer text: a coloured rim and a mark.
    RectTransform* looks = UIFactory::CreateRect("swichBg", b->transform(), {0, 0}, {820, 180});
    auto* sw = looks->gameObject()->AddComponent<UISwitchChild>();
    // The order matters to the switch, which picks a child by index: "right" becomes child 0 and
    // "wrong" child 1. The same names complete the mark pictures, mark_right and mark_wrong.
    const std::array<std::pair<const char*, Color>, 2> kinds = {std::pair{"right", kRight}, std::pair{"wrong", kWrong}};
    for (const auto& [kind, color] : kinds) {
        RectTransform* look = UIFactory::CreateRect(kind, looks, {0, 0}, {820, 180});
        Card("rim", look, {0, 0}, {820, 180}, color);
        // A quarter of the colour and three quarters white: a red channel of 0.3 becomes 0.825.
        // Being 30 smaller each way than the rim, the fill leaves 15 of the rim visible all round.
        Card("fill", look, {0, 0}, {790, 150}, Color(color.r * 0.25f + 0.75f, color.g * 0.25f + 0.75f, color.b * 0.25f + 0.75f, 1));
        Img("mark", look, {340, 0}, {110, 110}, Color::White(), Art("Companion", std::string("mark_") + kind));
    }
    item->swichBg = sw;
    // Neither look may show before the question has been answered.
    looks->gameObject()->SetActive(false);
    Label("letter", b->transform(), letter, {-350, 0}, {80, 80}, 52, EpGameManager::ChangeColor(), true);
    item->text = Label("text", b->transform(), "", {10, 0}, {560, 150}, 46, kInk, true);
    return item;
}

void BuildDati(GameObject& root) {
    Frame f = PopupFrame(root, {960, 1520});
    auto* win = root.AddComponent<UIDati>();
    // The title is the same for every question, so it is set once here and not handed to the
    // window.
    f.title->SetText("果汁小问答");
    win->questionCount = Label("questionCount", f.content, "第1题", {0, 520}, {400, 80}, 50, EpGameManager::ChangeColor(), true);
    Image* inset = Img("inset", f.content, {0, 300}, {840, 340}, Color::FromBytes(255, 246, 236), Art("UI", "panel_inset"));
    if (inset->sprite) inset->type = Image::Type::Sliced;
    Text* q = Paragraph("question", f.content, {0, 290}, {760, 280}, 50);
    q->alignment = TextAnchor::MiddleCenter;
    win->question = q;
    AanswerItem* a = AnswerItem("answerA", f.content, {0, 10}, "A");
    AanswerItem* b = AnswerItem("answerB", f.content, {0, -210}, "B");
    win->answerAText = a->text;
    win->answerBText = b->text;
    win->answerItemList = {a, b};
    // The answers slide in from either side of the screen.
    win->posList = {UIFactory::CreateRect("fromLeft", f.content, {-1100, 10}, {10, 10})->gameObject(),
                    UIFactory::CreateRect("fromRight", f.content, {1100, -210}, {10, 10})->gameObject()};
    Button* next = CardButton("btnNext", f.content, "下一题", {0, -500}, {460, 150}, EpGameManager::ChangeColor(), 54);
    // Hidden at first; the window holds the object itself so that it can switch it on.
    next->gameObject()->SetActive(false);
    win->btnNext = next->gameObject();
    Label("hint", f.content, "选出正确的答案", {0, -640}, {600, 60}, 34, kSoftInk);
}

// ---------------------------------------------------------------- the home window

RectTransform* Panel(const std::string& name, Transform* parent, const std::string& header) {
    // The size is a starting value, as the stretch then ties the panel to its parent. The header's
    // left edge, -360 - 160 = -520, lines up with that of the 1040 wide grid in EntryGrid.
    RectTransform* p = UIFactory::CreateRect(name, parent, {0, 0}, {1080, 1480});
    p->Stretch();
    // A panel that passes no header either makes its own title label or does without one.
    if (!header.empty()) Label("header", p, header, {-360, 670}, {320, 80}, 50, kInk, true, TextAnchor::MiddleLeft);
    return p;
}

// Makes one catalogue page: a panel with its component, a grid for the cells and a pattern cell
// beside the grid. PanelT needs the fields conent and cellHomePre. The component is added before
// they are set, which relies on BuildHome keeping the window inactive meanwhile.
template <class PanelT>
void EntryGrid(Transform* parent, const std::string& name, const std::string& header, const char* cellPrefab,
               int columns, Vector2 cell) {
    RectTransform* p = Panel(name, parent, header);
    auto* panel = p->gameObject()->AddComponent<PanelT>();
    RectTransform* grid = UIFactory::CreateRect("conent", p, {0, -70}, {1040, 1300});
    auto* layout = grid->gameObject()->AddComponent<EpGridLayout>();
    layout->columns = columns;
    // Must equal the size the cell's prefab was registered with. Four columns of 246 with gaps of
    // 14 take 1026 of the 1040, three of 320 take 988.
    layout->cellSize = cell;
    layout->spacing = {14, 18};
    panel->conent = grid;
    panel->cellHomePre = Instantiate(cellPrefab, p);
}

void BuildRecommendPanel(Transform* parent) {
    // The manager may be absent, and the title is then left empty. To get its text, the manager
    // must be awake and filled before the home window is built.
    auto* m = EpGameManager::Instance.Get();
    RectTransform* p = Panel("UIPanelRecommend", parent, "");
    auto* panel = p->gameObject()->AddComponent<UIPanelRecommend>();
    panel->recommendTitleTips = Label("recommendTitleTips", p, m ? m->recommendTitleTips : "", {-360, 670}, {320, 80},
                                      50, kInk, true, TextAnchor::MiddleLeft);
    // The two cards are 520 high and centred at 300 and -300, which leaves a gap of 80 between
    // them. Their own labels are empty, since each carries an icon and two texts.
    Button* dati = CardButton("btnDati", p, "", {0, 300}, {960, 520}, EpGameManager::ChangeColor());
    Img("icon", dati->transform(), {-270, 0}, {300, 300}, Color::White(), Art("Companion", "mark_right"));
    panel->recommendDatiTips = Label("recommendDatiTips", dati->transform(), "", {150, 50}, {560, 100}, 64, Color::White(), true);
    Label("sub", dati->transform(), "二选一，看看你能答对几题", {150, -60}, {560, 120}, 36, Color::White());
    Button* other = CardButton("btnOther", p, "", {0, -300}, {960, 520}, kCard);
    Img("icon", other->transform(), {-270, 0}, {300, 300}, Color::White(), Art("Companion", "recommend_1"));
    panel->recommendTips = Label("recommendTips", other->transform(), "", {150, 50}, {560, 100}, 64, kInk, true);
    Label("sub", other->transform(), "早餐、运动、解暑、暖饮的好搭配", {150, -60}, {560, 120}, 36, kSoftInk);
}

void BuildUserPanel(Transform* parent) {
    RectTransform* p = Panel("UIPanelUser", parent, "");
    p->gameObject()->AddComponent<UIPanelUser>();
    Card("profile", p, {0, 470}, {960, 420}, kCard);
    Img("avatar", p, {0, 540}, {220, 220}, Color::White(), Art("Companion", "avatar"));
    Label("userName", p, "果汁小达人", {0, 380}, {600, 80}, 54, kInk, true);
    Label("userTip", p, "每天一杯鲜果汁", {0, 310}, {600, 60}, 36, kSoftInk);
    struct Row {
        const char* name;
        const char* label;
    };
    const std::array<Row, 4> rows = {Row{"btnAgreement", "用户协议"}, Row{"btnPrivacy", "隐私政策"},
                                     Row{"suggestBtn", "意见反馈"}, Row{"btnExit", "退出登录"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Compared as a std::string, because comparing the two char pointers would compare
        // addresses and not the letters.
        const bool exit = std::string(rows[i].name) == "btnExit";
        // Rows step down by 190, so buttons 160 high stand 30 apart: 100, -90, -280. The exit row
        // drops 60 more, to -530, to set it off from the others.
        CardButton(rows[i].name, p, rows[i].label, {0, 100.f - 190.f * static_cast<float>(i) - (exit ? 60.f : 0.f)},
                   {960, 160}, exit ? EpGameManager::ChangeColor() : kCard, 46);
    }
}

CellTab* Tab(Transform* bar, const std::string& name, float x, const std::string& label) {
    RectTransform* cellRect = UIFactory::CreateRect(name, bar, {x, 0}, {270, 180});
    // Clear, but it takes the taps for the whole tab.
    cellRect->gameObject()->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0));
    RectTransform* looks = UIFactory::CreateRect("looks", cellRect, {0, 0}, {270, 180});
    auto* sw = looks->gameObject()->AddComponent<UISwitchChild>();
    // The plain look is made first and the selected one second, so they are children 0 and 1 of
    // the switch. Each has its own text, so a new tab name has to go into both.
    RectTransform* plain = UIFactory::CreateRect("normal", looks, {0, 0}, {270, 180});
    Text* t0 = Label("text0", plain, label, {0, 0}, {250, 90}, 44, kSoftInk);
    RectTransform* selected = UIFactory::CreateRect("selected", looks, {0, 0}, {270, 180});
    Image* bar1 = Card("bar1", selected, {0, 0}, {230, 110}, EpGameManager::ChangeColor());
    Text* t1 = Label("text1", selected, label, {0, 0}, {230, 90}, 48, Color::White(), true);
    auto* cell = cellRect->gameObject()->AddComponent<CellTab>();
    cell->text0 = t0;
    cell->text1 = t1;
    cell->switchChild = sw;
    cell->bar1 = bar1;
    return cell;
}

// A full-width strip of `height` held to the top or the bottom edge of its parent.
RectTransform* EdgeBar(const std::string& name, Transform* parent, bool atTop, float height) {
    RectTransform* r = UIFactory::CreateRect(name, parent);
    const float y = atTop ? 1.f : 0.f;
    // Both anchors share one height and span the parent's width, so a width delta of 0 means
    // exactly as wide as the parent. The position then moves the centre inwards by half the
    // height: -110 for the top bar of 220, 108 for the bottom bar of 216.
    r->SetAnchors({0, y}, {1, y});
    r->SetSizeDelta({0, height});
    r->SetAnchoredPosition({0, atTop ? -height / 2 : height / 2});
    return r;
}

void BuildHome(Transform* windows) {
    RectTransform* root = UIFactory::CreateRect("UIHome", windows);
    root->Stretch();
    // Inactive while it is put together, so the home wakes with every field set.
    root->gameObject()->SetActive(false);
    Image* bgImg = Img("background", root, {0, 0}, {1080, 1920}, kPaper);
    dynamic_cast<RectTransform*>(bgImg->transform())->Stretch();
    // The title bar keeps to the top edge and the tab bar to the bottom on screens taller than 9:16.
    RectTransform* topBar = EdgeBar("topBar", root, true, 220);
    Image* top = Img("topImage", topBar, {0, 0}, {1080, 220}, EpGameManager::ChangeColor());
    dynamic_cast<RectTransform*>(top->transform())->Stretch();
    Text* title = Label("title", topBar, "", {0, 20}, {800, 110}, 76, Color::White(), true);
    Label("subtitle", topBar, "水果图鉴 · 果汁配方 · 生活推荐", {0, -60}, {800, 60}, 34, Color(1, 1, 1, 0.9f));

    RectTransform* panels = UIFactory::CreateRect("panelRoot", root, {0, -10}, {1080, 1480});
    auto* switcher = panels->gameObject()->AddComponent<UISwitchChild>();
    // The panels are made in the same order as the four tabs below, the user's own last; keep the
    // two orders alike when adding a page.
    EntryGrid<UIPanelHome>(panels, "UIPanelHome", "水果图鉴", kCellHomePrefab, 4, {246, 296});
    EntryGrid<UIPanelTheme>(panels, "UIPanelTheme", "果汁配方", kCellThemePrefab, 3, {320, 380});
    BuildRecommendPanel(panels);
    BuildUserPanel(panels);
    switcher->SetIndex(0);

    RectTransform* bottomBar = EdgeBar("bottomBar", root, false, 216);
    Image* shade = Img("tabShade", bottomBar, {0, 0}, {1080, 216}, Color::FromBytes(236, 226, 216));
    dynamic_cast<RectTransform*>(shade->transform())->Stretch();
    // 208 high and 4 below the middle of a bar of 216, it covers all but the top 8, where the
    // shade shows as a thin line.
    Image* back = Img("tabBack", bottomBar, {0, -4}, {1080, 208}, Color::White());
    back->rectTransform()->SetAnchors({0, 0.5f}, {1, 0.5f});
    // Set again after the anchors: with anchors that span the parent, the old width of 1080 would
    // be added to the parent's width.
    back->rectTransform()->SetSizeDelta({0, 208});
    RectTransform* bar = UIFactory::CreateRect("tabGroup", bottomBar, {0, -4}, {1080, 180});
    auto* tabs = bar->gameObject()->AddComponent<UITabGroup>();
    // The first three are named from the catalogue; the last is the user's own.
    for (int i = 0; i < 3; ++i) Tab(bar, "tab" + std::to_string(i), -405.f + 270.f * static_cast<float>(i), "");
    Tab(bar, "tabUser", 405, "我的");

    auto* home = root->gameObject()->AddComponent<UIHome>();
    home->tabGroup = tabs;
    home->title = title;
    home->panelRoot = switcher;
    home->topImage = top;
    root->gameObject()->SetActive(true);
}

std::vector<std::shared_ptr<Sprite>> Sprites(const std::string& atlas, const std::string& prefix, int count) {
    std::vector<std::shared_ptr<Sprite>> out;
    // Picture numbers start at 1, so prefix "juice_" and count 8 give juice_1 at index 0 to
    // juice_8 at index 7. A null from Art is kept as an entry, so the later pictures hold their
    // places.
    for (int i = 1; i <= count; ++i) out.push_back(Art(atlas, prefix + std::to_string(i)));
    return out;
}

}  // namespace

WindowOptions CompanionWindowOptions() {
    WindowOptions o;
    o.title = URLConfig::gameName;
    return o;
}

void RegisterCompanionContent() {
    Prefabs::Register(kCellHomePrefab, [](GameObject& r) { BuildEntryCell<CellHome>(r, {246, 296}, false); });
    // Recipes use the same cell class as fruits, told apart by the isTheme flag and a larger size.
    Prefabs::Register(kCellThemePrefab, [](GameObject& r) { BuildEntryCell<CellHome>(r, {320, 380}, true); });
    Prefabs::Register(kCellRecommendPrefab, [](GameObject& r) { BuildEntryCell<CellRecommend>(r, {280, 340}, false); });
    Prefabs::Register(kCellDetailPrefab, BuildCellDetail);
    Prefabs::Register(kShowDetailsPrefab, BuildShowDetails);
    Prefabs::Register(kShowSignDetailPrefab, BuildShowSignDetail);
    Prefabs::Register(kRecommendPrefab, BuildRecommend);
    Prefabs::Register(kShowRecommendDetailPrefab, BuildShowRecommendDetail);
    Prefabs::Register(kDatiPrefab, BuildDati);
    // Only ties the name to the builder; the scene's objects are made when the scene is loaded.
    SceneManager::RegisterScene(kCompanionScene, BuildCompanionScene);
}

void BuildCompanionScene(Scene&) {
    // First of the scene's objects: it loads the tables when it wakes, before any window does.
    auto* config = GameObject::Create("EpConfigManager")->AddComponent<EpConfigManager>();
    for (const char* path : {"CSVRoot/CSVTypeData", "CSVRoot/CSVQuesion"})
        if (auto asset = LoadTextAsset(path)) config->csvList.push_back(std::move(*asset));

    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    auto* camera = camGo->AddComponent<Camera>();
    // Half the height of the view: 9.6 shows 19.2 units, one for each 100 of the 1920 reference
    // pixels.
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = Color::FromBytes(236, 226, 216);

    Canvas* canvas = UIFactory::CreateCanvas("Orvello", camera, 10);
    canvas->gameObject()->AddComponent<EpCanvasFit>();
    RectTransform* windows = UIFactory::CreateRect("Windows", canvas->transform());
    windows->Stretch();
    // Switched off before the manager is added, so that the manager wakes only at SetActive(true)
    // below, with its pictures, texts and templates in place.
    windows->gameObject()->SetActive(false);
    auto* manager = windows->gameObject()->AddComponent<EpGameManager>();
    std::vector<std::shared_ptr<Sprite>> fruits;
    // Keeps the order of kFruitPictures, so a picture's index here is its fruit's place in the
    // catalogue; code 101, for one, lands at index 4.
    for (int code : kFruitPictures) fruits.push_back(Art("Fruits", "fruit_" + std::to_string(code)));
    manager->icon = std::move(fruits);
    manager->iconTheme = Sprites("Companion", "juice_", 8);
    manager->iconRecommend = Sprites("Companion", "recommend_", 6);
    manager->recommendDatiTips = "果汁小问答";
    manager->recommendTips = "更多生活推荐";
    manager->recommendTitleTips = "生活推荐";
    for (const char* path : {kShowDetailsPrefab, kShowSignDetailPrefab, kRecommendPrefab, kShowRecommendDetailPrefab,
                             kDatiPrefab})
        manager->mTemplateList.emplace_back(Prefabs::Load(path));
    windows->gameObject()->SetActive(true);
    // Comes after the manager is active, because the recommendation panel reads its title from
    // EpGameManager::Instance while it is built.
    BuildHome(windows->transform());
}

}  // namespace content
