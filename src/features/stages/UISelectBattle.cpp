/*
 * Runs the chapter map: it loads one page per chapter, moves between pages, and keeps the energy,
 * star box and quest markers current. _OnShow rebuilds lstChapters, picks the stage to guide the
 * player to and opens a page through SwitchPage, which the arrows, drags and type buttons also end
 * in. During an animated switch two pages exist, and OnPageAnmDone removes the outgoing one.
 * Chapter pointers passed around here point into lstChapters, so they are good until the next
 * _OnShow. Game events arrive through the listeners joined in _OnShow and refresh just the parts
 * they touch.
 */
#include "features/stages/UISelectBattle.h"

#include <string>

#include "Msg/SetQuest.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/stages/UIBattleAutoPl.h"
#include "features/stages/UISelectBattleDetail.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "features/quest/GuideActionMgr.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuest.h"
#include "item/Item.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/PlayerPVEHistory.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Panel.h"
#include "scene/SceneConfMgr.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIFormRes.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kSel_EVENT_SCENE_PASS = 300101;
constexpr int32_t kSel_QUEST_STATUS_ACCEPTED = 2, kSel_QUEST_STATUS_SUCCESS = 3, kSel_QUEST_STATUS_DONE = 5, kSel_QUEST_STATUS_END = 7;
constexpr float kSel_kPageAnmSeconds = 0.4f;
constexpr int kSel_kNewPageDepth = 11, kSel_kOldPageDepth = 12;

// A page without a panel of its own is left at the depth it has.
void SelSetPageDepth(UISelectBattlePage* page, int depth) {
  if (widgets::Panel* pl = page->GetComponent<widgets::Panel>()) pl->SetDepth(depth);
}
// A page template may come turned or scaled: each page sits square at its parent's origin.
void SelPlaceAtParentOrigin(engine::Transform* t) {
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(engine::Quaternion::Identity());
  t->SetLocalScale({1, 1, 1});
}

const MainRole* SelMe() {
  PlayerManager* pm = PlayerManager::Cur();
  return pm ? pm->m_MainRole : nullptr;
}
const RoleQuest* SelQuest(int32_t idx) {
  RoleQuestMgr* q = RoleQuestMgr::Cur();
  return q ? q->FindByIndex(idx) : nullptr;
}
// A star box's quest: the role counter of the chapter's box holds its quest index.
int32_t SelBoxQuestIdx(int32_t chapter, int32_t box) {
  const MainRole* me = SelMe();
  // Keys are spaced ten per chapter: chapter 3, box 2 reads COUNTER_CHAPTER_QUEST + 32. Without a
  // role, or with the counter unset, the result is 0.
  return me ? me->GetCounterNum(UISelectBattle::COUNTER_CHAPTER_QUEST + 10 * chapter + box, 0) : 0;
}
// A stage with no history entry adds nothing, so the sum covers just the stages the player has a
// record for.
int32_t SelChapterStars(const std::vector<Config::SceneBase::Item>& stages) {
  int32_t n = 0;
  for (const auto& s : stages)
    if (const Def::Level* h = PlayerPVEHistory::Instance().FindByScene(s.idx())) n += h->star();
  return n;
}
// One reason is enough to lock the stage; the three flags go back to the caller so that it can say
// which one applies.
bool SelLocked(const Config::SceneBase::Item& s, bool& prev, bool& lvl, bool& prog) {
  SceneConfUtils::CheckPVELimited(&s, prev, lvl, prog);
  return prev || lvl || prog;
}
}  // namespace

