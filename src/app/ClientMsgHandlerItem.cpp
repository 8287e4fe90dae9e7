// The item answers: each parses, checks its result code and hands the records to the item
// rules, which apply them and announce the gains.
#include "Msg/CombineItem.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "app/ClientMsgHandler.h"
#include "data/GameLang.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "net/NetworkManager.h"
#include "net/Pack.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kEventItemArm = 200301;
// The upgrade was spent: its outcome is reported and its records still apply.
bool IsUpgradeOutcome(int32_t code) { return code >= 10503101 && code <= 10503104; }
}  // namespace

void ClientMsgHandler::_RegisterItemHandlers() {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  auto reg = [&](const char* name, Member fn) { _Reg(*net, name, fn); };
  reg("Msg.OperItems.Res", &ClientMsgHandler::_OperItems);
  reg("Msg.GetItems.Res", &ClientMsgHandler::_GetItems);
  reg("Msg.CombineItem.Res", &ClientMsgHandler::_CombineItem);
  reg("Msg.CheckIn.Res", &ClientMsgHandler::_CheckIn);
  reg("Msg.EmbedGem.Res", &ClientMsgHandler::_EmbedGem);
}

void ClientMsgHandler::_OperItems(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::OperItems::Res>();
  // An answer to an arm, taken or refused, lets its badge be armed again.
  if (res.oper() == kEventItemArm)
    if (ItemPackage* bag = ItemPackage::Cur()) {
      std::vector<int64_t> ids;
      for (const Def::Item& it : res.item()) ids.push_back(it.id());
      bag->OnArmAnswered(ids);
    }
  if (res.code() != 0) {
    if (!IsUpgradeOutcome(res.code())) {
      OnRecvErrorCode(GameLang::GetText(1060), res.code());
      ItemOPNotifier::Instance().NotifyItemOperRefused(res);
      return;
    }
    OnRecvErrorCode(std::string(), res.code());
  }
  PlayerItemUtils::ApplyOperItems(res);
}

void ClientMsgHandler::_GetItems(const Pack& pack) {
  const auto res = pack.ParseContent<Msg::GetItems::Res>();
  UIWaitBlock::HideUI();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1069), res.code());
    ItemOPNotifier::Instance().NotifyGetItemsRefused(res);
    return;
  }
  PlayerItemUtils::ApplyGetItems(res);
}

void ClientMsgHandler::_CombineItem(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::CombineItem::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1089), res.code());
    return;
  }
  PlayerItemUtils::ApplyCombineItem(res);
}

void ClientMsgHandler::_CheckIn(const Pack& pack) {
  UIWaitBlock::HideUI();
  const auto res = pack.ParseContent<Msg::CombineItem::Res>();
  if (res.code() != 0) {
    OnRecvErrorCode(GameLang::GetText(1091), res.code());
    return;
  }
  PlayerItemUtils::ApplyCheckIn(res);
}

void ClientMsgHandler::_EmbedGem(const Pack&) {}
