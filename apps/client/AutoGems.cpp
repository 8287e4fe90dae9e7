#include "AutoGems.h"

#include "AutoEquip.h"
#include "AutoJewelry.h"
#include "AutoSkillPops.h"
#include "Msg/CombineItem.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIFightBadgeStr.h"
#include "features/equip/UIGem.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "ui/UIMessageBox.h"

namespace {
void GemsLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoGems: " + text); }

const char* SlotStateName(UIEquipGemSlot::eSlotStatus s) {
  switch (s) {
    case UIEquipGemSlot::eSlotStatus::LOCK: return "locked";
    case UIEquipGemSlot::eSlotStatus::CANOPEN: return "can open";
    case UIEquipGemSlot::eSlotStatus::OPENED: return "open";
    case UIEquipGemSlot::eSlotStatus::CANUP: return "gem, can level up";
    default: return "gem";
  }
}

std::string BadgeText(const Item* it) {
  return it ? it->name() + " at level " + std::to_string(it->src.lvl()) : std::string("no badge");
}
}  // namespace

void AutoGems::Start() {
  ItemOPNotifier::Instance().AddListener(this);
  MainRoleNotifier::Instance().AddListener(this);
}

void AutoGems::OnDestroy() {
  ItemOPNotifier::Instance().RemoveListener(this);
  MainRoleNotifier::Instance().RemoveListener(this);
}

void AutoGems::_Next(Stage s) {
  mStage = s;
  mTime = 0;
  bAnswered = false;
}

void AutoGems::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub ||
          !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      // A form left open is waited for a while; then the gem form opens over it.
      UIForm* open = hub->GetActiveNonModalForm();
      if (mTime < (open ? kRoadAnswerSeconds : 1.0f)) return;
      if (open) GemsLog("the hub still shows " + open->gameObject()->name() + "; the gem form opens over it");
      GemsLog("the hub opens the gem form");
      hub->InvokeUIGem(nullptr);
      _Next(Stage::opening);
      break;
    }
    case Stage::opening: {
      if (!mGem)
        for (UIGem* f : engine().FindObjectsOfType<UIGem>()) mGem = f;
      UIGem* form = mGem.Get();
      if (form && form->eStatus() == UIForm::show && mTime >= 1.0f) {
        std::string pieces;
        for (int i = 0; i < 6; ++i)
          if (UIRoleEquipSlot* e = form->EquipEntry(i))
            pieces += " " + std::to_string(e->field) + ":" + (e->mCurItem() ? e->mCurItem()->name() : "-");
        GemsLog("the gem form shows" + pieces + "; chosen entry " + std::to_string(form->nSelectedEquipIndex) + ", " +
                std::to_string(form->ShownGems().size()) + " gem stacks in the bag");
        // The weapon, last of the six, through its entry's button.
        UIRoleEquipSlot* weapon = form->EquipEntry(5);
        if (weapon && weapon->btnEquip) {
          GemsLog("choose the entry of " + (weapon->mCurItem() ? weapon->mCurItem()->name() : std::string("-")));
          form->OnViewEquipItem(weapon->btnEquip.Get());
        }
        _Next(Stage::slot);
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the gem form did not open");
      }
      break;
    }
    case Stage::slot:
      _OpenSlot();
      break;
    case Stage::slotAnswer:
      if (bAnswered) {
        UIEquipGemSlot* cell = mGem ? mGem->GetSlotByField(nSlotField) : nullptr;
        GemsLog("answer: unlock counter " + std::to_string(nSlotCounter) + " set; the slot " +
                std::to_string(nSlotField) + " shows " +
                (cell ? SlotStateName(cell->Status()) : "nothing") +
                (cell && cell->uiEOS && cell->uiEOS->gameObject()->activeSelf() ? " with the unlock effect" : ""));
        _Next(Stage::combine);
      } else if (mTime >= kRoadAnswerSeconds) {
        GemsLog("no answer to the slot opening; going on");
        _Next(Stage::combine);
      }
      break;
    case Stage::combine:
      if (mTime >= 0.5f) _Combine();
      break;
    case Stage::combineAnswer:
      if (nCombinesOut <= 0 || mTime >= kRoadAnswerSeconds) {
        if (nCombinesOut > 0) GemsLog("combine answers missing: " + std::to_string(nCombinesOut));
        _CloseGem();
        _Next(Stage::badgeOpen);
      }
      break;
    case Stage::badgeOpen:
      if (mTime >= 1.0f) _OpenBadge();
      break;
    case Stage::badge:
      if (mTime >= 1.0f) _Strengthen();
      break;
    case Stage::badgeAnswer:
      if (bAnswered) {
        UIFightBadgeStr* form = mBadge.Get();
        GemsLog("answer Msg.OperItems.Res: " +
                (nAnswerCode != 0 ? "refused, code " + std::to_string(nAnswerCode)
                                  : "the badge form shows " + BadgeText(form ? form->mItem.get() : nullptr) +
                                        (form && form->txtProgStrExp ? " (\"" + form->txtProgStrExp->text() + "\")" : "")));
        if (form)
          if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
        _Finish("done");
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("no answer to the badge strengthen");
      }
      break;
    case Stage::done:
      break;
  }
}

