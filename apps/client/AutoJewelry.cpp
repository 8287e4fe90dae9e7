#include "AutoJewelry.h"

#include "AutoForms.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIEquipGrail.h"
#include "features/equip/UIEquipJewelry.h"
#include "item/EquipmentList.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Toggle.h"

namespace {
void JewLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoJewelry: " + text); }
std::string Worn(int32_t field) {
  MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr it = me && me->mEquipList ? me->mEquipList->GetEquipByField(field) : nullptr;
  if (!it) return "nothing";
  return it->name() + " at level " + std::to_string(it->src.lvl()) + " with experience " + std::to_string(it->src.exp_lvl());
}
}  // namespace

void AutoJewelry::Start() { ItemOPNotifier::Instance().AddListener(this); }

void AutoJewelry::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

void AutoJewelry::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (nWaitOper == 0 || res.oper() != nWaitOper) return;
  bAnswered = true;
  nAnswerCode = res.code();
  nAnswerItems = res.item_size();
}

bool AutoJewelry::_Answered(const char* what) {
  if (!bAnswered) {
    if (mTime < kRoadAnswerSeconds) return false;
    JewLog(std::string("no answer came to the ") + what + "; going on");
    nWaitOper = 0;
    return true;
  }
  if (mTime < 0.2f) return false;  // the form shows the answer first
  nWaitOper = 0;
  bAnswered = false;
  if (nAnswerCode != 0) JewLog(std::string("answer Msg.OperItems.Res to the ") + what + ": refused, code " + std::to_string(nAnswerCode));
  return true;
}

void AutoJewelry::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      if (hub->GetActiveForm() && mTime < kRoadAnswerSeconds) return;
      JewLog("the hub opens the jewelry form");
      hub->InvokeUIEquipJew(nullptr);
      mStage = Stage::opening;
      mTime = 0;
      break;
    }
    case Stage::opening:
      if (!mForm) mForm = ActiveForm<UIEquipJewelry>(engine());
      if (mForm && mForm->eStatus() == UIForm::show && mTime >= 1.0f) {
        _Feed();
      } else if (mTime >= kRoadAnswerSeconds) {
        _Close("the jewelry form did not open");
      }
      break;
    case Stage::stoneFed:
      if (_Answered("stone feed")) {
        if (nAnswerCode == 0) JewLog("answer Msg.OperItems.Res: the slot panel's ring base is " + Worn(71));
        _OpenGrail();
      }
      break;
    case Stage::grailOpening:
      if (!mGrail) mGrail = ActiveForm<UIEquipGrail>(engine());
      if (mGrail && mTime >= 0.5f) _FeedGrail();
      else if (mTime >= kRoadAnswerSeconds) {
        JewLog("the grail form did not open");
        mStage = Stage::sell;
        mTime = 0;
      }
      break;
    case Stage::grailFed:
      if (_Answered("grail feed")) {
        if (nAnswerCode == 0 && mGrail && mGrail->uiGrail)
          JewLog("answer Msg.OperItems.Res: the grail widget shows attack " + mGrail->uiGrail->txtAttack->text());
        if (UIEquipGrail* g = mGrail.Get()) g->OnClose();
        mStage = Stage::sell;
        mTime = 0;
      }
      break;
    case Stage::sell:
      if (mTime >= 1.5f) _Sell();
      break;
    case Stage::sold:
      if (_Answered("one-key sell")) {
        if (nAnswerCode == 0) JewLog("answer Msg.OperItems.Res: " + std::to_string(nAnswerItems) + " pieces sold; the form lists " +
                                     std::to_string(UIEquipJewelry::SortedJewelryList().size()) + " bag jewelry items");
        _Close("done");
      }
      break;
    case Stage::stone:
    case Stage::done:
      break;
  }
}

void AutoJewelry::_Feed() {
  UIEquipJewelry* form = mForm.Get();
  UIRoleEquipSlot* ring = form && form->mUIRoleEquip ? form->mUIRoleEquip->GetSlotByField(21) : nullptr;
  if (!ring || !ring->mCurItem() || !form->tggAllType || !form->tgStrengthenStone) {
    JewLog("no worn ring to feed");
    _OpenGrail();
    return;
  }
  JewLog("the slot panel shows the ring " + ring->mCurItem()->name() + " on the base " + Worn(71));
  form->tggAllType->SetSelection(form->tgStrengthenStone.Get(), true);
  UIJewelryItemButton* stone =
      form->uilstJew ? dynamic_cast<UIJewelryItemButton*>(form->uilstJew->At(0)) : nullptr;
  if (!stone || !stone->mItem) {
    JewLog("no base stone in the bag");
    _OpenGrail();
    return;
  }
  stone->OnClick();
  JewLog("request Msg.OperItems.Req: oper 200225, base " + Worn(71) + ", stone " + stone->mItem->name());
  nWaitOper = UIEquipJewelry::kEventBaseUpgrade;
  bAnswered = false;
  mStage = Stage::stoneFed;
  mTime = 0;
  ring->OnClick();
}

void AutoJewelry::_OpenGrail() {
  UIEquipJewelry* form = mForm.Get();
  if (form && form->tggAllType && form->tgJewerly) form->tggAllType->SetSelection(form->tgJewerly.Get(), true);
  if (!form || !form->btnGrail || !form->btnGrail->isEnabled()) {
    JewLog("the grail button is closed");
    mStage = Stage::sell;
    mTime = 0;
    return;
  }
  JewLog("the grail button opens the grail form");
  form->btnGrail->Click();
  mStage = Stage::grailOpening;
  mTime = 0;
}

void AutoJewelry::_FeedGrail() {
  UIEquipGrail* g = mGrail.Get();
  auto* cell = g && g->uilstJew ? dynamic_cast<UIJewelryItemButton*>(g->uilstJew->At(0)) : nullptr;
  if (!cell || !cell->mItem || !g->btnGrail) {
    JewLog("no orange piece to feed the grail");
    if (g) g->OnClose();
    mStage = Stage::sell;
    mTime = 0;
    return;
  }
  cell->OnClick();
  JewLog("request Msg.OperItems.Req: oper 200240, grail " + Worn(90) + ", piece " + cell->mItem->name());
  nWaitOper = UIEquipGrail::kEventGrailUpgrade;
  bAnswered = false;
  mStage = Stage::grailFed;
  mTime = 0;
  g->btnGrail->Click();
}

void AutoJewelry::_Sell() {
  UIEquipJewelry* form = mForm.Get();
  if (!form || !form->trOneKeySell || !form->uilstRanks) {
    _Close("no one-key sell");
    return;
  }
  form->OnOneKeyToSell();
  UIListItem* row = form->uilstRanks->At(0);
  auto* tick = row ? row->gameObject()->GetComponentInChildren<widgets::Toggle>(true) : nullptr;
  if (!tick) {
    _Close("no rank to tick");
    return;
  }
  tick->SetValue(true);
  JewLog("request Msg.OperItems.Req: oper 200106, one-key sell of rank 1");
  nWaitOper = UIEquipJewelry::kEventItemSell;
  bAnswered = false;
  mStage = Stage::sold;
  mTime = 0;
  form->OnSureToSell();
}

void AutoJewelry::_Close(const std::string& why) {
  if (UIEquipJewelry* form = mForm.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
  mForm.Reset();
  mGrail.Reset();
  JewLog(why);
  if (why != "done") JewLog("done");
  mStage = Stage::done;
}
