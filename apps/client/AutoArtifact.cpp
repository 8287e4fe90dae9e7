#include "AutoArtifact.h"

#include "Msg/OperItems.pb.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/equip/UIArtifact.h"
#include "features/equip/UIArtifactSkill.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"

namespace {
void ArtLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoArtifact: " + text); }

const char* StateName(const UIArtifact& f) {
  if (!f.mItem) return "locked";
  return f.mItem->src.field() == 0 ? "unlocked" : "active";
}
}  // namespace

void AutoArtifact::Start() { ItemOPNotifier::Instance().AddListener(this); }
void AutoArtifact::OnDestroy() { ItemOPNotifier::Instance().RemoveListener(this); }

void AutoArtifact::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoArtifact::_Await(int32_t oper, Stage then) {
  nAwaitOper = oper;
  bAnswered = false;
  nAnswerCode = 0;
  mThen = then;
  _Next(Stage::answer);
}

std::string AutoArtifact::_Describe() const {
  const UIArtifact* f = mForm.Get();
  if (!f || !f->mItem) return "nothing selected";
  const Def::Item& r = f->mItem->src;
  return f->mItem->name() + " (" + StateName(*f) + ", level " + std::to_string(r.lvl()) + ", star " +
         std::to_string(r.star()) + ", field " + std::to_string(r.field()) + ")";
}

void AutoArtifact::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      UILobby* hub = Lobby::UI();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !PlayerManager::CurMainRole()) {
        mTime = 0;
        return;
      }
      UIForm* open = hub->GetActiveNonModalForm();
      if (mTime < (open ? kRoadAnswerSeconds : 1.0f)) return;
      if (open) ArtLog("the hub still shows " + open->gameObject()->name() + "; the artifact form opens over it");
      ArtLog("the hub opens the artifact form");
      hub->InvokeUIArtifact(nullptr);
      _Next(Stage::opening);
      break;
    }
    case Stage::opening: {
      if (!mForm)
        for (UIArtifact* f : engine().FindObjectsOfType<UIArtifact>()) mForm = f;
      UIArtifact* form = mForm.Get();
      if (form && form->eStatus() == UIForm::show && mTime >= 1.0f) {
        _Next(Stage::activate);
      } else if (mTime >= kRoadAnswerSeconds) {
        _Finish("the artifact form did not open");
      }
      break;
    }
    case Stage::activate:
      _Activate();
      break;
    case Stage::promote:
      if (mTime >= 0.5f) _Promote();
      break;
    case Stage::rune:
      if (mTime >= 0.5f) _Rune();
      break;
    case Stage::levelUp:
      if (mTime >= 0.5f) _LevelUp();
      break;
    case Stage::skillOpen:
      if (mTime >= 0.5f) _OpenSkills();
      break;
    case Stage::skillArm:
      if (mTime >= 0.5f) _Arm();
      break;
    case Stage::answer:
      if (bAnswered && nAnswersOut <= 0) {
        ArtLog("answer " + std::to_string(nAwaitOper) + ": " +
               (nAnswerCode != 0 ? "refused, code " + std::to_string(nAnswerCode) : "the form shows " + _Describe()));
        _Next(mThen);
      } else if (mTime >= kRoadAnswerSeconds) {
        ArtLog("no answer to " + std::to_string(nAwaitOper) + "; going on");
        nAnswersOut = 0;
        _Next(mThen);
      }
      break;
    case Stage::close:
      _Finish("done");
      break;
    case Stage::done:
      break;
  }
}

void AutoArtifact::_Activate() {
  UIArtifact* form = mForm.Get();
  if (!form) return _Finish("the artifact form is gone");
  std::string states;
  int pick = -1;
  UIList* list = form->uilstArtifacts.Get();
  for (int i = 0; list && i < list->ActiveCount(); ++i) {
    UIArtifactItemButton* e = form->ArtifactEntry(i);
    if (!e) continue;
    form->OnSelItem(e);
    states += " " + (e->mItemBase ? e->mItemBase->name() : std::string("?")) + ":" + StateName(*form);
    if (pick < 0 && form->mItem && form->mItem->src.field() == 0) pick = i;
  }
  ArtLog("the artifact form lists" + (states.empty() ? std::string(" nothing") : states));
  if (pick < 0) return _Finish("no unlocked artifact to activate");
  form->OnSelItem(form->ArtifactEntry(pick));
  ArtLog("request Msg.OperItems.Req 203005: activate " + _Describe());
  form->OnActiveArtifact();
  _Await(UIArtifact::kEventActive, Stage::promote);
}

void AutoArtifact::_Promote() {
  UIArtifact* form = mForm.Get();
  if (!form || !form->mItem) return _Finish("no artifact to promote");
  const int32_t star = form->mItem->src.star();
  form->OnUpStarClick();
  if (form->eventUpStar == star + 1) {
    ArtLog("request Msg.OperItems.Req 203002: promote " + _Describe());
    return _Await(UIArtifact::kEventPromote, Stage::rune);
  }
  UIMessageBox* box = form->mbox.Get();
  if (box && box->gameObject()->activeSelf()) {
    ArtLog("the promote material is short: box \"" + (box->txtMsg ? box->txtMsg->text() : std::string()) +
           "\" [OK]; request Msg.OperItems.Req 203002 times 1");
    form->OnConfirmEquipStrength();
    return _Await(UIArtifact::kEventPromote, Stage::rune);
  }
  ArtLog("the artifact cannot be promoted now");
  _Next(Stage::rune);
}

