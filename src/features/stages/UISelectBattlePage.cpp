/*
 * Draws one chapter of the stage map and the star boxes that go with it. ChapterConfCached::Make
 * copies the chapter's rows; ShowChapter puts buttons on the page's markers and fills them, and
 * RefreshStatus then walks them in order to decide which are open, which one is shown locked and
 * which are hidden. Filling must come first, since the walk reads the stage stored in the button.
 * The hidden stage has a button of its own, opened by the stars summed over the chapter. A click
 * sends the button, under the event name it was given, to the owner form.
 */
#include "features/stages/UISelectBattlePage.h"

#include "actor/SceneConfUtils.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/stages/UISelectBattle.h"
#include "features/stages/UISelectBattleDetail.h"
#include "features/quest/RoleQuest.h"
#include "lobby/PlayerPVEHistory.h"
#include "platform/widgets/Atlas.h"
#include "scene/SceneConfMgr.h"
#include "ui/FormKit.h"
#include "ui/UIUtils.h"

namespace {
// Stars needed over the whole chapter: 3 + 3 + 3 opens the hidden stage, 3 + 3 + 2 does not.
constexpr int32_t kPage_kHideStarsNeeded = 9;
}  // namespace

ChapterConfCached ChapterConfCached::Make(const Config::SceneChapter::Item& row) {
  ChapterConfCached c;
  c.row = row;
  // Null entries are dropped, so positions in stages close up and match the order of the buttons.
  // A hidescene of 0 means no hidden stage, and an id without a scene row also leaves hide empty.
  for (const auto* s : SceneConfMgr::Instance().GetPVEByChapter(row.idx()))
    if (s) c.stages.push_back(*s);
  if (row.hidescene() != 0)
    if (const auto* h = SceneConfMgr::Instance().GetSceneConf(row.hidescene())) c.hide = *h;
  return c;
}

// ---------------------------------------------------------------- stage button

void UISelectBattleBtn::ShowPveContent(const Config::SceneBase::Item* stage) {
  // Old stage and history are dropped before anything else, because list buttons are reused. A
  // null stage switches the object off and leaves mPveConf empty, which is how the page's other
  // methods know to pass over it.
  mPveConf.reset();
  mHist.reset();
  FormKit::Show(goCurQuest, false);
  if (!stage) {
    gameObject()->SetActive(false);
    return;
  }
  mPveConf = *stage;
  gameObject()->SetActive(true);
  if (widgets::Label* l = txtPveName.Get()) {
    // The name starts out hidden; ShowAsLastEnabled or SetPveLimited brings the label up later.
    // The colour goes back to white because a locked button may have painted it.
    l->gameObject()->SetActive(false);
    l->SetText(stage->name());
    l->SetColor({1, 1, 1, 1});
  }
  if (widgets::Label* l = txtBE.Get())
    l->SetText(TextFormat::Format(GameLang::GetText(294), SceneConfUtils::GetRecommendCombat(*stage)));
  _Tint(UIDef::COLOR_FUNCTION_NORMAL);
  FormKit::Show(picBoss, !stage->boss().empty());
  if (const Def::Level* h = PlayerPVEHistory::Instance().FindByScene(stage->idx())) mHist = *h;
  _ShowRemark();
  FormKit::Show(picLock, false);
}

void UISelectBattleBtn::ShowHidePveContent(const Config::SceneBase::Item* stage) {
  if (!stage) {
    // Without a stage just the icon turns grey; the other contents stay as they were.
    if (widgets::Sprite* s = picIcon.Get()) s->SetColor(UIDef::COLOR_FUNCTION_GRAY);
    return;
  }
  ShowPveContent(stage);
  // The fill above hides the name, so it is turned on again afterwards; the hidden stage shows its
  // name whether open or not.
  if (widgets::Label* l = txtPveName.Get()) l->gameObject()->SetActive(true);
}

void UISelectBattleBtn::_ShowRemark() {
  widgets::Sprite* star = picStar.Get();
  if (!star) return;
  star->gameObject()->SetActive(mHist.has_value());
  if (!mHist) return;
  // The strip's width is the width of one star times the stars won: a sprite of 20 with 3 stars
  // gives 60. The unit is taken from the atlas because the widget's own width already holds an
  // earlier product, and a second pass would turn 60 into 180.
  int w = star->width();
  if (widgets::Atlas* a = star->atlas())
    if (const widgets::AtlasSprite* sp = a->GetSprite(star->spriteName())) w = sp->width;
  star->SetWidth(w * mHist->star());
}

void UISelectBattleBtn::_Tint(engine::Color c) {
  if (widgets::Sprite* s = picIcon.Get()) s->SetColor(c);
  if (widgets::Sprite* s = picBoss.Get()) s->SetColor(c);
}