void UISelectBattle::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  _instance = this;
  // These subscriptions last as long as the form is shown; _OnHide drops them together.
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<MainRoleNotifier>(this);
  mShown.Join(&RoleQuestMgr::Cur, this);
  if (auto* anm = gameObject()->GetComponent<widgets::Animator>()) anm->Play("FadeIn");
  AddTag("FullScreen");
  // Clearing the stage as well as hiding the panel keeps _RefreshEnergy from showing the cost of a
  // stage picked last time.
  if (UISelectBattleDetail* d = mBattleDetail.Get()) {
    d->gameObject()->SetActive(false);
    d->mPveConf.reset();
  }
  // Clearing this list ends the life of each chapter pointer handed out before, so it happens
  // before a page is chosen.
  lstChapters.clear();
  for (const auto& row : SceneConfMgr::Instance().GetAllChapters())
    if (row.type() == kTypeNormal || row.type() == kTypeElite) lstChapters.push_back(ChapterConfCached::Make(row));
  _DestroyPage(mBattlePageOld);
  _DestroyPage(mBattlePage);
  nGuidePveIdx = 0;
  const int32_t scene = fps ? fps->GetI("scene", 0) : 0;
  // The guided stage is taken from the first source that has one: the caller's parameter, then the
  // favoured scene, then the topmost quest if it is accepted and asks for a stage to be passed.
  if (scene != 0) nGuidePveIdx = scene;
  else if (GuideActionMgr::Instance().mFavorSceneIdx != 0) nGuidePveIdx = GuideActionMgr::Instance().mFavorSceneIdx;
  else if (const RoleQuest* top = RoleQuestMgr::Cur() ? RoleQuestMgr::Cur()->GetTopmostQuest() : nullptr)
    if (top->detail && top->detail->end_evt() == kSel_EVENT_SCENE_PASS && top->src.status() == kSel_QUEST_STATUS_ACCEPTED)
      nGuidePveIdx = top->detail->end_arg_a();
  const int32_t type = fps ? fps->GetI("type", -1) : -1;
  // A missing type becomes 0, which _AutoSelectPageOnInit takes as either kind of chapter.
  _AutoSelectPageOnInit(type == -1 ? 0 : type);
  _RefreshEnergy();
  _RefillChapQuestStatus();
  _RefreshChapquestStatus();
  if (const ChapterConfCached* c = CurChapter(); c && !c->stages.empty() && c->stages.front().cate() == kTypeNormal) {
    FormKit::Show(tranStar, true);
    ShowLevelStarView();
  }
  LogMgr::Log(LogMgr::LOG_SYSTEM, "stage form: " + std::to_string(lstChapters.size()) + " chapter(s), showing " +
                                      (CurChapter() ? CurChapter()->row.name() : std::string("none")));
  if (!fps) return;
  // With flag 1 the guided stage's detail opens at once. This needs the page already in place,
  // since the button is looked up on it.
  if (fps->GetI("flag", 0) == 1)
    if (UISelectBattleBtn* btn = GetCurQuestBtn()) OnClickBtnPve(btn);
  GuideActionMgr::Instance().SetFavorSceneIdx(0);
  StartCoroutine(crRebuild());
}

engine::Routine UISelectBattle::crRebuild() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UISelectBattle::_OnHide() {
  UIForm::_OnHide();
  // Another form of this class may have taken over _instance by now, so it is cleared just when it
  // still points here.
  if (_instance == this) _instance = nullptr;
  mShown.LeaveAll();
}

