#include "AutoCharge.h"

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

int32_t ChargePremiumHeld() {
  ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetYBNum() : 0;
}

int64_t GachaDrawsHeard() { return ScriptMgr::Instance().GetByPath("GachaMgr.nDraws").ToInt64(0); }
}  // namespace

void AutoCharge::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      if (Held() || !Lobby::Cur()) {
        mTime = 0;
        return;
      }
      _Charge();
      return;
    }
    case Stage::charged:
      if (ChargePremiumHeld() != nPremiumBefore) {
        ChargeRunLog("premium currency " + std::to_string(nPremiumBefore) + " -> " + std::to_string(ChargePremiumHeld()));
        if (auto st = ChargeMgr::Instance().GetStatus())
          ChargeRunLog("VIP " + std::to_string(st->nCurVIP) + ": charged " + std::to_string(st->nLevelExpCur) + " of " +
                       std::to_string(st->nLevelExpMax) + (st->bCanUpVIP ? "" : ", the last step"));
        _Draw();
      } else if (mTime > kRoadAnswerSeconds) {
        ChargeRunLog("no premium currency came for the charge, given up");
        _Draw();
      }
      return;
    case Stage::drawn:
      if (GachaDrawsHeard() > nDrawsBefore) {
        ChargeRunLog("the draw reached GachaMgr.RecvGacha");
        mStage = Stage::done;
      } else if (mTime > kRoadAnswerSeconds) {
        ChargeRunLog("no gacha answer, given up");
        mStage = Stage::done;
      }
      return;
    case Stage::done:
      return;
  }
}

void AutoCharge::_Charge() {
  mTime = 0;
  ChargeConf::BaseRow pack = ChargeConf::Instance().FindChargeBase(kPackage);
  if (!pack) {
    ChargeRunLog("no charge package " + std::to_string(kPackage) + "; charge skipped");
    _Draw();
    return;
  }
  nPremiumBefore = ChargePremiumHeld();
  const size_t callsBefore = android::Activity::Current().Calls().size();
  ChargeMgr::Instance().RequestCharge(kPackage);
  const auto& calls = android::Activity::Current().Calls();
  if (calls.size() == callsBefore || calls.back().name != "Pay") {
    ChargeRunLog("the charge did not reach the SDK");
    _Draw();
    return;
  }
  ChargeRunLog("charging " + pack->name() + " (" + std::to_string(pack->price()) + "): the SDK's Pay with " +
               std::to_string(calls.back().args.size()) + " arguments");
  // The SDK reported the payment; the charge screen's script tells the game server.
  const std::string order = "{oid = '" + pack->product_id() + "', order = {idx = " + std::to_string(pack->idx()) +
                            ", price = " + std::to_string(pack->price()) + ", num = " + std::to_string(pack->value()) + "}}";
  ScriptMgr::Instance().ScriptDoString("ScriptInterface.NetworkScriptInterface.SendPack('Msg.Charge.Req', " + order + ")");
  mStage = Stage::charged;
}

void AutoCharge::_Draw() {
  mTime = 0;
  nDrawsBefore = GachaDrawsHeard();
  ScriptMgr::Instance().ScriptDoString("ScriptInterface.NetworkScriptInterface.SendPack('Msg.Gacha.Req', {oper = " +
                                       std::to_string(kGachaOper) + "})");
  ChargeRunLog("drawing once from the gacha");
  mStage = Stage::drawn;
}
