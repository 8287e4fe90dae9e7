// The responses about the role's progress: passed levels and level results with their
// rewards, sweep refusals, quests and the event lists.
#include <climits>
#include <set>
#include <vector>

#include "Def/Common.pb.h"
#include "Msg/AutoLevel.pb.h"
#include "Msg/GetEventLogs.pb.h"
#include "Msg/GetEvents.pb.h"
#include "Msg/GetLevels.pb.h"
#include "Msg/GetQuests.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SetQuest.pb.h"
#include "app/Client.h"
#include "app/ClientMsgHandler.h"
#include "app/GameSystem.h"
#include "battle/Battle.h"
#include "core/LogMgr.h"
#include "data/EventLogMgr.h"
#include "data/EventMgr.h"
#include "data/GameLang.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/quest/RoleQuest.h"
#include "features/quest/RoleQuestMgr.h"
#include "item/ItemPackage.h"
#include "lobby/PassLevelNotifier.h"
#include "lobby/PlayerPVEHistory.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "ui/UIWaitBlock.h"

// Binds by response name and returns without a word when GameSystem holds no network manager, so
// the manager has to exist before this runs.
void ClientMsgHandler::_RegisterLevelHandlers() {
  NetworkManager* net = GameSystem::Instance().mNetworkManager.get();
  if (!net) return;
  _Reg(*net, "Msg.PassLevel.Res", &ClientMsgHandler::_PassLevel);
  _Reg(*net, "Msg.GetLevels.Res", &ClientMsgHandler::_GetLevels);
  _Reg(*net, "Msg.AutoLevel.Res", &ClientMsgHandler::_AutoLevel);
  _Reg(*net, "Msg.SetQuest.Res", &ClientMsgHandler::_SetQuest);
  _Reg(*net, "Msg.GetQuests.Res", &ClientMsgHandler::_GetQuests);
  _Reg(*net, "Msg.GetEvents.Res", &ClientMsgHandler::_GetEvents);
  _Reg(*net, "Msg.GetEventLogs.Res", &ClientMsgHandler::_GetEventLogs);
}

// The gains are differences against the bag before this result, so they are counted before
// the rewards are applied. Of reward records sharing an id the later one counts once.
void ClientMsgHandler::_PassLevel(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::PassLevel::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1074), res.code());
    return;
  }
  // Recorded before the battle, the sweep form and the notifier hear of the result, so code they
  // run already finds this level in the history. The flag is true here and false for the levels
  // that _GetLevels reads in bulk.
  if (res.has_level()) PlayerPVEHistory::Instance().AddUpdate(res.level(), true);

  // Walking from the back makes the last record of an id the one whose insert succeeds. With id 7
  // at stack 5 and then id 7 at stack 8, only the 8 is kept. The gains therefore come out in
  // reverse order of the rewards. The pointers lead into res and are good only while it lives.
  std::vector<const Def::Item*> distinct;
  std::set<int64_t> seen;
  for (int i = res.reward_size() - 1; i >= 0; --i)
    if (seen.insert(res.reward(i).id()).second) distinct.push_back(&res.reward(i));

  ItemPackage* bag = mClient ? mClient->mPackage.get() : nullptr;
  ItemContainer lstPassGain;
  for (const Def::Item* r : distinct) {
    // A record's stack is the new total, not an increase: 10 held and 12 sent is a gain of 2. An
    // item not held, or a missing bag, counts the whole stack as gained.
    const ItemPtr held = bag ? bag->FindByID(r->id()) : nullptr;
    // Widened: a stack far below the held one must not wrap into a gain.
    const int64_t count = held ? int64_t(r->stack()) - held->src.stack() : r->stack();
    // An unchanged or shrunken stack is no gain. The upper bound keeps the narrowing to int32_t
    // below exact.
    if (count <= 0 || count > INT32_MAX) continue;
    // The stand-alone item carries the difference as its count and is made without the record's
    // id. A null result is left out of the list.
    if (ItemPtr gain = Item::CreateTempItem(r->idx(), int32_t(count), r->lvl(), r->star()))
      lstPassGain.AppendItem(gain, false);
  }

  // All three get the same list while the bag still holds the old stacks, so a listener that reads
  // the bag here sees the state before the rewards.
  if (Battle* battle = Battle::Cur()) battle->OnBattleResult(res, lstPassGain);
  if (UIBattleAutoProcess* sweep = UIBattleAutoProcess::Cur()) sweep->NotifyBattleResult(res, lstPassGain);
  PassLevelNotifier::Instance().NotifyLevelPassed(res, lstPassGain);

  // Without a bag the result has still been announced; only the storing is skipped.
  if (!bag) return;
  // Goes over the full reward list in the order received, not over distinct, so repeated ids are
  // applied one after the other.
  for (const Def::Item& r : res.reward())
    if (ItemPtr item = Item::ParsePB(r)) bag->AddUpdateItem(item, true, Def::EVENT_SCENE_PASS);
}

void ClientMsgHandler::_GetLevels(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetLevels::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1062), res.code());
    return;
  }
  for (const Def::Level& l : res.lvl()) PlayerPVEHistory::Instance().AddUpdate(l, false);
}

void ClientMsgHandler::_AutoLevel(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::AutoLevel::Res>();
  // Success needs nothing here: the open sweep form gets its results through _PassLevel.
  if (res.code() == 0) return;
  OnRecvErrorCode(GameLang::GetText(1075), res.code());
  if (UIBattleAutoProcess* sweep = UIBattleAutoProcess::Cur()) sweep->NotifyAutoLevelFail();
}

// The answer carries no quest: the new state comes with the quest list.
void ClientMsgHandler::_SetQuest(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::SetQuest::Res>();
  LogMgr::Log(LogMgr::LOG_SYSTEM, "quest claim answered: code " + std::to_string(res.code()));
  if (res.code() != 0) OnRecvErrorCode(GameLang::GetText(1076), res.code());
  // Told of refusals as well as successes, after the error has been shown.
  if (mClient && mClient->mQuestMgr) mClient->mQuestMgr->OnSetQuestAnswer(res.code());
}

// Quests without a configuration row are dropped.
void ClientMsgHandler::_GetQuests(const Pack& pack) {
  // Hidden before parsing, so the overlay also goes away on a refusal or a damaged body.
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::GetQuests::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1077), res.code());
    return;
  }
  RoleQuestMgr* quests = mClient ? mClient->mQuestMgr.get() : nullptr;
  for (const Def::Quest& q : res.quest()) {
    const RoleQuest quest = RoleQuest::ParsePB(q);
    LogMgr::Log(LogMgr::LOG_FUNCTION, "update Qst Idx: " + std::to_string(q.idx()));
    // The configuration test comes first, so AddUpdate never sees a quest without a row. Only a
    // true return is logged as a change; without a quest manager the records are just parsed and
    // logged.
    if (quest.HasConf() && quests && quests->AddUpdate(quest, true))
      LogMgr::Log(LogMgr::LOG_SYSTEM, "quest " + std::to_string(q.idx()) + " changed: " + quest.ToString());
  }
}

void ClientMsgHandler::_GetEvents(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetEvents::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1065), res.code());
    return;
  }
  for (const Def::Event& e : res.evt()) EventMgr::Instance().UpdateEvents(e);
}

void ClientMsgHandler::_GetEventLogs(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetEventLogs::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1066), res.code());
    return;
  }
  // The pointer leads into res, which ends with this method, so it must not be kept beyond the
  // call.
  for (const Def::Event& e : res.evt()) EventLogMgr::Instance().UpdateEventLog(&e);
}