engine::Routine UISelectBattle::crHide() {
  if (auto* anm = gameObject()->GetComponent<widgets::Animator>()) {
    anm->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  // The pages go after the fade has run, so they stay visible while it plays. Without an animator
  // there is no wait.
  _DestroyPage(mBattlePageOld);
  _DestroyPage(mBattlePage);
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

// The handle is reset even when its page is already gone, so calling this on an empty handle does
// no harm.
void UISelectBattle::_DestroyPage(engine::Handle<UISelectBattlePage>& page) {
  if (UISelectBattlePage* p = page.Get()) engine().Destroy(p->gameObject());
  page.Reset();
}

// The page keeps its own chapter, so this finds the entry of lstChapters with the same index.
// Callers rely on getting that entry itself: _RefreshQuestStInPages compares its address.
const ChapterConfCached* UISelectBattle::CurChapter() const {
  UISelectBattlePage* p = mBattlePage.Get();
  if (!p || !p->mChapter) return nullptr;
  for (const auto& c : lstChapters)
    if (c.row.idx() == p->mChapter->row.idx()) return &c;
  return nullptr;
}

// Serials are counted within a type, so a normal and an elite chapter can share one. Null means
// there is no such neighbour, which is how the paging code finds the ends.
const ChapterConfCached* UISelectBattle::GetChapter(int32_t type, int32_t serial) const {
  for (const auto& c : lstChapters)
    if (c.row.type() == type && c.row.serial() == serial) return &c;
  return nullptr;
}

UISelectBattleBtn* UISelectBattle::GetCurQuestBtn() const {
  UISelectBattlePage* p = mBattlePage.Get();
  return p && nGuidePveIdx != 0 ? p->GetBtnByPveIdx(nGuidePveIdx) : nullptr;
}

bool UISelectBattle::_FirstStageOpen(const ChapterConfCached& c) const {
  bool a = false, b = false, d = false;
  // A chapter without stages counts as closed.
  return !c.stages.empty() && !SelLocked(c.stages.front(), a, b, d);
}

// The loop runs to the end, so the last chapter with an unlocked stage wins. If chapters 1 to 3
// are open and 4 is locked, 3 is shown, unless the guided stage lies in another chapter, which
// then takes precedence even if locked.
void UISelectBattle::_AutoSelectPageOnInit(int32_t type) {
  const ChapterConfCached* guided = nullptr;
  const ChapterConfCached* open = nullptr;
  for (const auto& c : lstChapters) {
    if (type != 0 && c.row.type() != type) continue;
    std::vector<const Config::SceneBase::Item*> all;
    for (const auto& s : c.stages) all.push_back(&s);
    // The hidden stage counts like the others, both for finding the guided stage and for calling a
    // chapter open.
    if (c.hide) all.push_back(&*c.hide);
    for (const auto* s : all) {
      if (nGuidePveIdx != 0 && s->idx() == nGuidePveIdx) guided = &c;
      bool a = false, b = false, d = false;
      if (!SelLocked(*s, a, b, d)) open = &c;
    }
  }
  // A player with everything locked still gets the first chapter of the list, whatever type was
  // asked for.
  if (!open && !lstChapters.empty()) open = &lstChapters.front();
  // A null second argument shows the page without the paging animation.
  SwitchPage(guided ? guided : open, nullptr);
  _RefreshNotices();
}

void UISelectBattle::_RefreshNotices() {
  RefreshArrow();
  _RefreshQuestStInPages();
}

// The page's template name is "PVEChap" followed by the chapter's res text. Null is returned when
// the template is missing or has no page component; in the second case the loaded object is
// destroyed so that it does not linger under the parent.
UISelectBattlePage* UISelectBattle::_GetPageRes(const ChapterConfCached& chapter, engine::GameObject* parent) {
  const std::string name = "PVEChap" + chapter.row.res();
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", name, parent ? parent->transform() : nullptr);
  if (!go) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "cant find page res:" + chapter.row.res());
    return nullptr;
  }
  auto* page = go->GetComponent<UISelectBattlePage>();
  if (!page) {
    engine().Destroy(go);
    return nullptr;
  }
  go->SetActive(true);
  go->SetName("p");
  SelPlaceAtParentOrigin(go->transform());
  page->mOwner = this;
  return page;
}

