// Small widgets: rank pictures and numbers, VIP digits, and digit strips.
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Panel.h"
#include "ui/UIFixture.h"
#include "ui/UISmallWidgets.h"

namespace {

using SmallWidgetsTest = UITest;

// The cases run in order on one picture, so each starts from what the one before left. Rank 0
// comes first to show that it keeps the sprite set beforehand, and the ranks after 3 show that
// hiding the picture does not change its sprite name.
TEST_F(SmallWidgetsTest, RankPictureOrNumber) {
  engine::GameObject* go = eng->CreateGameObject("Rank");
  auto* rank = go->AddComponent<UIRankNum>();
  auto* txt = go->AddComponent<widgets::Label>();
  engine::GameObject* picGo = eng->CreateGameObject("Pic");
  auto* pic = picGo->AddComponent<UIImageFrame>();
  pic->lstSprite = {"r1", "r2", "r3"};
  pic->SetSpriteName("keep");
  rank->txtNum = txt;
  rank->picRank = pic;
  struct Case {
    int num;
    bool picShown;
    const char* sprite;
    const char* text;
  };
  // Three sprites cover ranks 1 to 3, with rank n using entry n - 1: rank 2 gives "r2" and rank 3
  // gives "r3". Rank 4 is one past the list, so the picture is switched off and the label shows
  // the number. A negative rank takes the same path but shows "-".
  const Case cases[] = {{0, true, "keep", ""}, {2, true, "r2", ""}, {3, true, "r3", ""}, {4, false, "r3", "4"},
                        {-1, false, "r3", "-"}, {120, false, "r3", "120"}};
  for (const Case& c : cases) {
    rank->ShowRank(c.num);
    EXPECT_EQ(picGo->activeSelf(), c.picShown) << c.num;
    EXPECT_EQ(pic->spriteName(), c.sprite) << c.num;
    EXPECT_EQ(txt->text(), c.text) << c.num;
  }
}

TEST_F(SmallWidgetsTest, VipDigits) {
  engine::GameObject* go = eng->Instantiate(Tmpl(R"({"name": "Vip",
    "components": [{"type": "UIVipNumber", "fields": {"picVip1": {"ref": "D1"}, "picVip2": {"ref": "D2"}, "sPrefix": "vip_"}}],
    "children": [{"name": "D1", "components": [{"type": "widgets.Sprite"}]}, {"name": "D2", "components": [{"type": "widgets.Sprite"}]}]})"));
  ASSERT_TRUE(go);
  auto* vip = go->GetComponent<UIVipNumber>();
  // The result of each lookup is used without a null check, so the names must match the children
  // in the template.
  auto digit = [&](const char* n) { return go->transform()->Find(n)->gameObject()->GetComponent<widgets::Sprite>(); };
  // In the starting mode zero counts as a number: the first sprite shows it and the second,
  // unused, is switched off.
  vip->ShowVip(0);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(digit("D1")->spriteName(), "vip_0");
  EXPECT_FALSE(digit("D2")->gameObject()->activeSelf());
  // 12 is split into 1 and 2, and each digit is appended to the prefix to form a sprite name. The
  // second sprite was off after the zero and must come back on.
  vip->ShowVip(12);
  EXPECT_EQ(digit("D1")->spriteName(), "vip_1");
  EXPECT_EQ(digit("D2")->spriteName(), "vip_2");
  EXPECT_TRUE(digit("D2")->gameObject()->activeSelf());
  // In this mode zero switches off the whole object, not one digit, so the next nonzero number has
  // to switch it on again.
  vip->mode = static_cast<int>(UIVipNumber::eMode::zerohide);
  vip->ShowVip(0);
  EXPECT_FALSE(go->activeSelf());
  vip->ShowVip(5);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(digit("D1")->spriteName(), "vip_5");
}

TEST_F(SmallWidgetsTest, NumberTextureWidthAndPivots) {
  engine::GameObject* root = eng->CreateGameObject("Root");
  root->AddComponent<widgets::Panel>();
  engine::GameObject* go = eng->CreateGameObject("Num");
  go->transform()->SetParent(root->transform());
  auto* num = go->AddComponent<UINumberTexture>();
  // One width for each digit from 0 to 9, 20 each.
  num->arNumWidth = std::vector<int>(10, 20);
  num->nCharSpace = 2;
  // Five columns and two rows make each digit's cell 0.2 wide and 0.5 high in texture coordinates.
  num->nSrcTexSegmentX = 5;
  num->nSrcTexSegmentY = 2;
  num->SetHeight(30);
  num->SetText("12x");  // 'x' draws as 9
  Frames(1);
  EXPECT_EQ(num->geometry().vertexCount(), 0);  // no texture: nothing drawn
  num->SetMainTexture(std::make_shared<widgets::Texture>());
  num->SetText("120");
  // Three digits of 20 and two gaps of 2: 60 + 4 = 64. No frame has run since SetText, so the
  // width does not wait for the next draw.
  EXPECT_EQ(num->width(), 64);
  struct Case {
    widgets::Pivot pivot;
    float left, right;
  };
  // The pivot is where x = 0 falls on the 64 wide strip: Right puts the strip at -64 to 0, Center
  // at -32 to 32.
  const Case cases[] = {{widgets::Pivot::Right, -64, 0}, {widgets::Pivot::BottomLeft, 0, 64}, {widgets::Pivot::Center, -32, 32}};
  for (const Case& c : cases) {
    num->SetPivot(c.pivot);
    Frames(1);
    const widgets::Geometry& g = num->geometry();
    // Four vertices for each digit, so three digits give 12. The assertion stops the test before
    // index 11 is read from a shorter list.
    ASSERT_EQ(g.vertexCount(), 12);
    EXPECT_FLOAT_EQ(g.verts[0].x, c.left);
    EXPECT_FLOAT_EQ(g.verts[11].x, c.right);
    // Half of the height of 30. It holds for BottomLeft too, so these pivots move the strip
    // sideways but not up or down.
    EXPECT_FLOAT_EQ(g.verts[1].y, 15);
  }
  const widgets::Geometry& g = num->geometry();
  // A digit's vertices run bottom left, top left, top right, bottom right. Vertex 3 is thus the
  // right side of the first digit and vertex 4 the left side of the second.
  EXPECT_FLOAT_EQ(g.verts[4].x - g.verts[3].x, 2);  // the gap between the first two digits
  // digit 2 sits in column 2 of the top row, 0 in column 0
  EXPECT_EQ(g.uvs[4], engine::Vector2(0.4f, 0.5f));
  EXPECT_EQ(g.uvs[6], engine::Vector2(0.6f, 1.0f));
  num->SetText("9");  // the bottom row
  Frames(1);
  // 9 is in column 4 of the second row: u = 4 * 0.2 = 0.8, and v = 0 at the bottom.
  EXPECT_EQ(num->geometry().uvs[0], engine::Vector2(0.8f, 0));
  EXPECT_EQ(num->width(), 20);
}

}  // namespace

