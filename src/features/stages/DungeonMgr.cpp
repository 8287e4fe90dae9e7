/*
 * Holds the atlas index of the last request and turns it into a challenge message to the server.
 * Requests from C++ and Lua meet in AskToFight, which stores the index, checks its stage and then
 * calls _Fight for the ticket check and the send.
 */
#include "features/stages/DungeonMgr.h"

#include <string>

#include "Msg/SetEvent.pb.h"
#include "actor/SceneConfUtils.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/PlayerItemUtils.h"
#include "net/NetworkManager.h"
#include "platform/lua/LuaClass.h"
#include "scene/SceneConfMgr.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kTxtWait = 358, kTxtNoTicket = 359, kTxtNoStage = 366;
}

void DungeonMgr::AskToFight(int32_t atlasIdx) {
  // Stored before the check because the check and _Fight both read the member. A refused atlas is
  // therefore also the one AskToFightAgain tries next.
  nAtlasIdx = atlasIdx;
  if (_CheckAtalsIdxValid()) {
    _Fight();
    return;
  }
  // A fight without a stage would be dropped unseen: the player is told why nothing starts.
  LogMgr::LogWarning(LogMgr::LOG_UI, "atlas " + std::to_string(atlasIdx) + " has no valid stage (scene " +
                                       std::to_string(PlayerItemUtils::GetCurAtlasSceneID(atlasIdx)) + ")");
  HUDInfo::ShowErrorMsg(GameLang::GetText(kTxtNoStage));
}

void DungeonMgr::AskToFightAgain() { AskToFight(nAtlasIdx); }

bool DungeonMgr::_CheckAtalsIdxValid() const {
  return SceneConfMgr::Instance().GetSceneConf(PlayerItemUtils::GetCurAtlasSceneID(nAtlasIdx)) != nullptr;
}

void DungeonMgr::_Fight() {
  // Tested before the wait block goes up, so a refusal leaves just the error message on screen.
  if (SceneConfUtils::GetSceneTicketStatusByCate(SCENE_PVE_ATLAS).nRemainTicket < 1) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTxtNoTicket));
    return;
  }
  UIWaitBlock::ShowUI(GameLang::GetText(kTxtWait));
  Msg::SetEvent::Req req;
  req.set_evt(EVENT_ATLAS_CHALLENGE);
  req.set_arg_a(nAtlasIdx);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "atlas " + std::to_string(nAtlasIdx) + ": challenge asked");
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
}

// Scripts get the index read-only and the two request methods; _Fight is not exposed, so a script
// call goes through the stage check.
void DungeonMgr::DescribeClass() {
  lua::Class<DungeonMgr>("DungeonMgr")
      .ReadOnly("CurAtlasIdx", [](DungeonMgr& m) { return m.CurAtlasIdx(); })
      .Method("AskToFight", [](DungeonMgr& m, int32_t idx) { m.AskToFight(idx); })
      .Method("AskToFightAgain", [](DungeonMgr& m) { m.AskToFightAgain(); });
}