// A null old chapter replaces the page outright; otherwise both pages are kept and animated.
// Nothing happens for a null chapter or the one already shown.
void UISelectBattle::SwitchPage(const ChapterConfCached* chapter, const ChapterConfCached* old) {
  if (!chapter || chapter == old) return;
  const ChapterConfCached target = *chapter;  // the cache may not move, but a copy costs little
  bool flipped = false;
  if (old) {
    widgets::Animator* anm = anmPaging.Get();
    if (!anm) return;
    // An earlier switch may still be running. Its outgoing page is destroyed here, because the
    // handle is about to be overwritten and nothing else would remove it.
    _DestroyPage(mBattlePageOld);
    UISelectBattlePage* page = _GetPageRes(target, trPageParent.Get());
    // The handles move after the new page has loaded, so a missing template leaves the current
    // page in place.
    if (!page) return;
    mBattlePageOld = mBattlePage;
    mBattlePage = page;
    page->ShowChapter(target);
    // The outgoing page draws over the new one while the paging animation runs.
    SelSetPageDepth(page, kSel_kNewPageDepth);
    if (UISelectBattlePage* o = mBattlePageOld.Get()) {
      SelSetPageDepth(o, kSel_kOldPageDepth);
      if (trPageOldParent) {
        o->transform()->SetParent(trPageOldParent->transform(), false);
        SelPlaceAtParentOrigin(o->transform());
      }
    }
    // Within a type the serial decides the direction: going from 3 to 4 plays "Next", from 4 to 3
    // "Prev". A change of type plays "Flip" with its effect.
    if (old->row.type() == target.row.type()) {
      anm->Play(target.row.serial() > old->row.serial() ? "Next" : "Prev");
    } else {
      anm->Rebind();
      anm->Play("Flip");
      if (UIEffectObjSpawn* eff = effFlip.Get()) eff->PlayEffect();
      flipped = true;
    }
    // The animation's end event is not sent by every template: the outgoing page goes in time.
    Invoke("OnPageAnmDone", kSel_kPageAnmSeconds, [this] { OnPageAnmDone("timer"); });
  } else {
    _DestroyPage(mBattlePage);
    UISelectBattlePage* page = _GetPageRes(target, trPageParent.Get());
    if (!page) return;
    mBattlePage = page;
    page->ShowChapter(target);
  }
  const bool normal = !target.stages.empty() && target.stages.front().cate() == kTypeNormal;
  FormKit::Show(tranStar, normal);
  if (normal) ShowLevelStarView();
  // Both type buttons stay hidden during the flip, so they cannot start another one; OnPageAnmDone
  // brings the right one back.
  if (flipped) {
    FormKit::Show(btnPVENormal, false);
    FormKit::Show(btnPVEElite, false);
  } else {
    _RefreshSwitchPageBtns();
  }
  if (widgets::Label* l = txtRegion.Get()) l->SetText(target.row.name());
  if (widgets::Sprite* s = picRegion.Get()) s->SetSpriteName(target.row.type() == kTypeElite ? "tag02" : "tag01");
  // For normal chapters the script gets the serial and the stars earned over the chapter's stages.
  if (target.row.type() == kTypeNormal)
    ScriptMgr::Instance().ScriptStaticCall("ErrorReport.CheckStarRew",
                                           {lua::LuaValue(target.row.serial()), lua::LuaValue(SelChapterStars(target.stages))});
  LogMgr::Log(LogMgr::LOG_SYSTEM, "stage form: chapter " + std::to_string(target.row.idx()) + " " + target.row.name());
}

// Reached from the animation's end event or from the timer, whichever comes first. Cancelling the
// timer matters after an early event: left running, it could remove the outgoing page of the next
// switch in mid-animation.
void UISelectBattle::OnPageAnmDone(std::string_view) {
  CancelInvoke("OnPageAnmDone");
  _DestroyPage(mBattlePageOld);
  _RefreshSwitchPageBtns();
}

void UISelectBattle::_RefreshSwitchPageBtns() {
  const ChapterConfCached* c = CurChapter();
  // The buttons are handled as a set: if one of the four is missing, none is changed.
  if (!c || !btnPrev || !btnNext || !btnPVENormal || !btnPVEElite) return;
  // An arrow shows whenever the neighbour exists, locked or not; OnBtnNextChapt then tells the
  // player why a locked one does not open.
  FormKit::Show(btnNext, GetChapter(c->row.type(), c->row.serial() + 1) != nullptr);
  FormKit::Show(btnPrev, GetChapter(c->row.type(), c->row.serial() - 1) != nullptr);
  if (c->row.type() == kTypeElite) {
    FormKit::Show(btnPVENormal, true);
    FormKit::Show(btnPVEElite, false);
  } else {
    FormKit::Show(btnPVENormal, false);
    // Without any elite chapter there is nothing to open, and nothing to ask the scene rules.
    bool anyElite = false;
    for (const auto& ch : lstChapters) anyElite = anyElite || ch.row.type() == kTypeElite;
    FormKit::Show(btnPVEElite, anyElite && SceneConfUtils::IsElitePVEOpened());
  }
}

// The first stage of the next chapter decides whether it opens. Of several lock reasons the first
// is reported, in the order earlier stage, role level, progress. A chapter without stages is not
// checked.
void UISelectBattle::OnBtnNextChapt() {
  const ChapterConfCached* c = CurChapter();
  if (!c) return;
  const ChapterConfCached* next = GetChapter(c->row.type(), c->row.serial() + 1);
  if (!next) return;
  if (!next->stages.empty()) {
    bool prev = false, lvl = false, prog = false;
    SelLocked(next->stages.front(), prev, lvl, prog);
    if (prev) return HUDInfo::ShowErrorMsg(GameLang::GetText(266));
    if (lvl)
      return HUDInfo::ShowErrorMsg(TextFormat::Format(GameLang::GetText(267), next->stages.front().rolelv_limit()));
    if (prog) return HUDInfo::ShowErrorMsg(GameLang::GetText(268));
  }
  SwitchPage(next, c);
  _RefreshNotices();
}