namespace {

TEST_F(SmallWidgetsTest, TypeWriterReveals) {
  engine::GameObject* go = eng->CreateGameObject("Typer");
  auto* txt = go->AddComponent<widgets::Label>();
  auto* tw = go->AddComponent<UILabelTypeWriter>();
  tw->sIgnore = "##";
  std::string said;
  // Collects the characters announced while typing. The narrowing cast loses nothing, as the text
  // is plain ASCII.
  tw->CBShowChar = [&](char32_t c) { said += static_cast<char>(c); };
  tw->ShowText("abcdefghij##klmnopqrstuvwxyz0123456789ABCD");
  EXPECT_EQ(txt->visibleCharacters(), 0);
  // The "##" named in sIgnore is already removed from the cached text before the first character
  // shows, so it takes up no typing time.
  EXPECT_EQ(tw->sTextCached.find('#'), std::string::npos);
  EXPECT_TRUE(tw->IsDoing());
  Frames(5);  // 0.5 s at 30 a second
  EXPECT_EQ(txt->visibleCharacters(), 15);
  EXPECT_FALSE(said.empty());
  tw->FastForwardToChar('z');
  // counted in the processed text, the wrapping's line breaks included
  EXPECT_EQ(txt->visibleCharacters(), static_cast<int>(tw->sTextCached.find('z')) + 1);
  tw->FastForwardToChar('%');  // not there: everything
  EXPECT_EQ(txt->visibleCharacters(), static_cast<int>(tw->sTextCached.size()));
  EXPECT_FALSE(tw->IsDoing());

  tw->fSpecWaitSec = 0.25f;  // a pause before typing
  tw->ShowText("hello");
  // Three frames make 0.3 s, past the pause of 0.25 s, yet nothing shows. The 0.05 s left over is
  // not spent on typing; the next full frame gives 0.1 * 30 = 3 characters.
  Frames(3);
  EXPECT_EQ(txt->visibleCharacters(), 0);
  Frames(1);
  EXPECT_EQ(txt->visibleCharacters(), 3);
  tw->FastForward();
  EXPECT_EQ(txt->visibleCharacters(), 5);
}

}  // namespace
