/*
 * Lists the unlocked secret rooms and sends the player into a room's next stage. On show, the form
 * reads one role counter per room, makes a row for each counter above zero and passes it the
 * counter's index with a growing delay. The row turns the counter into its next stage index, which
 * then decides the stage marks, the highlighted effect and whether the challenge control is
 * enabled. Control messages arrive by name through ReceiveMessage.
 */
#include "features/pve/UISecretRoom.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "data/TextureMgr.h"
#include "lobby/UILobby.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"

namespace {
// The order here is the order of the rows, and ShowRoomItem derives the room number from the
// index, so 14510 is room 1.
constexpr int32_t kRoomCounters[] = {14510, 14511, 14512};
constexpr int32_t kErrNoStage = 327;

}  // namespace

// ---------------------------------------------------------------- a room row

void UISecretRoomListItem::RegisterFields(engine::ComponentTypeBuilder<UISecretRoomListItem>& b) {
  b.Field("anm", &UISecretRoomListItem::anm)
      .Field("uiTex", &UISecretRoomListItem::uiTex)
      .Field("btnChallenge", &UISecretRoomListItem::btnChallenge)
      .Field("picType", &UISecretRoomListItem::picType)
      .Field("picName", &UISecretRoomListItem::picName)
      .Field("picIcon", &UISecretRoomListItem::picIcon)
      .Field("picFirstLevel", &UISecretRoomListItem::picFirstLevel)
      .Field("picSecondLevel", &UISecretRoomListItem::picSecondLevel)
      .Field("picThirdLevel", &UISecretRoomListItem::picThirdLevel)
      .Field("efFirst", &UISecretRoomListItem::efFirst)
      .Field("efSecond", &UISecretRoomListItem::efSecond)
      .Field("efThird", &UISecretRoomListItem::efThird);
}

// Also refills lstSceneBase, so ShowRoomItem has to call it before picking the room's first stage.
// Without a main role it returns 0 and leaves that list as it was.
int32_t UISecretRoomListItem::_GetSceneIdx(int32_t nCounterType) {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return 0;
  lstSceneBase.clear();
  const auto rows = SceneConfMgr::Instance().GetSceneConfByCate(SCENE_PVE_SECRET_ROOM);
  for (const auto* r : rows) lstSceneBase.push_back(r->idx());
  const int32_t v = me->GetCounterNum(nCounterType, 0);
  // Any value but 1 is taken as a stage index whose successor is next: 203 gives 204. The
  // successor may not be configured, so callers look it up.
  if (v != 1) return v + 1;
  // A counter of 1 leads to the room's first stage, found by sn: 14510 gives 1, 14511 gives 4 and
  // 14512 gives 7, three stages per room.
  const int32_t sn = 3 * nCounterType - 43529;
  for (const auto* r : rows)
    if (r->sn() == sn) return r->idx();
  return 0;
}

// Stages below the next one count as passed: with 202 next, 201 is open while 202 and 203 are
// locked.
std::string UISecretRoomListItem::_GetResName(int32_t nStage) const {
  return nSceneIdx - 1 >= nStage ? "BattlePVEModes/open" : "BattlePVEModes/lock";
}

void UISecretRoomListItem::ShowRoomItem(int32_t nCounterType, float fDelay) {
  nRoom = nCounterType - 14509;
  nSceneIdx = _GetSceneIdx(nCounterType);
  // The index may be 0 or lie past the configured stages; then the control is disabled and picType
  // is shown in its place.
  const bool hasNext = nSceneIdx != 0 && SceneConfMgr::Instance().GetSceneConf(nSceneIdx) != nullptr;
  if (btnChallenge && picType) {
    btnChallenge->SetIsEnabled(hasNext);
    FormKit::Show(picType->gameObject(), !hasNext);
  }
  std::string kind;
  int32_t first = 0;
  // Rooms start at positions 0, 3 and 6 of the stage list. The size checks keep a short list from
  // being read past its end; `first` then stays 0.
  const size_t n = lstSceneBase.size();
  if (nRoom == 3) {
    kind = sAncient;
    if (n > 6) first = lstSceneBase[6];
  } else if (nRoom == 2) {
    kind = sBattleBoss;
    if (n > 3) first = lstSceneBase[3];
  } else if (nRoom == 1) {
    kind = sBattle;
    if (n > 0) first = lstSceneBase[0];
  }
  if (widgets::TextureWidget* t = uiTex.Get()) t->SetMainTexture(TextureMgr::Instance().LoadTex("room" + std::to_string(nRoom)));
  if (widgets::Sprite* s = picName.Get()) s->SetSpriteName("BattlePVEModes/room" + std::to_string(nRoom));
  if (widgets::Sprite* s = picIcon.Get()) s->SetSpriteName("BattleSelect/" + kind);
  widgets::Sprite* marks[] = {picFirstLevel.Get(), picSecondLevel.Get(), picThirdLevel.Get()};
  engine::GameObject* effects[] = {efFirst.Get(), efSecond.Get(), efThird.Get()};
  std::string line;
  // With first stage 201 and next stage 202, the marks are open, lock, lock, the second effect is
  // on, and the log reads "open next lock".
  for (int32_t j = 0; j < 3; ++j) {
    const std::string res = _GetResName(first + j);
    if (marks[j]) marks[j]->SetSpriteName(res);
    FormKit::Show(effects[j], nSceneIdx == first + j);
    line += (j ? " " : "") + std::string(nSceneIdx == first + j ? "next" : res == "BattlePVEModes/open" ? "open" : "lock");
  }
  LogMgr::Log(LogMgr::LOG_UI, "secret room " + std::to_string(nRoom) + ": " + line +
                                  (hasNext ? ", next stage " + std::to_string(nSceneIdx) : ", no next stage"));
  if (widgets::Animator* a = anm.Get()) a->Play("BountyPVEBtnStart");
  // The row may be shown again before its delay has run out; without this stop the earlier
  // _crShowAnim would play the clip as well.
  StopAllCoroutines();
  StartCoroutine(_crShowAnim(fDelay));
}