// Going back has no lock check, unlike going forward.
void UISelectBattle::OnBtnPrevChapt() {
  const ChapterConfCached* c = CurChapter();
  if (!c) return;
  if (const ChapterConfCached* prev = GetChapter(c->row.type(), c->row.serial() - 1)) {
    SwitchPage(prev, c);
    _RefreshNotices();
  }
}

void UISelectBattle::OnBGDragEnd() {
  // Dragging left goes forward and dragging right goes back. A drag that ends within the
  // threshold, or exactly on it, leaves the page alone.
  if (vFlipDrag.x < -DRAG_PAGE_THRESH) OnBtnNextChapt();
  else if (vFlipDrag.x > DRAG_PAGE_THRESH) OnBtnPrevChapt();
}

void UISelectBattle::SwitchPVEType(int32_t type) {
  const ChapterConfCached* c = CurChapter();
  if (!c || c->row.type() == type) return;
  // Looks for the same serial in the other type, then steps down until a chapter's first stage is
  // open. From normal 5, with elite 5 and 4 locked and 3 open, elite 3 is shown; if none is open
  // the page stays.
  for (int32_t s = c->row.serial(); s >= 1; --s) {
    const ChapterConfCached* t = GetChapter(type, s);
    if (t && _FirstStageOpen(*t)) {
      SwitchPage(t, c);
      _RefreshNotices();
      return;
    }
  }
}

// Same search as SwitchPVEType, but the null old chapter makes the change without flip, effect or
// timer.
void UISelectBattle::SwitchPVETypeImmediate(int32_t type) {
  const ChapterConfCached* c = CurChapter();
  if (!c || c->row.type() == type) return;
  for (int32_t s = c->row.serial(); s >= 1; --s) {
    const ChapterConfCached* t = GetChapter(type, s);
    if (t && _FirstStageOpen(*t)) {
      SwitchPage(t, nullptr);
      _RefreshNotices();
      return;
    }
  }
}

void UISelectBattle::RefreshArrow() {
  UISelectBattleBtn* btn = GetCurQuestBtn();
  if (btn) {
    if (btn->goCurQuest) {
      // The marker is moved to its button before it is switched on, so it does not flash at a
      // former place.
      btn->goCurQuest->transform()->SetPosition(btn->transform()->position());
      btn->goCurQuest->SetActive(true);
    }
  }
  // Without a guided button on this page btn is null, and the loop then hides the markers of the
  // page's other buttons as well.
  if (UISelectBattlePage* p = mBattlePage.Get())
    for (UISelectBattleBtn* b : p->Buttons())
      if (b != btn && b->goCurQuest) b->goCurQuest->SetActive(false);
}

// The cost belongs to the stage held by the detail panel and is blank when there is none; the
// other label shows the bag's energy against the limit from the counter table.
void UISelectBattle::_RefreshEnergy() {
  UISelectBattleDetail* d = mBattleDetail.Get();
  if (widgets::Label* l = txtEnergyCost.Get())
    l->SetText(d && d->mPveConf ? std::to_string(SceneConfUtils::GetSceneCostEnergy(*d->mPveConf)) : "");
  const ItemPackage* bag = ItemPackage::Cur();
  if (widgets::Label* l = txtEnergy.Get())
    l->SetText(TextFormat::Format("{0}/{1}", bag ? bag->GetEnergyNum() : 0,
                                  CounterConf::Instance().GetCounterValue(CONST_PLAYER_STRENGTH, 0)));
}

// Makes three entries per normal chapter, one for each star box, holding the chapter's position in
// lstChapters and not its serial. The list must therefore be refilled whenever lstChapters is
// rebuilt. Status starts at 0 until _RefreshChapquestStatus reads it.
void UISelectBattle::_RefillChapQuestStatus() {
  lstChapQuest.clear();
  for (size_t i = 0; i < lstChapters.size(); ++i)
    if (lstChapters[i].row.type() == kTypeNormal)
      for (int32_t k = 1; k <= 3; ++k)
        lstChapQuest.push_back({int32_t(i), SelBoxQuestIdx(lstChapters[i].row.serial(), k), 0});
}

