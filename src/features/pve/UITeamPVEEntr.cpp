/*
 * Shows the stages of one scene category as rows, together with the opening hours and the
 * remaining entries. _OnShow rebuilds the rows from the scene table, writes the two labels and
 * then starts a coroutine that animates the rows one after another. A click on a row checks level
 * and entries, sends the team request and calls OnSelPVE on the owning form, which opens team
 * matching through the hub. Rows reach their form through mOwner, which _ShowRows sets before
 * filling them.
 */
#include "features/pve/UITeamPVEEntr.h"

#include "Msg/OperTeam.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "data/TextureMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "scene/SceneConfMgr.h"
#include "ui/HUDInfo.h"

namespace {
// Text ids for GameLang, shown when a click is refused for lack of entries or for too low a level.
constexpr int32_t kErrNoEntries = 335, kErrLevel = 336;

// Without a main role the level counts as 0, so a stage with a positive level limit shows as
// locked and refuses the click.
int32_t RoleLevel() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.lvl() : 0;
}
// Pads minutes to two digits: 5 gives "05" and 12 gives "12".
std::string TwoDigits(int32_t m) { return (m < 10 ? "0" : "") + std::to_string(m); }
}  // namespace

// ---------------------------------------------------------------- a stage row

void UITeamPVEEntrBtn::RegisterFields(engine::ComponentTypeBuilder<UITeamPVEEntrBtn>& b) {
  b.Field("picIcon", &UITeamPVEEntrBtn::picIcon)
      .Field("txtName", &UITeamPVEEntrBtn::txtName)
      .Field("txtLvl", &UITeamPVEEntrBtn::txtLvl)
      .Field("bgType", &UITeamPVEEntrBtn::bgType)
      .Field("lockIcon", &UITeamPVEEntrBtn::lockIcon)
      .Field("itemAnim", &UITeamPVEEntrBtn::itemAnim);
}

void UITeamPVEEntrBtn::ShowPVE(const Config::SceneBase::Item& stage) {
  // OnClick works from this copy, so a click does not depend on the vector that _ShowRows clears
  // and refills.
  mConf = stage;
  if (widgets::Sprite* s = picIcon.Get()) s->SetSpriteName(stage.icon());
  if (widgets::Label* l = txtName.Get()) l->SetText(stage.name());
  if (widgets::Label* l = txtLvl.Get()) l->SetText(TextFormat::FormatData("Lv {0}", stage.rolelv_limit()));
  // The same comparison as in OnClick, so lock and refusal agree: with a limit of 30, level 29 is
  // locked and level 30 is open. Change both together.
  if (engine::GameObject* lock = lockIcon.Get()) lock->SetActive(RoleLevel() < stage.rolelv_limit());
  // The icon name also names the background texture; an empty name skips the load and leaves the
  // texture as it was.
  if (!stage.icon().empty())
    if (widgets::TextureWidget* t = bgType.Get()) t->SetMainTexture(TextureMgr::Instance().LoadTex(stage.icon()));
}

void UITeamPVEEntrBtn::OnClick() {
  const SceneConfUtils::SceneTicketStatus s = SceneConfUtils::GetSceneTicketStatusByCate(UITeamPVEEntr::SCENE_PVE_NORMAL_T);
  // The level is tested before the entries, so a role that fails both sees the level message. A
  // row that was never filled is refused the same way.
  if (!mConf || RoleLevel() < mConf->rolelv_limit()) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kErrLevel));
    return;
  }
  if (s.nRemainTicket <= 0) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kErrNoEntries));
    return;
  }
  if (NetworkManager* net = NetworkManager::Cur()) {
    Msg::OperTeam::Req req;
    req.set_oper(EVENT_TEAM_CREATE);
    req.mutable_team()->set_type(mConf->cate());
    req.mutable_team()->set_ssid(mConf->idx());
    net->SendPack("Msg.OperTeam.Req", req);
    LogMgr::Log(LogMgr::LOG_UI, "team dungeon: create a team for " + std::to_string(mConf->idx()));
  }
  // Matching opens without waiting for the server's answer to the team request.
  if (UITeamPVEEntr* owner = mOwner.Get()) owner->OnSelPVE(*mConf);
}

bool UITeamPVEEntrBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}

// ---------------------------------------------------------------- the form

void UITeamPVEEntr::RegisterFields(engine::ComponentTypeBuilder<UITeamPVEEntr>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("grPVE", &UITeamPVEEntr::grPVE)
      .Field("uilstPVE", &UITeamPVEEntr::uilstPVE)
      .Field("pveTimeText", &UITeamPVEEntr::pveTimeText)
      .Field("splusTimeText", &UITeamPVEEntr::splusTimeText);
}