void UISelectBattleBtn::SetPveLimited(bool bByPrev, bool bByRoleLevel, bool bByProgress) {
  bLimitedByHistory = true;
  _Tint(UIDef::COLOR_FUNCTION_GRAY);
  FormKit::Show(picLock, true);
  if (auto* b = gameObject()->GetComponent<widgets::Button>()) b->SetIsEnabled(false);
  // The required level replaces the name when role level is the sole barrier. If an earlier stage
  // or the progress also blocks, the label is left as it is, since reaching the level would not
  // open the stage.
  if (!bByPrev && bByRoleLevel && !bByProgress && mPveConf)
    if (widgets::Label* l = txtPveName.Get()) {
      l->gameObject()->SetActive(true);
      l->SetText(TextFormat::Format(GameLang::GetText(295), mPveConf->rolelv_limit()));
      l->SetColor(UIUtils::COLOR_CANT_DO);
    }
}

void UISelectBattleBtn::SetPveUnlimited() {
  bLimitedByHistory = false;
  _Tint(UIDef::COLOR_FUNCTION_NORMAL);
  if (auto* b = gameObject()->GetComponent<widgets::Button>()) b->SetIsEnabled(true);
}

void UISelectBattleBtn::ShowAsLastEnabled(bool last) {
  if (widgets::Label* l = txtPveName.Get()) l->gameObject()->SetActive(last);
}

bool UISelectBattleBtn::IsButtonEnabled() const {
  // The widget's state decides; the history flag stands in when the object carries no Button.
  auto* b = gameObject()->GetComponent<widgets::Button>();
  return b ? b->isEnabled() : !bLimitedByHistory;
}

void UISelectBattleBtn::OnClick() {
  if (!IsButtonEnabled()) return;
  // Cast to engine::Component*, the type under which the receiving form reads the argument.
  widgets::SendMessage(goEvent.Get(), sEvent, static_cast<engine::Component*>(this));
}

bool UISelectBattleBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}

// ---------------------------------------------------------------- page

std::vector<UISelectBattleBtn*> UISelectBattlePage::Buttons() const {
  std::vector<UISelectBattleBtn*> out;
  if (UIList* l = uilstBtns.Get())
    for (int i = 0; i < l->ActiveCount(); ++i)
      if (auto* b = dynamic_cast<UISelectBattleBtn*>(l->At(i))) out.push_back(b);
  return out;
}

void UISelectBattlePage::ShowChapter(const ChapterConfCached& chapter) {
  UIList* list = uilstBtns.Get();
  engine::GameObject* pos = trPosParent.Get();
  if (!list || !pos) return;
  // The markers only lend their positions and their number, so their parent is hidden. Their
  // count, not the stage count, sets how many buttons there are.
  pos->SetActive(false);
  mChapter = chapter;
  engine::Transform* path = trPathParent ? trPathParent->transform() : nullptr;
  const int n = pos->transform()->childCount();
  if (!path || path->childCount() != n)
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Page path dot not match:" + std::to_string(chapter.row.idx()));
  list->Duplicate(n);
  for (int i = 0; i < n; ++i) {
    auto* btn = dynamic_cast<UISelectBattleBtn*>(list->At(i));
    if (!btn) continue;
    btn->nIndexInPage = i;
    btn->transform()->SetPosition(pos->transform()->GetChild(i)->position());
    btn->trPath = path && i < path->childCount() ? path->GetChild(i)->gameObject() : nullptr;
    btn->goEvent = mOwner ? mOwner->gameObject() : nullptr;
    btn->sEvent = "OnClickBtnPve";
    // With 10 markers and 8 stages, buttons 8 and 9 get null and switch themselves off.
    btn->ShowPveContent(size_t(i) < chapter.stages.size() ? &chapter.stages[size_t(i)] : nullptr);
  }
  RefreshStatus();
  ShowHideBtn(chapter.stages, chapter);
}