void UISelectBattle::_RefreshChapquestStatus() {
  // An entry whose quest the role does not have keeps the status it already holds.
  for (ChapterQuest& q : lstChapQuest)
    if (const RoleQuest* rq = SelQuest(q.nIdx)) q.nStatus = rq->src.status();
}

void UISelectBattle::_RefreshQuestStInPages() {
  const ChapterConfCached* c = CurChapter();
  bool prev = false, next = false;
  if (c && c->row.type() == kTypeNormal) {
    int32_t cur = -1;
    // The address comparison works because CurChapter returns a pointer into this same list.
    for (size_t i = 0; i < lstChapters.size(); ++i)
      if (&lstChapters[i] == c) cur = int32_t(i);
    for (const ChapterQuest& q : lstChapQuest) {
      // Just boxes ready to be claimed count. With the page at position 2, such a box at position
      // 0 lights the backward marker and one at 4 the forward marker; one on the page itself
      // lights neither.
      if (q.nStatus != kSel_QUEST_STATUS_SUCCESS) continue;
      if (q.nChap < cur) prev = true;
      if (q.nChap > cur) next = true;
    }
  }
  FormKit::Show(goNotifQuestPrev, prev);
  FormKit::Show(goNotifQuestNext, next);
}

void UISelectBattle::ShowLevelStarView() {
  // The notices are switched off first, so a box that has been claimed since the last call stops
  // moving; the loop below switches on those that are ready.
  for (auto& a : anmNotices)
    if (widgets::Animator* anm = a.Get()) anm->SetEnabled(false);
  const ChapterConfCached* c = CurChapter();
  if (!c || c->stages.empty()) return;
  const int32_t n = c->stages.front().chapter();
  for (int32_t box = 1; box <= 3; ++box) {
    const int32_t idx = SelBoxQuestIdx(n, box);
    QuestConfMgr::DetailRow detail = QuestConfMgr::Instance().GetQuestDetailConf(idx);
    // A box without quest details is skipped on its own, and the remaining boxes are still filled.
    if (!detail) {
      LogMgr::Log(LogMgr::LOG_DEBUG, GameLang::GetText(265));
      continue;
    }
    const RoleQuest* rq = SelQuest(idx);
    if (rq && rq->src.status() == kSel_QUEST_STATUS_SUCCESS && size_t(box - 1) < anmNotices.size())
      if (widgets::Animator* anm = anmNotices[size_t(box - 1)].Get()) {
        anm->SetEnabled(true);
        anm->Play("PVEStarBox");
      }
    const Player* me = SelMe();
    // The star counter belongs to the chapter, so the three boxes compare the same number with
    // their own targets.
    const int32_t earned = me ? me->GetCounterNum(COUNTER_CHAPTER_START + n, 0) : 0;
    widgets::Button* btn = size_t(box - 1) < btnBoxes.size() ? btnBoxes[size_t(box - 1)].Get() : nullptr;
    if (btn)
      if (auto* sb = btn->gameObject()->GetComponent<UIStarBox>())
        sb->ShowBoxInfo(rq, btn, detail->end_arg_b(), box, earned);
    // The bar is measured against the third box's target: 12 stars of 30 fill it to 0.4. A target
    // of 0 gives an empty bar instead of a division by zero.
    if (box == 3)
      if (widgets::ProgressBar* bar = proBar.Get())
        bar->SetValue(detail->end_arg_b() != 0 ? float(earned) / float(detail->end_arg_b()) : 0.f);
  }
}

void UISelectBattle::OnGainPassLevelAwards(int32_t box) {
  if (engine::GameObject* v = plStarView.Get(); v && !v->activeSelf()) v->SetActive(true);
  const ChapterConfCached* c = CurChapter();
  const int32_t n = c && !c->stages.empty() ? c->stages.front().chapter() : 0;
  const int32_t idx = SelBoxQuestIdx(n, box);
  if (!QuestConfMgr::Instance().GetQuestDetailConf(idx)) {
    // Each box has its own text here: 269, 270 and 271 for boxes 1 to 3.
    LogMgr::Log(LogMgr::LOG_DEBUG, GameLang::GetText(268 + box));
    return;
  }
  _ShowLevelStarAwardsInfo(idx);
}