std::string UITeamPVEEntr::FormatOpenHours(int32_t hour, int32_t min, int32_t life) {
  // Counts in minutes of the day: 22:30 for 120 minutes is 1350 + 120 = 1470, and 1470 % 1440 =
  // 30, which gives "22:30-0:30". The 64-bit type keeps the sum from overflowing, and hours are
  // not padded. A life of 1440 ends at the opening time again.
  const int64_t end = (int64_t(hour) * 60 + min + life) % (24 * 60);
  const int32_t endH = int32_t(end / 60), endM = int32_t(end % 60);
  return TextFormat::FormatData("{0}:{1}-{2}:{3}", hour, TwoDigits(min), endH, TwoDigits(endM));
}

void UITeamPVEEntr::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  _ShowRows();
  _ShowSchedule();
  // Started last, because the coroutine collects the rows that _ShowRows has just made.
  StartCoroutine(_crPlayRows());
}

void UITeamPVEEntr::_ShowRows() {
  // Rebuilt on each show, so the rows follow the scene table as it is at that moment. The copies
  // are taken even when the list widget is missing.
  lstSConf.clear();
  for (const auto* r : SceneConfMgr::Instance().GetSceneConfByCate(SCENE_PVE_NORMAL_T)) lstSConf.push_back(*r);
  UIList* list = uilstPVE.Get();
  if (!list) return;
  list->Duplicate(int(lstSConf.size()));
  if (UIGrid* g = grPVE.Get()) g->Reposition();
  for (size_t i = 0; i < lstSConf.size(); ++i)
    if (auto* row = dynamic_cast<UITeamPVEEntrBtn*>(list->At(int(i)))) {
      // Set before the row can be clicked; without an owner OnClick would send its request but
      // open no matching form.
      row->mOwner = this;
      row->ShowPVE(lstSConf[i]);
      // Puts the row in its "Start" state; _crPlayRows later plays "Play" on each in turn.
      if (widgets::Animator* a = row->itemAnim.Get()) a->Play("Start");
    }
}

void UITeamPVEEntr::_ShowSchedule() {
  // The lookup function may be unassigned and may find no row; in both cases the hours label keeps
  // its text.
  if (const Config::SysTimer::Item* t = fnFindSysTimerBase ? fnFindSysTimerBase(kTimerIdx) : nullptr)
    if (widgets::Label* l = pveTimeText.Get()) {
      l->SetText(FormatOpenHours(t->hour(), t->min(), t->life()));
      LogMgr::Log(LogMgr::LOG_UI, "team dungeon: open " + l->text());
    }
  const SceneConfUtils::SceneTicketStatus s = SceneConfUtils::GetSceneTicketStatusByCate(SCENE_PVE_NORMAL_T);
  if (widgets::Label* l = splusTimeText.Get()) {
    l->SetText(std::to_string(s.nRemainTicket) + "/" + std::to_string(s.nMaxFreeTicket));
    LogMgr::Log(LogMgr::LOG_UI, "team dungeon: entries " + l->text());
  }
}

engine::Routine UITeamPVEEntr::_crPlayRows() {
  // Handles are kept instead of pointers because rows can be destroyed during the waits; a handle
  // that has gone empty is skipped, though its delay still passes.
  std::vector<engine::Handle<widgets::Animator>> anims;
  for (UITeamPVEEntrBtn* r : ShownRows()) anims.push_back(r->itemAnim);
  for (auto& h : anims) {
    if (widgets::Animator* a = h.Get()) a->Play("Play");
    co_await engine::WaitForSeconds(0.08f);
  }
  // With five rows the staggering takes 5 * 0.08 = 0.4 seconds, so the panel rebuild comes about
  // 0.9 seconds after the start.
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

std::vector<UITeamPVEEntrBtn*> UITeamPVEEntr::ShownRows() const {
  std::vector<UITeamPVEEntrBtn*> out;
  if (UIList* list = uilstPVE.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* r = dynamic_cast<UITeamPVEEntrBtn*>(list->At(i))) out.push_back(r);
  return out;
}

void UITeamPVEEntr::OnSelPVE(const Config::SceneBase::Item& stage) {
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  // The matching form reads the table's own row, looked up now.
  const auto* row = SceneConfMgr::Instance().GetSceneConf(stage.idx());
  if (!row) return;
  FunctionParamSet fps;
  fps.SetObject("scene", row);
  hub->InvokeTeamMatch(&fps);
}

void UITeamPVEEntr::OnClose() {
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
}

engine::Routine UITeamPVEEntr::crHide() {
  // The fade must play while the object is still active, so deactivation waits for it. Without an
  // animator the form hides at once; the status changes last in both cases.
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

bool UITeamPVEEntr::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}
