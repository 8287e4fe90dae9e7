/*
 * Fills the fort map and keeps it current while the form is shown. Showing it joins the rank
 * lists, lays out one button per fort row, asks for the forts' rank lists and starts the phase
 * count-down. Replies come back through OnRankUpdate, which lays the map out again with the
 * leading guilds while the war is open. A poll in Update swaps the buttons' level pictures for
 * their accounting labels by the war timer, and a count-down that runs out picks the next phase. A
 * pressed button hands its own fort row to the shared detail panel.
 */
#include "features/standings/UIGuildWar.h"

#include <string>

#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "features/quest/SysTimerConf.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "scene/SceneConfMgr.h"
#include "ui/FormKit.h"
#include "ui/UIFormManager.h"

// ---------------------------------------------------------------- a fort button

void UIGuildWarBtn::RegisterFields(engine::ComponentTypeBuilder<UIGuildWarBtn>& b) {
  b.Field("csTypes", &UIGuildWarBtn::csTypes)
      .Field("txtName", &UIGuildWarBtn::txtName)
      .Field("picGuildLevel", &UIGuildWarBtn::picGuildLevel)
      .Field("imgGuildBG", &UIGuildWarBtn::imgGuildBG)
      .Field("txtGuildName", &UIGuildWarBtn::txtGuildName)
      .Field("txtAccounting", &UIGuildWarBtn::txtAccounting)
      .Field("mGuildWarDetail", &UIGuildWarBtn::mGuildWarDetail);
}

// The frame number is recorded even when the picture widget is missing, so nLevelFrame tells what
// was asked for.
void UIGuildWarBtn::_LevelFrame(int n) {
  nLevelFrame = n;
  if (UIImageFrame* f = picGuildLevel.Get()) f->SetSprite(n);
}

void UIGuildWarBtn::_BgFrame(int n) {
  nBgFrame = n;
  if (UIImageFrame* f = imgGuildBG.Get()) f->SetSprite(n);
}

// Gives the button its fort but no guild: the level picture and the accounting label are both
// hidden here, and ShowGuildWar follows up with one of the two ShowGuildInfo methods. A null row
// hides the whole button.
void UIGuildWarBtn::ShowWarBtn(UIGuildWarDetail::SceneRowPtr sb) {
  if (!sb) {
    ShowNullBtn();
    return;
  }
  gameObject()->SetActive(true);
  mSceneBase = std::move(sb);
  if (widgets::Label* l = txtName.Get()) l->SetText(mSceneBase->name());
  FormKit::Show(picGuildLevel, false);
  FormKit::Show(txtAccounting, false);
  const int32_t sn = mSceneBase->sn();
  // The main fort stands out, the two next to it less, the others least.
  const float scale = sn == 1 ? 1.0f : (sn == 2 || sn == 3) ? 0.8f : 0.75f;
  // Fort 1 gets look 0 at full size, fort 3 look 1 at 0.8 and fort 5 look 2 at 0.75.
  nLook = sn == 1 ? 0 : (sn == 2 || sn == 3) ? 1 : 2;
  transform()->SetLocalScale({scale, scale, scale});
  if (UIChildrenSwitcher* cs = csTypes.Get()) cs->SetChildState(nLook);
}

void UIGuildWarBtn::ShowNullBtn() {
  if (widgets::Label* l = txtName.Get()) l->SetText("");
  mSceneBase.reset();
  gameObject()->SetActive(false);
}

// The leader is simply the first entry, in the order the rank list came in. The entry's role
// fields hold the guild's name and level here. A null or empty list falls back to the no-guild
// look.
void UIGuildWarBtn::ShowGuildInfo(const RankListMgr::RankListPtr& rkList) {
  const bool any = rkList && !rkList->lstRank.empty();
  FormKit::Show(picGuildLevel, any);
  if (!any) {
    ShowNullGuild();
    return;
  }
  const Def::Rank& lead = rkList->lstRank.front();
  _BgFrame(1);
  _LevelFrame(lead.role().lvl());
  if (widgets::Label* l = txtGuildName.Get()) l->SetText(lead.role().name());
}

