#include "features/pve/UIBattleAutoProcess.h"

#include <string>
#include <utility>

#include "Msg/AutoLevel.pb.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/GameLang.h"
#include "item/Item.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "ui/HUDInfo.h"

namespace {
constexpr int32_t kTextTimeout = 241;
constexpr float kDoneWait = 0.05f;

std::string GainsText(const ItemContainer& gains) {
  std::string s;
  for (const ItemPtr& it : gains.lstItem)
    if (it) s += (s.empty() ? "" : ", ") + std::to_string(it->src.idx()) + " x" + std::to_string(it->src.stack());
  return s.empty() ? "nothing" : s;
}
}  // namespace

void UIBattleAutoProcess::SetActive(bool bActive) {
  if (bActive) sActive = this;
  else if (sActive == this) sActive = nullptr;
}

void UIBattleAutoProcess::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  bFail = false;
  nRows = 0;
  SetActive(true);
}

void UIBattleAutoProcess::_OnHide() {
  // Hiding deactivates the object, which ends the loop with it.
  SetActive(false);
  UIForm::_OnHide();
}

void UIBattleAutoProcess::OnDestroy() {
  SetActive(false);
  UIForm::OnDestroy();
}

std::vector<int32_t> UIBattleAutoProcess::ClearTypes(const AutoBattleStartParam& param) {
  std::vector<int32_t> types;
  for (int32_t i = 0; i < param.nTicket; ++i) types.push_back(AUTOLEVEL_TICK);
  for (int32_t i = 0; i < param.nYB; ++i) types.push_back(AUTOLEVEL_YUANBAO);
  return types;
}

void UIBattleAutoProcess::StartProc(const AutoBattleStartParam& param) {
  mLoop.Stop();
  mStartParam = param;
  bRecvedResult = false;
  bFail = false;
  nRows = 0;
  LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: level " + std::to_string(param.nSceneIdx) + ", " +
                                      std::to_string(param.nTicket) + " with tickets, " + std::to_string(param.nYB) +
                                      " with currency");
  if (!gameObject()) return;
  mLoop = StartCoroutine(crAutoLevel(ClearTypes(param)));
}

void UIBattleAutoProcess::NotifyBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstItemGain) {
  mLastResult = res;
  lstLastItemGain.lstItem = lstItemGain.lstItem;
  bRecvedResult = true;
}

void UIBattleAutoProcess::_Close() {
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
  else DoHideUI(false);
}

engine::Routine UIBattleAutoProcess::crAutoLevel(std::vector<int32_t> types) {
  for (size_t i = 0; i < types.size(); ++i) {
    fAutoLevelWait = 0;
    // A result that came while no clear was asked for is not this clear's.
    bRecvedResult = false;
    Msg::AutoLevel::Req req;
    req.set_scene_id(mStartParam.nSceneIdx);
    req.set_type(types[i]);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.AutoLevel.Req", req);
    while (!bRecvedResult) {
      co_await engine::WaitForSeconds(kPollSeconds);
      fAutoLevelWait += kPollSeconds;
      if (bFail) {
        LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: clear " + std::to_string(i + 1) + " refused; the report closes");
        _Close();
        co_return;
      }
      if (fAutoLevelWait > ClientSettings::fAutoLevelTimeout) {
        HUDInfo::ShowErrorMsg(GameLang::GetText(kTextTimeout));
        _Close();
        co_return;
      }
    }
    bRecvedResult = false;
    bFail = false;
    nRows = int32_t(i) + 1;
    LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: clear " + std::to_string(nRows) + " of " + std::to_string(types.size()) +
                                        " gains " + GainsText(lstLastItemGain));
    if (fnShowReportRow) fnShowReportRow(this, nRows, lstLastItemGain);
    if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
      audio->PlaySound("ui/ring1", 1, 1, PubAudioPlayer::ePubAudioType::ui1);
  }
  co_await engine::WaitForSeconds(kDoneWait);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "sweep: done, " + std::to_string(nRows) + " clears reported");
  if (fnShowDone) fnShowDone(this);
}
