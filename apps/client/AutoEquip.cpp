#include "AutoEquip.h"


#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "item/PlayerItemUtils.h"
#include "features/equip/UIEquipStrengthen.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"

namespace {
void EquipLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoEquip: " + text); }

std::string EquipPieceText(const Item* it) {
  return it ? it->name() + " at level " + std::to_string(it->src.lvl()) : std::string("nothing");
}
}  // namespace

void AutoEquip::Start() { ItemOPNotifier::Instance().AddListener(this); }

void AutoEquip::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

void AutoEquip::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      // The friend's card and the energy pop-up would close the form the frame it opens.
      Lobby* town = Lobby::Cur();
      if (Held() || !town ||
          !town->bMainRoleBuiltAlready ||
          !Lobby::UI() || !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      _Open();
      break;
    }
    case Stage::opening: {
      UIEquipStrengthen* form = mForm.Get();
      if (!form) {
        for (UIEquipStrengthen* f : engine().FindObjectsOfType<UIEquipStrengthen>()) mForm = f;
        form = mForm.Get();
      }
      if (form && form->eStatus() == UIForm::show && mTime >= 1.0f) {
        std::string cells;
        if (UIRoleEquipPl* panel = form->mUIRoleEquip.Get())
          for (int32_t f : panel->ShownFields()) {
            UIRoleEquipSlot* cell = panel->GetSlotByField(f);
            cells += " " + std::to_string(f) + ":" + (cell && cell->mCurItem() ? cell->mCurItem()->name() : "-");
          }
        EquipLog("the equipment slot panel shows" + cells + "; the form chose " + EquipPieceText(form->mCurItem().get()));
        mStage = Stage::once;
        mTime = 0;
      } else if (mTime >= kRoadAnswerSeconds) {
        EquipLog("the strengthen form did not open");
        mStage = Stage::done;
      }
      break;
    }
    case Stage::once:
      _Press(false);
      break;
    case Stage::oneKey:
      if (mTime >= 0.5f) _Press(true);
      break;
    case Stage::strengthening:
    case Stage::oneKeying:
      if (bAnswered) {
        _TellAnswer();
      } else if (mTime >= kRoadAnswerSeconds) {
        EquipLog("no answer came; going on");
        if (mStage == Stage::strengthening) {
          mStage = Stage::oneKey;
          mTime = 0;
        } else {
          _Close();
        }
      }
      break;
    case Stage::done:
      break;
  }
}

void AutoEquip::_Open() {
  UILobby* hub = Lobby::UI();
  EquipLog("the hub opens the equipment strengthen form");
  hub->InvokeUIEquipStr(nullptr);
  mStage = Stage::opening;
  mTime = 0;
}

void AutoEquip::_Press(bool oneKey) {
  UIEquipStrengthen* form = mForm.Get();
  const EquipItem* piece = form ? form->mCurItem().get() : nullptr;
  widgets::Button* btn = form ? (oneKey ? form->btnEnhance10 : form->btnEnhance).Get() : nullptr;
  if (!piece || !btn) {
    EquipLog("no piece to strengthen");
    _Close();
    return;
  }
  // The form refuses without a request; say so here rather than wait for an answer.
  std::string reason;
  const int32_t steps = PlayerItemUtils::GetCanStrengthTimes(piece, reason);
  const bool pays = oneKey ? steps >= 1 : PlayerItemUtils::EquipCanStrengthen(piece);
  if (!pays || !btn->gameObject()->activeInHierarchy()) {
    EquipLog(std::string(oneKey ? "one key" : "strengthen once") + " is refused for " + EquipPieceText(piece) +
             (reason.empty() ? "" : " (" + reason + ")"));
    if (oneKey) _Close();
    else mStage = Stage::oneKey;
    mTime = 0;
    return;
  }
  EquipLog(std::string("request Msg.OperItems.Req: ") +
           (oneKey ? "one key, " + std::to_string(steps) + " steps," : std::string("strengthen once")) + " " +
           EquipPieceText(piece));
  mStage = oneKey ? Stage::oneKeying : Stage::strengthening;
  mTime = 0;
  bAnswered = false;
  btn->Click();
}

void AutoEquip::_Close() {
  if (UIEquipStrengthen* form = mForm.Get())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
  mForm.Reset();
  EquipLog("done");
  mStage = Stage::done;
}

void AutoEquip::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (res.oper() != UIEquipStrengthen::kEventItemUpgrade) return;
  if (mStage != Stage::strengthening && mStage != Stage::oneKeying) return;
  bAnswered = true;
  nAnswerCode = res.code();
}

void AutoEquip::_TellAnswer() {
  bAnswered = false;
  UIEquipStrengthen* form = mForm.Get();
  const std::string shown = form && form->txtLv ? form->txtLv->text() : std::string();
  EquipLog("answer Msg.OperItems.Res: " +
           (nAnswerCode != 0 ? "refused, code " + std::to_string(nAnswerCode)
                             : "the form shows " + EquipPieceText(form ? form->mCurItem().get() : nullptr) + " (\"" +
                                   shown + "\")"));
  if (mStage == Stage::strengthening) {
    mStage = Stage::oneKey;
    mTime = 0;
  } else {
    _Close();
  }
}