void AutoArtifact::_Rune() {
  UIArtifact* form = mForm.Get();
  if (!form || !form->mItem) return _Finish("no artifact for the runes");
  std::string runes;
  for (int32_t idx : form->lstCurItems) runes += " " + std::to_string(idx);
  ArtLog("the level asks the runes" + (runes.empty() ? std::string(" none") : runes) + "; one-key add");
  // Count the requests the one key sends through the answers that follow.
  const size_t before = form->lstCurItems.size();
  int wanted = 0;
  for (size_t k = 1; k <= before; ++k)
    if (UIArtifactItemButton* c = form->RuneCell(int(k) - 1); c && c->mRuneType == UIArtifactItemButton::RuneType_ADD)
      ++wanted;
  form->OneKeyAddRune();
  if (wanted == 0) {
    ArtLog("no rune in the bag fits an empty slot");
    return _Next(Stage::levelUp);
  }
  ArtLog("request Msg.OperItems.Req 203004 x" + std::to_string(wanted));
  _Await(UIArtifact::kEventEmbed, Stage::levelUp);
  nAnswersOut = wanted;
}

void AutoArtifact::_LevelUp() {
  UIArtifact* form = mForm.Get();
  if (!form || !form->mItem) return _Finish("no artifact to level up");
  if (!form->CanArtifactLevelUp()) {
    ArtLog("the artifact cannot level up: " + _Describe());
    return _Next(Stage::skillOpen);
  }
  ArtLog("request Msg.OperItems.Req 203003: level up " + _Describe());
  form->OnUpgradeArtifact();
  _Await(UIArtifact::kEventUpgrade, Stage::skillOpen);
}

void AutoArtifact::_OpenSkills() {
  UIArtifact* form = mForm.Get();
  if (form) {
    UIArtifactUpStarTip* tip = form->GoArtifactUp.Get();
    if (tip && tip->gameObject()->activeSelf()) {
      ArtLog("the level-up tip shows " + (tip->btnItemOld && tip->btnItemOld->txtName ? tip->btnItemOld->txtName->text() : "") +
             " -> " + (tip->btnItemNew && tip->btnItemNew->txtName ? tip->btnItemNew->txtName->text() : ""));
      form->OnClsseUpGradeEff();
    }
    ArtLog("the artifact skill entry opens the artifact skill form");
    form->OnSkillClick();
  }
  for (UIArtifactSkill* f : engine().FindObjectsOfType<UIArtifactSkill>()) mSkills = f;
  if (!mSkills) return _Finish("the artifact skill form did not open");
  _Next(Stage::skillArm);
}

void AutoArtifact::_Arm() {
  UIArtifactSkill* sk = mSkills.Get();
  if (!sk) return _Finish("the artifact skill form is gone");
  UIArtifactSkillSlot* open = nullptr;
  std::string slots;
  for (int i = 0; i < 3; ++i)
    if (UIArtifactSkillSlot* s = sk->Slot(i)) {
      const bool locked = s->picLock && s->picLock->gameObject()->activeSelf();
      slots += " " + std::to_string(s->nField) + ":" + (s->mItem ? s->mItem->name() : locked ? "locked" : "empty");
      if (!open && !s->mItem && !locked) open = s;
    }
  ArtLog("the artifact skill slots:" + slots);
  UIArtifactSkillSelect* panel = sk->plSelSkill.Get();
  if (!open || !panel) return _Finish("no open artifact skill slot");
  open->OnBtnAdd();
  UIArtifactSkillBtn* owned = nullptr;
  for (int i = 0; UIArtifactSkillBtn* c = panel->Cell(i); ++i)
    if (!owned && c->mItem && c->mItem->src.id() != 0) owned = c;
  if (!owned) return _Finish("no owned artifact skill to arm");
  ArtLog("request Msg.OperItems.Req 200301: arm " + owned->mItem->name() + " into field " + std::to_string(open->nField));
  owned->OnClick();
  _Await(UIArtifactSkill::kEventArm, Stage::close);
}

void AutoArtifact::_Finish(const std::string& why) {
  if (std::string_view(why) != "done") sGaveUp = why;
  ArtLog(why);
  UILobby* hub = Lobby::UI();
  if (hub) {
    if (UIArtifactSkill* sk = mSkills.Get()) hub->HideForm(sk);
    if (UIArtifact* f = mForm.Get()) hub->HideForm(f);
  }
  mStage = Stage::done;
}

void AutoArtifact::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (mStage != Stage::answer || res.oper() != nAwaitOper) return;
  bAnswered = true;
  if (nAnswersOut > 0) --nAnswersOut;
  nAnswerCode = res.code();
}
