#include "AutoSkill.h"

#include <string>
#include <vector>

#include "Def/Common.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillList.h"
#include "core/LogMgr.h"
#include "features/skill/UISkill.h"
#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillChainPanel.h"
#include "features/skill/UISkillListPanel.h"
#include "features/skill/UISkillSlot.h"
#include "features/skill/UISkillSpecPanel.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWaitBlock.h"

namespace {

constexpr int32_t kAutoSkillSpare = 311003;  // the dev world's spare starter skill

void AutoSkillLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoSkill: " + text); }

std::string AutoSkillChains(const UISkillChainPanel* ed) {
  std::string out;
  for (int32_t c : {1, 2}) {
    out += c == 1 ? "chain 1 [" : " chain 2 [";
    for (int32_t i = 0; i < UISkill::SKILL_NUM_IN_CHAIN; ++i) {
      const UISkillSlot* s = ed->SlotAt(c, i);
      out += (i ? ", " : "") + (s && s->mSkItem ? s->mSkItem->name() : std::string("-"));
    }
    out += "]";
  }
  return out;
}

UISkillSpecPanel* AutoSkillHelperPanel(UISkill* form) {
  engine::Transform* tr = form ? form->transform()->Find("SkHelper") : nullptr;
  return tr ? tr->gameObject()->GetComponent<UISkillSpecPanel>() : nullptr;
}

std::shared_ptr<SkillItem> AutoSkillHelperArmed() {
  MainRole* me = PlayerManager::CurMainRole();
  return me && me->mSkills ? me->mSkills->FindByField(UISkillSpecPanel::ITEM_FIELD_ABILITY_SPEC) : nullptr;
}

}  // namespace

void AutoSkill::Start() { ItemOPNotifier::Instance().AddListener(this); }

void AutoSkill::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

UISkill* AutoSkill::_Form() const {
  UILobby* hub = Lobby::UI();
  return hub ? dynamic_cast<UISkill*>(hub->mUISkill.Get()) : nullptr;
}

void AutoSkill::Update() {
  mTime += engine().time().deltaTime;
  UISkill* form = _Form();
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town ||
          !town->bMainRoleBuiltAlready || !Lobby::UI() || !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      // A bare hub is waited for a while; a form left open only delays the step.
      if (const UIForm* open = Lobby::UI()->GetActiveForm()) {
        if (mTime < kRoadAnswerSeconds) return;
        AutoSkillLog("the hub still shows " + open->gameObject()->name() + "; the skill form opens over it");
      }
      AutoSkillLog("opens the skill form from the hub");
      Lobby::UI()->InvokeUISkill();
      mStage = Stage::opening;
      mTime = 0;
      return;
    }
    case Stage::opening:
      if (form && form->gameObject()->activeInHierarchy() && form->plAllSk) {
        UIList* cells = form->plAllSk->uilstSkillBtns.Get();
        std::string names;
        for (int i = 0; cells && i < cells->ActiveCount(); ++i)
          if (auto* b = dynamic_cast<UISkillBtn*>(cells->At(i)); b && b->mItemPro)
            names += (names.empty() ? "" : ", ") + b->mItemPro->name();
        AutoSkillLog("the skill form lists " + std::to_string(cells ? cells->ActiveCount() : 0) + " skills: " + names);
        mStage = Stage::arm;
        mTime = 0;
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the skill form did not open");
      }
      return;
    case Stage::arm:
    case Stage::unarm: {
      const bool in = mStage == Stage::arm;
      if (!_Arrange(in)) return _Finish(in ? "no spare starter skill to arm" : "the spare skill is not in chain 2");
      _Save();
      mStage = in ? Stage::arming : Stage::unarming;
      mTime = 0;
      return;
    }
    case Stage::arming:
    case Stage::unarming: {
      // The form goes back to its list once the server holds the saved chains.
      const bool back = form && form->plAllSk && form->plAllSk->gameObject()->activeSelf() && !form->bEditMode;
      if (back) {
        AutoSkillLog("answer Msg.Echo.Res code 2: the form reports the skill chains saved");
        mStage = mStage == Stage::arming ? Stage::unarm : Stage::helperArm;
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the save did not report back");
      } else if (engine::GameObject* wait = UIWaitBlock::goUI.Get();
                 mTime > 1 && form && form->plSkChain && form->plSkChain->gameObject()->activeSelf() &&
                 !(wait && wait->activeInHierarchy())) {
        // Refused or unanswered: the editor stays open on what the server holds.
        _Finish("the editor stayed open after the save");
      }
      return;
    }
    case Stage::helperArm:
    case Stage::helperUnarm: {
      const bool in = mStage == Stage::helperArm;
      if (!_SaveHelper(in)) return _Finish(in ? "no helper skill to arm" : "the helper skill is not armed");
      mStage = in ? Stage::helperArming : Stage::helperUnarming;
      mTime = 0;
      return;
    }
    case Stage::helperArming:
    case Stage::helperUnarming: {
      // The panel closes once the server holds the saved field; a refusal keeps it open.
      const UISkillSpecPanel* panel = AutoSkillHelperPanel(form);
      if (panel && !panel->gameObject()->activeSelf()) {
        const auto armed = AutoSkillHelperArmed();
        AutoSkillLog("answer Msg.Echo.Res code 2: the form reports the helper skill saved, field 6100 holds " +
                     (armed ? armed->name() : std::string("none")));
        mStage = mStage == Stage::helperArming ? Stage::helperUnarm : Stage::done;
        if (mStage == Stage::done) _Finish("done");
      } else if (mTime >= kRoadAnswerSeconds || (panel && !panel->bSaving && mTime > 1)) {
        _Finish("the helper save did not report back");
      }
      return;
    }
    case Stage::done:
      return;
  }
}