// Reads the winner from one server variable per fort, for example 805033 for fort 3: its text is
// the guild's name and val_i the level. A missing variable or a zero val_i64 means no winner.
// Unlike ShowGuildInfo, it leaves the level picture's visibility alone.
void UIGuildWarBtn::ShowGuildInfoByVariable(int32_t sn) {
  const Def::Variable* v = ServerVariableMgr::Instance().GetByIndex(VARIABLE_PVP_GUILD_WINER + sn);
  if (!v || v->val_i64() == 0) {
    ShowNullGuild();
    return;
  }
  _BgFrame(1);
  _LevelFrame(v->val_i());
  if (widgets::Label* l = txtGuildName.Get()) l->SetText(v->val());
}

void UIGuildWarBtn::ShowNullGuild() {
  if (widgets::Label* l = txtGuildName.Get()) l->SetText("");
  _LevelFrame(0);
  _BgFrame(0);
}

// All buttons toggle one panel, so a press while it is open closes it, even if it shows another
// fort.
void UIGuildWarBtn::OnFortInfo() {
  UIGuildWarDetail* detail = mGuildWarDetail.Get();
  if (!detail) return;
  engine::GameObject* go = detail->gameObject();
  if (go->activeSelf()) {
    go->SetActive(false);
    return;
  }
  go->SetActive(true);
  // The panel drops its row when it is disabled, so it must be given the row again at each
  // opening.
  detail->ShowDetailFort(mSceneBase);
}

bool UIGuildWarBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnFortInfo") return false;
  OnFortInfo();
  return true;
}

// ---------------------------------------------------------------- the map

void UIGuildWar::RegisterFields(engine::ComponentTypeBuilder<UIGuildWar>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("plDesc", &UIGuildWar::plDesc)
      .Field("scGuildWar", &UIGuildWar::scGuildWar)
      .Field("svGuildWar", &UIGuildWar::svGuildWar)
      .Field("uilstGuildWar", &UIGuildWar::uilstGuildWar)
      .Field("cdPreTime", &UIGuildWar::cdPreTime)
      .Field("txtBattleTitle", &UIGuildWar::txtBattleTitle);
}

void UIGuildWar::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  AddTag("FullScreen");
  // Joined before the requests below go out, so that a reply is heard however soon it comes.
  mShown.JoinInstance<RankListMgr>(this);
  _RefreshGuild();
  // The recorded winners fill the map first; leading guilds take their place once a rank list
  // arrives during the war.
  ShowGuildWar(false);
  _SendGetRanksREQ();
  _ShowStartOnTip();
  StartCoroutine(_crShow());
}

engine::Routine UIGuildWar::_crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UIGuildWar::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
}

// The object is switched off only after the fade's wait, or the fade would not be seen. Without an
// animator there is no wait and the form vanishes at once.
engine::Routine UIGuildWar::crHide() {
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

void UIGuildWar::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UIGuildWar::OnDescPanel() {
  if (engine::GameObject* d = plDesc.Get()) d->SetActive(!d->activeSelf());
}

void UIGuildWar::OnChat() {
  if (UILobby* hub = Lobby::UI()) hub->OnBtnChat();
}

// Refreshes a little less than ten times a second. The surplus is dropped rather than carried
// over: with frames of 0.04 s the sum passes 0.1 at 0.12, so every third frame refreshes.
void UIGuildWar::Update() {
  fInterval += engine().time().deltaTime;
  if (fInterval <= 0.1f) return;
  fInterval = 0;
  _RefreshGuild();
}

// Lays out every button again, with guilds from the rank lists when bIncludeGuild is set and from
// the server variables otherwise. With a widget missing or no fort rows it returns early and the
// old buttons stay.
void UIGuildWar::ShowGuildWar(bool bIncludeGuild) {
  UIList* list = uilstGuildWar.Get();
  if (!list || !svGuildWar.Get() || !scGuildWar.Get()) return;
  const auto forts = SceneConfMgr::Instance().GetSceneConfByCate(UIGuildWarDetail::SCENE_GUILD_FORT);
  if (forts.empty()) return;
  list->Duplicate(int(forts.size()));
  scGuildWar->Reposition();
  for (size_t k = 0; k < forts.size(); ++k) {
    UIListItem* entry = list->At(int(k));
    auto* btn = entry ? entry->gameObject()->GetComponent<UIGuildWarBtn>() : nullptr;
    if (!btn) continue;
    btn->ShowWarBtn(UIGuildWarDetail::KeepRow(forts[k]));
    const int32_t sn = forts[k]->sn();
    // For fort 4 this reads rank list 16403; the other branch reads server variable 805034.
    if (bIncludeGuild) btn->ShowGuildInfo(RankListMgr::Instance().GetRankListByType(UIGuildWarDetail::kFortRankBase + sn));
    else btn->ShowGuildInfoByVariable(sn);
  }
}

// Collected anew on each call, so no button pointers are held across a new layout of the list.
std::vector<UIGuildWarBtn*> UIGuildWar::ShownButtons() const {
  std::vector<UIGuildWarBtn*> out;
  if (UIList* list = uilstGuildWar.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (UIListItem* e = list->At(i))
        if (auto* b = e->gameObject()->GetComponent<UIGuildWarBtn>()) out.push_back(b);
  return out;
}

void UIGuildWar::_SendGetRanksREQ() {
  const auto forts = SceneConfMgr::Instance().GetSceneConfByCate(UIGuildWarDetail::SCENE_GUILD_FORT);
  if (forts.empty()) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "check scenebase");
    return;
  }
  for (const auto* f : forts) RankListMgr::SendGetRanks(UIGuildWarDetail::kFortRankBase + f->sn());
}

