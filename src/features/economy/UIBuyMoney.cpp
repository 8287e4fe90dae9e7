/*
 * Sells gold or energy for YB. ShowType picks the kind, and GetBuyCounter then reads the role's
 * purchase counter, finds the matching price row and fills the labels. OnBtnOK reads the counter
 * afresh but compares the bag with the nCostNum left by that display step, so ShowType has to run
 * before a purchase. While shown, the form listens to the role and the bag, and a number change
 * there can run the display step again.
 */
#include "features/economy/UIBuyMoney.h"

#include "Msg/SetCounter.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIMessageBox.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr engine::Color kBuyMoneyWhite{1, 1, 1, 1};

}  // namespace

// The texts are fetched before any ShowType call can use them, and fetched anew at each showing.
void UIBuyMoney::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  strGold = GameLang::GetText(1201);
  strEnergy = GameLang::GetText(1202);
  strLastTimes = GameLang::GetText(1200);
  mShown.JoinInstance<MainRoleNotifier>(this);
  mShown.Join(&ItemPackage::Cur, this);
}

// Undoes both joins of _OnShow, so a hidden form gets no more notices.
void UIBuyMoney::_OnHide() {
  mShown.LeaveAll();
  UIForm::_OnHide();
}

// The type is stored first because GetBuyCounter reads it from mCurType.
void UIBuyMoney::ShowType(eBuyType type) {
  mCurType = type;
  if (type == eBuyType::GOLD) {
    FormKit::Show(picGold, true);
    FormKit::Show(picEnergy, false);
    FormKit::SetText(txtDesc, strGold);
  } else if (type == eBuyType::ENERGY) {
    FormKit::Show(picGold, false);
    FormKit::Show(picEnergy, true);
    FormKit::SetText(txtDesc, strEnergy);
  }
  GetBuyCounter();
}

// Writes both outputs or neither: false means there is no main role, and the callers stop there.
bool UIBuyMoney::_ReadCounter(int32_t& total, int32_t& made) const {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return false;
  total = me->GetCounterConfNumWVIP(nCounterType, 0);
  made = me->GetCounterNum(nCounterType, 0);
  return true;
}

// Sets nCounterType before _ReadCounter, which depends on it, and strTypeName, which OnBtnOK later
// adds to the wait text.
void UIBuyMoney::GetBuyCounter() {
  if (mCurType == eBuyType::ENERGY) {
    nCounterType = kCounterEnergy;
    strTypeName = GameLang::GetText(1242);
  } else if (mCurType == eBuyType::GOLD) {
    nCounterType = kCounterGold;
    strTypeName = GameLang::GetText(1241);
  }
  int32_t total = 0, made = 0;
  if (!_ReadCounter(total, made)) return;
  nBuyCountCur = made;
  if (widgets::Label* l = txtLastCount.Get()) {
    // With 5 purchases allowed and 2 made, the text gets 3 and 5 in the can-do colour. At 5 made
    // it gets 0 and 5 in the other one.
    l->SetColor(made < total ? UIUtils::COLOR_CAN_DO : UIUtils::COLOR_CANT_DO);
    l->SetText(TextFormat::FormatData(strLastTimes, total - made, total));
  }
  // The row is looked up by the purchases already made, so the price and gain shown can change
  // from one purchase to the next.
  const Config::CounterInc::Item* row = CounterConf::Instance().GetCounterIncConf(nCounterType, made);
  if (!row) {
    HUDInfo::ShowErrorMsg("无法获取配置");
    return;
  }
  nCostNum = row->cost_num();
  if (widgets::Label* l = txtCostYB.Get()) {
    const ItemPackage* bag = ItemPackage::Cur();
    // Owning exactly the price is enough, the same test OnBtnOK makes. Without a bag the cost is
    // shown as not affordable.
    l->SetColor(bag && bag->GetYBNum() >= nCostNum ? kBuyMoneyWhite : UIUtils::COLOR_CANT_DO);
    l->SetText(std::to_string(nCostNum));
  }
  FormKit::SetText(txtGetNum, std::to_string(row->evt_arg_b()));
  LogMgr::Log(LogMgr::LOG_UI, "hud: buy " + strTypeName + ": " + (txtLastCount ? txtLastCount->text() : std::string()) +
                                  ", price " + std::to_string(nCostNum) + ", gain " + std::to_string(row->evt_arg_b()));
}

// Checks the remaining purchases before the YB, so a role with none left is never sent to the
// charge screen.
void UIBuyMoney::OnBtnOK() {
  const MainRole* me = PlayerManager::CurMainRole();
  int32_t total = 0, made = 0;
  if (!_ReadCounter(total, made)) return;
  // Past this point me cannot be null, since _ReadCounter has just succeeded with the same role.
  // At the top VIP level only a message is shown, while below it the hub guides the player to a
  // higher level.
  if (made >= total) {
    if (me->mRoleInfo.vip() >= ClientSettings::nMaxVIP) {
      HUDInfo::ShowErrorMsg(GameLang::GetText(1203), ClientSettings::clErrorMsg);
    } else if (UILobby* hub = Lobby::UI()) {
      hub->GuideToUpgradeVIP(GameLang::GetText(291));
    }
    return;
  }
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag || bag->GetYBNum() < nCostNum) {
    // The callback captures nothing and looks the hub up again when the player answers, so it does
    // not depend on this form still being there.
    UIMessageBox::ShowMessage(
        GameLang::GetText(225), GameLang::GetText(1125),
        [](UIMessageBox::Message& m) {
          if (m.result != UIMessageBox::RESULT_OK) return;
          if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
        },
        {});
    return;
  }
  if (NetworkManager* net = NetworkManager::Cur()) {
    Msg::SetCounter::Req req;
    req.set_type(nCounterType);
    // Sends the new count and not an increment: after 2 purchases the request carries 3.
    req.set_num(made + 1);
    net->SendPack("Msg.SetCounter.Req", req);
  }
  UIWaitBlock::ShowUI(GameLang::GetText(1240) + strTypeName);
  // The energy form closes after the request, while the gold form stays open for another purchase.
  if (mCurType == eBuyType::ENERGY)
    if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UIBuyMoney::OnBtnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UIBuyMoney::OnNumericChange(int32_t idx, int32_t, int32_t, int32_t) {
  // Other numbers are ignored. For this one ShowType runs again with the current kind, which
  // renews the count, price and colours, but only while this is the active form.
  if (idx != 501002) return;
  UIFormManager* fm = UIFormManager::Cur();
  if (fm && fm->GetActiveForm() == this) ShowType(mCurType);
}

bool UIBuyMoney::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // ShowType is the one message that uses the argument, an int naming the kind, with 0 when it is
  // absent.
  if (name == "ShowType") ShowType(static_cast<eBuyType>(widgets::ArgOr<int>(arg, 0)));
  else if (name == "OnBtnOK") OnBtnOK();
  else if (name == "OnBtnClose") OnBtnClose();
  else if (name == "RefreshForm") RefreshForm();
  else return false;
  return true;
}
