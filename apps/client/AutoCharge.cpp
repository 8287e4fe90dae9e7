/*
 * Buys a package and then draws from the gacha, in one coroutine that keeps its state in locals.
 * Both halves work alike: read a counter, send the request, then wait until the counter has moved.
 * The charge may fail or stay unanswered without stopping the draw, while a missing draw answer
 * gives the run up.
 */
#include "AutoCharge.h"

#include <functional>
#include <string>

#include "core/LogMgr.h"
#include "item/ItemPackage.h"
#include "lobby/Lobby.h"
#include "login/ChargeConf.h"
#include "login/ChargeMgr.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "script/ScriptMgr.h"

namespace {
void ChargeRunLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoCharge: " + text); }

// Reads 0 while there is no bag.
int32_t ChargePremiumHeld() {
  ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetYBNum() : 0;
}

int64_t GachaDrawsHeard() { return ScriptMgr::Instance().GetByPath("GachaMgr.nDraws").ToInt64(0); }
}  // namespace

bool AutoCharge::Ready() const { return Lobby::Cur() != nullptr; }

engine::Routine AutoCharge::Play(std::shared_ptr<RoadRun> run) {
  run->sWho = "AutoCharge";
  // Read before the request goes out, so that a quick answer is not missed. With 100 before, any
  // other amount, such as 160, counts as paid.
  const int32_t premiumBefore = ChargePremiumHeld();
  if (_Charge()) {
    const std::function<bool()> paid = [premiumBefore] { return ChargePremiumHeld() != premiumBefore; };
    co_await RoadWait(*run, paid);
    // The wait also ends when the time is up, so the condition is tested again to tell the two
    // apart.
    if (paid()) {
      ChargeRunLog("premium currency " + std::to_string(premiumBefore) + " -> " + std::to_string(ChargePremiumHeld()));
      if (auto st = ChargeMgr::Instance().GetStatus())
        ChargeRunLog("VIP " + std::to_string(st->nCurVIP) + ": charged " + std::to_string(st->nLevelExpCur) + " of " +
                     std::to_string(st->nLevelExpMax) + (st->bCanUpVIP ? "" : ", the last step"));
    } else {
      ChargeRunLog("no premium currency came for the charge, given up");
    }
  }
  // Taken just before the request, so only a later draw raises the count above it.
  const int64_t drawsBefore = GachaDrawsHeard();
  ScriptMgr::Instance().ScriptDoString("ScriptInterface.NetworkScriptInterface.SendPack('Msg.Gacha.Req', {oper = " +
                                       std::to_string(kGachaOper) + "})");
  ChargeRunLog("drawing once from the gacha");
  const std::function<bool()> drawn = [drawsBefore] { return GachaDrawsHeard() > drawsBefore; };
  co_await RoadAwait(*run, drawn, "no gacha answer");
  if (!run->GaveUp()) ChargeRunLog("the draw reached GachaMgr.RecvGacha");
}

// True means that the request went out, not that the currency came; Play waits for that.
bool AutoCharge::_Charge() {
  ChargeConf::BaseRow pack = ChargeConf::Instance().FindChargeBase(kPackage);
  if (!pack) {
    ChargeRunLog("no charge package " + std::to_string(kPackage) + "; charge skipped");
    return false;
  }
  const size_t callsBefore = android::Activity::Current().Calls().size();
  ChargeMgr::Instance().RequestCharge(kPackage);
  const auto& calls = android::Activity::Current().Calls();
  // The bridge's call list shows whether the SDK was reached: it must have changed and end in
  // "Pay". The size is compared first, so back() is not called on a list that is still empty.
  if (calls.size() == callsBefore || calls.back().name != "Pay") {
    ChargeRunLog("the charge did not reach the SDK");
    return false;
  }
  ChargeRunLog("charging " + pack->name() + " (" + std::to_string(pack->price()) + "): the SDK's Pay with " +
               std::to_string(calls.back().args.size()) + " arguments");
  // The SDK reported the payment; the charge screen's script tells the game server.
  const std::string order = "{oid = '" + pack->product_id() + "', order = {idx = " + std::to_string(pack->idx()) +
                            ", price = " + std::to_string(pack->price()) + ", num = " + std::to_string(pack->value()) + "}}";
  // With product id p1, index 1, price 6 and value 60 the order reads {oid = 'p1', order = {idx =
  // 1, price = 6, num = 60}}.
  ScriptMgr::Instance().ScriptDoString("ScriptInterface.NetworkScriptInterface.SendPack('Msg.Charge.Req', " + order + ")");
  return true;
}