// The range covers forts 0 to 10, counted from kFortRankBase; a fort with a higher sn needs the
// upper bound raised, here and in UIGuildWarDetail::OnRankUpdate. Outside the war the lists are
// ignored and the recorded winners stay.
void UIGuildWar::OnRankUpdate(int32_t type) {
  if (type >= 16399 && type <= 16409 && SysTimerConf::Instance().IsGuildWarOpen()) ShowGuildWar(true);
}

// Settling means the war is closed while its settling count-down still has at least a second left.
void UIGuildWar::_RefreshGuild() {
  const SysTimerConf& t = SysTimerConf::Instance();
  ShowGuildWarGuild(!t.IsGuildWarOpen() && t.CalcGuildWarCountDown(true) >= 1);
}

void UIGuildWar::ShowGuildWarGuild(bool bAccouting) {
  for (UIGuildWarBtn* b : ShownButtons()) {
    FormKit::Show(b->picGuildLevel.Get(), !bAccouting);
    FormKit::Show(b->txtAccounting.Get(), bAccouting);
  }
}

// Picks the phase by the first test that holds, so a coming war wins over settling when both
// count-downs run. For example, closed with pre 0 and settle 120 gives the settling title and 120
// seconds. The count-down is hidden first and stays hidden when no phase applies.
void UIGuildWar::_ShowStartOnTip() {
  UICountDown* cd = cdPreTime.Get();
  widgets::Label* title = txtBattleTitle.Get();
  if (!cd || !title) return;
  cd->gameObject()->SetActive(false);
  const SysTimerConf& t = SysTimerConf::Instance();
  const bool open = t.IsGuildWarOpen();
  const int32_t left = t.CalcGuildWarCountDown(false);
  const int32_t pre = t.CalcCountDownPreADay();
  const int32_t settle = t.CalcGuildWarCountDown(true);
  int32_t text = 0, secs = 0;
  if (pre >= 1 && !open) {
    text = kTextBefore;
    secs = pre;
  } else if (open && left > 0) {
    text = kTextDuring;
    secs = left;
  } else if (settle >= 1 && !open) {
    // The war is over, so the leading guilds give way to what the server variables record.
    ShowGuildWar(false);
    text = kTextSettling;
    secs = settle;
  } else {
    return;
  }
  title->SetText(GameLang::GetText(text));
  cd->gameObject()->SetActive(true);
  cd->SetCountDownSecond(secs);
  cd->cbTimeZero = [this](UICountDown* c) { OnCountDownZero(c); };
  LogMgr::Log(LogMgr::LOG_UI, "guild war: " + title->text() + " " + std::to_string(secs) + " s");
}

// Testing the phases again moves the title on, for example from before to during, without
// reopening the form.
void UIGuildWar::OnCountDownZero(UICountDown* /*cd*/) { _ShowStartOnTip(); }

bool UIGuildWar::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnClose") OnClose();
  else if (name == "OnDescPanel") OnDescPanel();
  else if (name == "OnChat") OnChat();
  else return false;
  return true;
}