bool AutoSkill::_SaveHelper(bool bIn) {
  UISkill* form = _Form();
  engine::Transform* opener = form && form->plAllSk ? form->plAllSk->transform()->Find("Helper") : nullptr;
  UISkillSpecPanel* panel = AutoSkillHelperPanel(form);
  if (!opener || !panel) return false;
  widgets::Click(opener->gameObject());
  if (!panel->gameObject()->activeInHierarchy()) return false;
  UIList* cells = panel->uilstSkillBtns.Get();
  std::string names;
  UISkillBtn* helper = nullptr;
  for (int i = 0; cells && i < cells->ActiveCount(); ++i)
    if (auto* b = dynamic_cast<UISkillBtn*>(cells->At(i)); b && b->mSkItem) {
      names += (names.empty() ? "" : ", ") + b->mSkItem->name();
      if (!helper) helper = b;
    }
  AutoSkillLog("the helper panel lists " + std::to_string(cells ? cells->ActiveCount() : 0) + " skills: " + names +
               "; its slot holds " + (panel->mSlotSkill ? panel->mSlotSkill->name() : std::string("none")));
  if (bIn) {
    if (!helper || panel->mSlotSkill == helper->mSkItem) return false;
    widgets::Click(helper->gameObject());
  } else {
    engine::GameObject* slot = panel->slotEquip.Get();
    if (!slot || !panel->mSlotSkill) return false;
    widgets::Click(slot);
  }
  const auto armed = AutoSkillHelperArmed();
  if (armed) AutoSkillLog("request Msg.OperItems.Req: unarm " + armed->name());
  if (panel->mSlotSkill) AutoSkillLog("request Msg.OperItems.Req: arm " + panel->mSlotSkill->name() + " into field 6100");
  AutoSkillLog("request Msg.Echo.Req code 2 after them");
  if (engine::Transform* save = panel->transform()->Find("Save")) widgets::Click(save->gameObject());
  return true;
}

bool AutoSkill::_Arrange(bool bIn) {
  UISkill* form = _Form();
  if (!form || !form->plAllSk || !form->plSkChain) return false;
  widgets::Click(form->plAllSk->btnEditSkAndPreview.Get());
  UISkillChainPanel* ed = form->plSkChain.Get();
  if (!ed->gameObject()->activeInHierarchy()) return false;
  AutoSkillLog("the chain editor shows " + AutoSkillChains(ed));
  if (ed->nCurSelectChain != 2) ed->OnSwapChain();
  if (bIn) {
    UIList* cells = ed->uilstSkillBtns.Get();
    UISkillBtn* spare = nullptr;
    for (int i = 0; cells && i < cells->ActiveCount() && !spare; ++i)
      if (auto* b = dynamic_cast<UISkillBtn*>(cells->At(i)); b && b->mSkItem && b->mSkItem->src.idx() == kAutoSkillSpare) spare = b;
    if (!spare) return false;
    widgets::Click(spare->gameObject());
    widgets::Click(ed->btnReplace.Get());
  } else {
    UISkillSlot* slot = ed->SlotAt(2, 0);
    if (!slot || !slot->mSkItem || slot->mSkItem->src.idx() != kAutoSkillSpare) return false;
    widgets::Click(slot->gameObject());
  }
  AutoSkillLog("arranges " + AutoSkillChains(ed) + (ed->txtCD1 ? ", cool-downs " + ed->txtCD1->text() : std::string()) +
               (ed->txtCD2 ? " and " + ed->txtCD2->text() : std::string()));
  return true;
}

void AutoSkill::_Save() {
  UISkillChainPanel* ed = _Form()->plSkChain.Get();
  std::vector<UISkillChainPanel::SkillPtr> unarms;
  std::vector<UISkillChainPanel::SkillArmOP> arms;
  ed->_CollectSaveOps(unarms, arms);
  for (const auto& sk : unarms) AutoSkillLog("request Msg.OperItems.Req: unarm " + sk->name());
  for (const auto& op : arms)
    AutoSkillLog("request Msg.OperItems.Req: arm " + op.skit->name() + " into field " + std::to_string(op.field));
  AutoSkillLog("request Msg.Echo.Req code 2 after them");
  widgets::Click(ed->btnSave.Get());
}

void AutoSkill::_Finish(const char* why) {
  if (std::string_view(why) != "done") sGaveUp = why;
  mStage = Stage::done;
  AutoSkillLog(std::string("closes the skill form: ") + why);
  UISkill* form = _Form();
  if (form && form->gameObject()->activeInHierarchy())
    if (UILobby* hub = Lobby::UI()) hub->HideForm(form);
}

void AutoSkill::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (mStage != Stage::arming && mStage != Stage::unarming && mStage != Stage::helperArming &&
      mStage != Stage::helperUnarming)
    return;
  if (res.oper() != Def::EVENT_ITEM_ARM && res.oper() != Def::EVENT_ITEM_UNARM) return;
  std::string items;
  for (const Def::Item& it : res.item())
    items += (items.empty() ? "" : ", ") + std::to_string(it.idx()) + " in field " + std::to_string(it.field());
  AutoSkillLog("answer Msg.OperItems.Res oper " + std::to_string(res.oper()) + " code " + std::to_string(res.code()) +
               ": " + (items.empty() ? std::string("no items") : items));
}
