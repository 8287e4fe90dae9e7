/*
 * Copies the bag's three currency numbers into rolling counters and writes each counter to its
 * label as it moves. Enabling joins the bag and writes all three at once; a bag notice sets new
 * targets and wakes the frame update, which puts itself back to sleep when all have settled. The
 * plus buttons go through the hub if there is one.
 */
#include "features/economy/UIMoneyPl.h"

#include "core/LogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"

namespace {
void MoneyLabel(widgets::Label* l, const char* what, const std::string& text) {
  if (!l) return;
  l->SetText(text);
  // Headless, the panel's numbers are read from the log.
  LogMgr::Log(LogMgr::LOG_UI, std::string("hud: money ") + what + " " + text);
}
}  // namespace

// The limit itself still prints in full: 1000000 gives "1000000", and 1000001 is the first value
// in the short form.
std::string UIMoneyPl::GoldText(int32_t gold) {
  return gold > 1000000 ? ItemPackage::GetNumDisplayShort(gold) : std::to_string(gold);
}

void UIMoneyPl::OnEnable() {
  mWhileEnabled.Join(&ItemPackage::Cur, this);
  ItemPackage* bag = ItemPackage::Cur();
  snCurDispGold.StartFresh(bag ? bag->GetGoldNum() : 0);
  snCurDispYB.StartFresh(bag ? bag->GetYBNum() : 0);
  snCurDispEnergy.StartFresh(bag ? bag->GetEnergyNum() : 0);
  _WriteGold();
  _WriteYB();
  _WriteEnergy();
}

void UIMoneyPl::OnDisable() { mWhileEnabled.LeaveAll(); }

void UIMoneyPl::Update() {
  if (snCurDispGold.DoUpdateFrame()) _WriteGold();
  if (snCurDispYB.DoUpdateFrame()) _WriteYB();
  if (snCurDispEnergy.DoUpdateFrame()) _WriteEnergy();
  // Every number has landed: nothing to count until the bag changes.
  if (snCurDispGold.Settled() && snCurDispYB.Settled() && snCurDispEnergy.Settled()) SleepUpdate();
}

// The new totals are read from the bag and all three counters are restarted whichever number
// changed; idx serves just to pick the energy flash.
void UIMoneyPl::OnNumericChange(int32_t idx, int32_t, int32_t, int32_t) {
  const ItemPackage* bag = ItemPackage::Cur();
  snCurDispGold.Start(bag ? bag->GetGoldNum() : 0);
  snCurDispYB.Start(bag ? bag->GetYBNum() : 0);
  snCurDispEnergy.Start(bag ? bag->GetEnergyNum() : 0);
  // Update may have gone to sleep once the last roll settled, so without this the new targets
  // would not be rolled to.
  WakeUpdate();
  if (idx == kEnergy)
    if (widgets::Animator* a = antGainEnergy.Get()) a->Play("Play", 0, 0);
}

void UIMoneyPl::OnBtnAddGold() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeBuyGold();
  else if (fnTransportInvokeBuyGold) fnTransportInvokeBuyGold();
}

void UIMoneyPl::OnBtnAddYB() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
  else if (fnTransportInvokeUICharge) fnTransportInvokeUICharge();
}

// Unlike the gold and premium buttons, this one has no callback to fall back on, so without a hub
// it does nothing.
void UIMoneyPl::OnBtnAddEnergy() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeBuyEnergy();
}

bool UIMoneyPl::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnAddGold") OnBtnAddGold();
  else if (name == "OnBtnAddYB") OnBtnAddYB();
  else if (name == "OnBtnAddEnergy") OnBtnAddEnergy();
  else return false;
  return true;
}

void UIMoneyPl::_WriteGold() { MoneyLabel(txtGold.Get(), "gold", GoldText(snCurDispGold.nCur)); }
void UIMoneyPl::_WriteYB() { MoneyLabel(txtYB.Get(), "premium", std::to_string(snCurDispYB.nCur)); }
void UIMoneyPl::_WriteEnergy() { MoneyLabel(txtEnergy.Get(), "energy", EnergyText(snCurDispEnergy.nCur)); }