void AutoGems::_OpenSlot() {
  UIGem* form = mGem.Get();
  UIEquipGemSlot* target = nullptr;
  std::string states;
  for (int i = 0; form && i < 5; ++i)
    if (UIEquipGemSlot* cell = form->SlotCell(i)) {
      states += " " + std::to_string(cell->field()) + ":" + SlotStateName(cell->Status());
      if (!target && cell->Status() == UIEquipGemSlot::eSlotStatus::CANOPEN) target = cell;
    }
  GemsLog("the chosen piece's slots:" + (states.empty() ? std::string(" none") : states));
  if (!target) {
    GemsLog("no slot to open");
    _Next(Stage::combine);
    return;
  }
  nSlotField = target->field();
  nSlotCounter = PlayerItemUtils::GetGemUnlockField(target->equipField(), target->pos());
  form->ShowOpenMessage(target);
  UIMessageBox* box = UIMessageBox::mInstance.Get();
  if (!box || !box->mCurMsg) {
    GemsLog("the opening box did not show");
    _Next(Stage::combine);
    return;
  }
  GemsLog("box \"" + box->mCurMsg->txt + "\" [OK]; request Msg.SetEvent.Req 203007 for slot " +
          std::to_string(nSlotField));
  box->OnBtnOK();
  _Next(Stage::slotAnswer);
}

void AutoGems::_Combine() {
  UIGem* form = mGem.Get();
  if (!form) {
    _Next(Stage::badgeOpen);
    return;
  }
  form->OnBtnOneKeyCombine();
  nCombinesOut = form->PendingCombines();
  GemsLog("one-key combine: request Msg.CombineItem.Req x" + std::to_string(nCombinesOut));
  _Next(nCombinesOut > 0 ? Stage::combineAnswer : Stage::badgeOpen);
  if (nCombinesOut == 0) _CloseGem();
}

void AutoGems::_CloseGem() {
  if (UIGem* form = mGem.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
  mGem.Reset();
}

void AutoGems::_OpenBadge() {
  MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr badge = me && me->mEquipList ? me->mEquipList->GetEquipByField(UIFightBadgeStr::kBadgeField) : nullptr;
  UILobby* hub = Lobby::UI();
  if (!badge || !hub) {
    _Finish("no fight badge worn");
    return;
  }
  GemsLog("the worn fight badge is " + BadgeText(badge.get()) + "; the hub opens the fight badge form");
  hub->InvokeUIFightBadgeStr();
  for (UIFightBadgeStr* f : engine().FindObjectsOfType<UIFightBadgeStr>()) mBadge = f;
  _Next(Stage::badge);
}

void AutoGems::_Strengthen() {
  UIFightBadgeStr* form = mBadge.Get();
  widgets::Button* btn = form ? form->btnStrEx.Get() : nullptr;
  if (!form || !btn || !btn->isEnabled()) {
    _Finish("the badge cannot be strengthened");
    return;
  }
  GemsLog("request Msg.OperItems.Req 200201: strengthen " + BadgeText(form->mItem.get()));
  _Next(Stage::badgeAnswer);
  btn->Click();
}

void AutoGems::_Finish(const std::string& why) {
  if (std::string_view(why) != "done") sGaveUp = why;
  GemsLog(why);
  mStage = Stage::done;
}

void AutoGems::OnItemCombine(const Msg::CombineItem::Res& res) {
  if (mStage != Stage::combineAnswer) return;
  --nCombinesOut;
  std::string gained;
  for (const Def::Item& it : res.item()) gained += " " + std::to_string(it.idx()) + "x" + std::to_string(it.stack());
  GemsLog("answer Msg.CombineItem.Res: " +
          (res.code() != 0 ? "refused, code " + std::to_string(res.code()) : "the bag now holds" + gained));
}

void AutoGems::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (mStage != Stage::badgeAnswer || res.oper() != UIFightBadgeStr::kEventItemUpgrade) return;
  bAnswered = true;
  nAnswerCode = res.code();
}

void AutoGems::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  if (mStage == Stage::slotAnswer && cnt.type() == nSlotCounter) bAnswered = true;
}