void UISelectBattle::_ShowLevelStarAwardsInfo(int32_t questIdx) {
  QuestConfMgr::DetailRow d = QuestConfMgr::Instance().GetQuestDetailConf(questIdx);
  UIList* cells = uilstAwards.Get();
  // An unknown quest blanks the title and the cells and returns before mRoleQuestIdx is changed.
  if (!d) {
    if (widgets::Label* l = txtAwardsTitle.Get()) l->SetText("");
    if (cells) cells->Duplicate(0);
    return;
  }
  if (widgets::Label* l = txtAwardsTitle.Get()) l->SetText(TextFormat::Format(GameLang::GetText(272), d->end_arg_b()));
  // OnSendGetAwardsMsg claims the quest remembered here, so the panel has to be filled before its
  // claim button is of use.
  mRoleQuestIdx = questIdx;
  if (const RoleQuest* rq = SelQuest(questIdx))
    if (widgets::Label* l = txtStarType.Get()) {
      const int32_t st = rq->src.status();
      // Text 273 stands for a reward ready to claim, 274 for a quest done or ended, and 275 for
      // every other status.
      l->SetText(GameLang::GetText(st == kSel_QUEST_STATUS_SUCCESS ? 273
                                   : (st == kSel_QUEST_STATUS_DONE || st == kSel_QUEST_STATUS_END) ? 274
                                                                                       : 275));
    }
  std::vector<ItemPtr> items;
  // A reward index of 0 marks an unused slot, so a quest yields zero, one or two cells.
  if (d->reward_a() != 0) items.push_back(Item::CreateTempItem(d->reward_a(), d->num_a()));
  if (d->reward_b() != 0) items.push_back(Item::CreateTempItem(d->reward_b(), d->num_b()));
  if (!cells) return;
  cells->Duplicate(int(items.size()));
  for (size_t i = 0; i < items.size(); ++i)
    if (auto* cell = dynamic_cast<UIItemButton*>(cells->At(int(i)))) cell->ShowItemContent(items[i]);
}

void UISelectBattle::OnSendGetAwardsMsg() {
  const RoleQuest* rq = mRoleQuestIdx ? SelQuest(mRoleQuestIdx) : nullptr;
  // The status is read again at the click, since it may have changed while the panel was open. The
  // panel closes whether or not a request was sent.
  if (rq && rq->src.status() == kSel_QUEST_STATUS_SUCCESS) {
    Msg::SetQuest::Req req;
    req.set_idx(mRoleQuestIdx);
    req.set_status(kSel_QUEST_STATUS_DONE);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetQuest.Req", req);
    UIWaitBlock::ShowUI(GameLang::GetText(276));
  }
  OnCloseStarView();
}

void UISelectBattle::OnCloseStarView() { FormKit::Show(plStarView, false); }

void UISelectBattle::OnOpenCharge() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
}

void UISelectBattle::OnClose() {
  // The form manager does the hiding when there is one; without it the form hides itself.
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
  else DoHideUI(false);
}

// A button without a stage opens nothing. The energy text is refreshed last because it reads the
// stage held by the detail panel.
void UISelectBattle::_OpenDetail(UISelectBattleBtn* button) {
  UISelectBattleDetail* d = mBattleDetail.Get();
  if (!d || !button || !button->mPveConf) return;
  d->goParent = gameObject();
  d->gameObject()->SetActive(true);
  d->ShowPve(&*button->mPveConf);
  _RefreshEnergy();
}

void UISelectBattle::OnClickBtnPve(UISelectBattleBtn* button) { _OpenDetail(button); }

void UISelectBattle::OnClickHideBtnPve(UISelectBattleBtn* button) {
  _OpenDetail(button);
  if (UISelectBattleDetail* d = mBattleDetail.Get()) d->isHidePve = true;
}

void UISelectBattle::OnClickBtnPveCannotEnter(UISelectBattleBtn*) { HUDInfo::ShowErrorMsg(GameLang::GetText(1145)); }

