/*
 * Fills the versus screen and turns its animation's events into actions. DoStart plays the
 * animation and takes the texts from the current role, the owner's saved rank, the current rival
 * and a script call. ReceiveMessage passes the known events to OnAnmEvent, and the last one hides
 * the object and lets the owner start the fight. mOwner must be set before DoStart.
 */
#include "battle/UIBattleArenaEffect.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "battle/ArenaRival.h"
#include "battle/Battle_Arena.h"
#include "battle/UIBattleArena.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"

void UIBattleArenaEffect::RegisterFields(engine::ComponentTypeBuilder<UIBattleArenaEffect>& b) {
  b.Field("antStart", &UIBattleArenaEffect::antStart)
      .Field("txtSelfName", &UIBattleArenaEffect::txtSelfName)
      .Field("txtSelfCombat", &UIBattleArenaEffect::txtSelfCombat)
      .Field("txtSelfRank", &UIBattleArenaEffect::txtSelfRank)
      .Field("picSelfFace", &UIBattleArenaEffect::picSelfFace)
      .Field("txtTargName", &UIBattleArenaEffect::txtTargName)
      .Field("txtTargCombat", &UIBattleArenaEffect::txtTargCombat)
      .Field("txtTargRank", &UIBattleArenaEffect::txtTargRank)
      .Field("picTargFace", &UIBattleArenaEffect::picTargFace)
      .Field("effVS", &UIBattleArenaEffect::effVS);
}

namespace {
void ArenaEffectFace(const engine::Handle<widgets::Sprite>& h, int32_t cls) {
  if (widgets::Sprite* s = h.Get()) s->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(cls));
}
}  // namespace

void UIBattleArenaEffect::DoStart() {
  // Played ahead of the early return below, since the fight waits for this animation's end event;
  // missing label data must not hold it up.
  if (widgets::Animator* a = antStart.Get()) a->Play("Start");
  UIBattleArena* owner = mOwner.Get();
  if (!owner || !owner->GetArena()) return;
  if (MainRole* me = PlayerManager::CurMainRole()) {
    FormKit::SetText(txtSelfName, me->mRoleInfo.name());
    FormKit::SetText(txtSelfCombat, GameLang::GetText(122) + std::to_string(me->mRoleInfo.combat()));
    ArenaEffectFace(picSelfFace, me->mRoleInfo.cls());
  }
  // Without a rank record from before the fight the label keeps the text it has.
  if (owner->mOldRank) FormKit::SetText(txtSelfRank, GameLang::GetText(123) + std::to_string(owner->mOldRank->cur_rank()));
  if (const std::optional<Def::Role>& rival = ArenaRival::mCurRival) {
    FormKit::SetText(txtTargName, rival->name());
    FormKit::SetText(txtTargCombat, GameLang::GetText(124) + std::to_string(rival->combat()));
    ArenaEffectFace(picTargFace, rival->cls());
  }
  lua::LuaValue rank;
  // The rival's rank comes from the script side; a failed call or a nil result leaves the label
  // untouched.
  if (ScriptMgr::Instance().ScriptStaticCall("ArenaMgr.GetRivalRank", {}, rank) && !rank.IsNil())
    FormKit::SetText(txtTargRank, GameLang::GetText(125) + rank.ToString());
}

void UIBattleArenaEffect::OnAnmEvent(std::string_view sEvent) {
  if (UIEffectObjSpawn* vs = effVS.Get()) {
    if (sEvent == "OnVSSmash") vs->PlayEffect();
    else if (sEvent == "OnVSLeave") vs->ClearEffect();
  }
  // Reached with or without effVS, so a missing spark does not keep the fight from starting.
  if (sEvent != "OnAnmEnd") return;
  gameObject()->SetActive(false);
  if (UIBattleArena* owner = mOwner.Get()) owner->OnStartEffectEnd();
}

bool UIBattleArenaEffect::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  // Names outside these three are reported as not handled and leave the effect unchanged.
  if (name != "OnAnmEnd" && name != "OnVSSmash" && name != "OnVSLeave") return false;
  OnAnmEvent(name);
  return true;
}