engine::Routine UISecretRoomListItem::_crShowAnim(float fDelay) {
  co_await engine::WaitForSeconds(fDelay);
  _ShowAnim();
}

void UISecretRoomListItem::_ShowAnim() {
  if (widgets::Animator* a = anm.Get()) a->Play("BountyPVEBtn");
}

// Looks the stage up again rather than relying on the control being disabled, so a stale or zero
// index ends in an error text, not a scene request.
void UISecretRoomListItem::OnChallenge() {
  if (!SceneConfMgr::Instance().GetSceneConf(nSceneIdx)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kErrNoStage));
    return;
  }
  LogMgr::Log(LogMgr::LOG_UI, "secret room " + std::to_string(nRoom) + ": enter " + std::to_string(nSceneIdx));
  SceneManager::Instance().ReqChangeScene(nSceneIdx);
}

bool UISecretRoomListItem::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnChallenge") return false;
  OnChallenge();
  return true;
}

// ---------------------------------------------------------------- the form

void UISecretRoom::RegisterFields(engine::ComponentTypeBuilder<UISecretRoom>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("goDesc", &UISecretRoom::goDesc)
      .Field("svRooms", &UISecretRoom::svRooms)
      .Field("grRooms", &UISecretRoom::grRooms)
      .Field("uilstRooms", &UISecretRoom::uilstRooms);
}

void UISecretRoom::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  AddTag("FullScreen");
  ShowRooms();
  // The callback is optional; an unassigned std::function would throw when called.
  if (fnRefreshSecertRoomUstate) fnRefreshSecertRoomUstate();
}

void UISecretRoom::ShowRooms() {
  MainRole* me = PlayerManager::CurMainRole();
  UIList* list = uilstRooms.Get();
  if (!me || !svRooms || !grRooms || !list) return;
  std::vector<int32_t> rooms;
  // A counter of 0 leaves the room out of the list altogether, rather than showing it locked.
  for (int32_t c : kRoomCounters)
    if (me->GetCounterNum(c, 0) > 0) rooms.push_back(c);
  list->Duplicate(int(rooms.size()));
  grRooms->Reposition();
  // The delays of 0.1, 0.2 and 0.3 s make the rows animate in one after another.
  for (size_t i = 0; i < rooms.size(); ++i)
    if (auto* row = dynamic_cast<UISecretRoomListItem*>(list->At(int(i))))
      row->ShowRoomItem(rooms[i], float(i) * 0.1f + 0.1f);
  svRooms->ResetPosition();
}

// Counts active entries only, and skips entries of another type, so the result holds no null
// pointers.
std::vector<UISecretRoomListItem*> UISecretRoom::ShownRooms() const {
  std::vector<UISecretRoomListItem*> out;
  if (UIList* list = uilstRooms.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* r = dynamic_cast<UISecretRoomListItem*>(list->At(i))) out.push_back(r);
  return out;
}

void UISecretRoom::ShowDesc() {
  if (engine::GameObject* d = goDesc.Get()) d->SetActive(!d->activeSelf());
}

void UISecretRoom::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

// The object stays active until the fade time has passed, as deactivating it sooner would cut the
// clip short. Without an animator it is hidden at once.
engine::Routine UISecretRoom::crHide() {
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

engine::Routine UISecretRoom::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

bool UISecretRoom::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "ShowDesc") ShowDesc();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