void UISelectBattle::ShowBattleWarnTip(int32_t current, int32_t recommended, const Config::SceneBase::Item& stage) {
  LogMgr::Log(LogMgr::LOG_SYSTEM, "stage form: warning before " + std::to_string(stage.idx()) + ", combat " +
                                      std::to_string(current) + " of " + std::to_string(recommended));
  // std::any takes its own copy of the stage, so the tip does not depend on the caller's row
  // staying alive.
  if (UILobby* hub = Lobby::UI()) hub->InvokeBattleFailTips(current, recommended, std::any(stage));
}

void UISelectBattle::OnItemAdd(const ItemPtr& it, int32_t) {
  // Item updates and removals are sent through here as well. The zeros are mere fillers, since
  // OnNumericChange looks at the index alone.
  if (it && it->src.idx() == ITEM_AUTOLEVEL) OnNumericChange(ITEM_AUTOLEVEL, 0, 0, 0);
}
void UISelectBattle::OnItemUpdate(const ItemPtr&, const ItemPtr& it, int32_t o) { OnItemAdd(it, o); }
void UISelectBattle::OnItemDel(const ItemPtr& it, int32_t o) { OnItemAdd(it, o); }

void UISelectBattle::OnNumericChange(int32_t idx, int32_t, int32_t, int32_t) {
  UISelectBattleDetail* d = mBattleDetail.Get();
  // The automatic battle panel is refreshed just while the detail panel is switched on.
  if (idx == ITEM_AUTOLEVEL && d && d->gameObject()->activeSelf())
    if (UIBattleAutoPl* pl = d->uiBattleAuto.Get()) pl->RefreshUI();
  if (idx == ITEM_ENERGY) _RefreshEnergy();
}

// The stored statuses must be renewed before the page markers, which are worked out from them.
void UISelectBattle::OnQuestChanged() {
  ShowLevelStarView();
  _RefreshChapquestStatus();
  _RefreshQuestStInPages();
}

// Role level is one of the lock reasons, so the page shows its chapter again to bring its stages
// up to date.
void UISelectBattle::OnLevelChange(int32_t, int32_t) {
  if (UISelectBattlePage* p = mBattlePage.Get(); p && p->mChapter) p->ShowChapter(*p->mChapter);
}

void UISelectBattle::OnCounterUpdate(const Def::Counter*, const Def::Counter&) {
  if (UISelectBattleDetail* d = mBattleDetail.Get(); d && d->gameObject()->activeSelf()) d->OnCounterUpdate();
}

void UISelectBattle::OnPlayerVipInfoChange() {
  if (UISelectBattlePage* p = mBattlePage.Get()) p->RefreshStatus();
}

bool UISelectBattle::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // The sender is null for messages that do not come from a stage button; the handlers that take
  // it cope with that. Drag and animation messages read their own kind of argument from arg
  // instead.
  auto* btn = dynamic_cast<UISelectBattleBtn*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
  if (name == "OnClickBtnPve") OnClickBtnPve(btn);
  else if (name == "OnClickHideBtnPve") OnClickHideBtnPve(btn);
  else if (name == "OnClickBtnPveCannotEnter") OnClickBtnPveCannotEnter(btn);
  else if (name == "OnBtnPVENormal") OnBtnPVENormal();
  else if (name == "OnBtnPVEElite") OnBtnPVEElite();
  else if (name == "OnBtnPrevChapt") OnBtnPrevChapt();
  else if (name == "OnBtnNextChapt") OnBtnNextChapt();
  else if (name == "OnBGDragStart") OnBGDragStart();
  else if (name == "OnBGDrag") OnBGDrag(widgets::ArgOr(arg, engine::Vector2{}));
  else if (name == "OnBGDragEnd") OnBGDragEnd();
  else if (name == "OnGainPassLevelAwards1") OnGainPassLevelAwards(1);
  else if (name == "OnGainPassLevelAwards2") OnGainPassLevelAwards(2);
  else if (name == "OnGainPassLevelAwards3") OnGainPassLevelAwards(3);
  else if (name == "OnSendGetAwardsMsg") OnSendGetAwardsMsg();
  else if (name == "OnCloseStarView") OnCloseStarView();
  else if (name == "OnOpenCharge") OnOpenCharge();
  else if (name == "OnClose" || name == "OnBack") OnClose();
  else if (name == "OnPageAnmDone") OnPageAnmDone(widgets::ArgOr(arg, std::string()));
  else return false;
  return true;
}