void UISelectBattlePage::RefreshStatus() {
  // Collects the buttons that carry a stage, then finds the first limited one. With five stages
  // and the fourth limited, the first two open without a name, the third opens with its name and
  // becomes curBtn, the fourth shows locked and the fifth is hidden with its path.
  std::vector<UISelectBattleBtn*> btns;
  for (UISelectBattleBtn* b : Buttons())
    if (b->gameObject()->activeSelf() && b->mPveConf) btns.push_back(b);
  int last = -1;
  bool prev = false, lvl = false, prog = false;
  size_t stop = btns.size();
  for (size_t i = 0; i < btns.size(); ++i) {
    SceneConfUtils::CheckPVELimited(&*btns[i]->mPveConf, prev, lvl, prog);
    if (prev || lvl || prog) {
      stop = i;
      break;
    }
    last = int(i);
  }
  auto path = [](UISelectBattleBtn* b, bool on) {
    b->gameObject()->SetActive(on);
    if (engine::GameObject* p = b->trPath.Get()) p->SetActive(on);
  };
  for (int i = 0; i < last; ++i) {
    path(btns[size_t(i)], true);
    btns[size_t(i)]->SetPveUnlimited();
    btns[size_t(i)]->ShowAsLastEnabled(false);
  }
  if (last >= 0) {
    path(btns[size_t(last)], true);
    btns[size_t(last)]->SetPveUnlimited();
    btns[size_t(last)]->ShowAsLastEnabled(true);
    // When the very first stage is limited nothing is open, and curBtn keeps its former value.
    curBtn = btns[size_t(last)];
  }
  const size_t next = size_t(last + 1);
  if (next < btns.size()) {
    path(btns[next], true);
    // Hides the label first, as SetPveLimited may turn it on again to show the required level.
    btns[next]->ShowAsLastEnabled(false);
    if (next != stop) SceneConfUtils::CheckPVELimited(&*btns[next]->mPveConf, prev, lvl, prog);
    btns[next]->SetPveLimited(prev, lvl, prog);
  }
  for (size_t i = next + 1; i < btns.size(); ++i) path(btns[i], false);
}

void UISelectBattlePage::ShowHideBtn(const std::vector<Config::SceneBase::Item>& lstPVE, const ChapterConfCached& chpt) {
  int32_t stars = 0;
  for (const auto& s : lstPVE)
    if (const Def::Level* h = PlayerPVEHistory::Instance().FindByScene(s.idx())) stars += h->star();
  UISelectBattleBtn* btn = pveHideBtn.Get();
  if (!btn) return;
  if (!chpt.hide) {
    btn->gameObject()->SetActive(false);
    return;
  }
  btn->gameObject()->SetActive(true);
  btn->goEvent = mOwner ? mOwner->gameObject() : nullptr;
  const bool open = stars >= kPage_kHideStarsNeeded;
  // The button stays clickable while closed; the other event name lets the owner answer with a
  // refusal.
  btn->sEvent = open ? "OnClickHideBtnPve" : "OnClickBtnPveCannotEnter";
  btn->ShowHidePveContent(&*chpt.hide);
  // Comes after the fill, which sets picBoss from the stage row and would undo this choice.
  FormKit::Show(btn->picIcon, !open);
  FormKit::Show(btn->picBoss, open);
}

UISelectBattleBtn* UISelectBattlePage::GetBtnByPveIdx(int32_t idx) const {
  // A stage on a hidden button is not found, so callers have to expect null.
  for (UISelectBattleBtn* b : Buttons())
    if (b->gameObject()->activeSelf() && b->mPveConf && b->mPveConf->idx() == idx) return b;
  return nullptr;
}

// ---------------------------------------------------------------- star box

void UIStarBox::ShowNormalInfo() {
  if (widgets::Sprite* s = picBox.Get()) s->SetSpriteName(sClosed);
  FormKit::Show(picNotif, false);
}

void UIStarBox::ShowBoxInfo(const RoleQuest* roleQuest, widgets::Button* btn, int32_t stars, int32_t index,
                            int32_t curStars) {
  // Pictures exist by name for boxes 1 to 4: index 2 gives BattleSelect/bkbox2 and
  // BattleSelect/bkbox2_open. The names must be set before ShowNormalInfo, which draws sClosed.
  const bool known = index >= 1 && index <= 4;
  sClosed = known ? "BattleSelect/bkbox" + std::to_string(index) : "";
  sOpen = known ? sClosed + "_open" : "";
  ShowNormalInfo();
  if (!roleQuest) return;
  widgets::Label* num = txtStarNum.Get();
  if (num) {
    num->SetText(TextFormat::Format("{0}/{1}", curStars, stars));
    num->gameObject()->SetActive(true);
  }
  if (btn) btn->SetIsEnabled(true);
  // Status 3 swaps the star count for the notice mark; 5 and 7 show the open box and disable its
  // button. Other values keep the closed box with a count such as 4/9.
  const int32_t st = roleQuest->src.status();
  if (st == 3) {
    if (num) num->gameObject()->SetActive(false);
    FormKit::Show(picNotif, true);
  } else if (st == 5 || st == 7) {
    if (num) num->gameObject()->SetActive(false);
    FormKit::Show(picNotif, false);
    if (btn) btn->SetIsEnabled(false);
    if (widgets::Sprite* s = picBox.Get()) s->SetSpriteName(sOpen);
  }
}
