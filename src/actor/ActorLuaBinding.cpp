/*
 * Describes the character component and the local player's input to the Lua class layer, once per
 * process. The engine's own classes come first, then PlayerMain on top of them, then the input
 * type that PlayerMain hands out through mInput. The quoted names are what scripts call, so
 * changing one breaks the scripts that use it.
 */
#include "actor/ActorLuaBinding.h"

#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptLuaBinding.h"

void ActorLuaBinding::DescribeClasses() {
  // Set before the work starts, so a repeated or nested call returns at once. The flag is a plain
  // bool without a lock, which is why callers stay on one thread.
  static bool done = false;
  if (done) return;
  done = true;
  ScriptLuaBinding::DescribeClasses();  // the engine's objects
  // Names engine::Component as its base, which is why the engine's classes are described before
  // it. Scripts can write the Property entries, while ReadOnly entries such as bStarted can only
  // be read.
  lua::Class<PlayerMain>("PlayerMain")
      .Base<engine::Component>()
      .Property("nBeHitCombo", &PlayerMain::nBeHitCombo)
      .Property("lSummonerID", &PlayerMain::lSummonerID)
      .Property("nShootIDGen", &PlayerMain::nShootIDGen)
      .ReadOnly("bStarted", [](PlayerMain& p) { return p.bStarted; })
      .Method("GetID", &PlayerMain::GetID)
      .Method("GetLevel", &PlayerMain::GetLevel)
      .Method("GetFace", &PlayerMain::GetFace)
      .Method("GetFaceX", &PlayerMain::GetFaceX)
      .Method("SetFace", &PlayerMain::SetFace)
      .Method("SetFaceForce", &PlayerMain::SetFaceForce)
      .Method("SetPos", &PlayerMain::SetPos)
      .Method("GetPos", &PlayerMain::GetPos)
      .Method("SetOverallScale", &PlayerMain::SetOverallScale)
      .Method("SetAction", &PlayerMain::SetAction)
      .Method("SetActionForce", &PlayerMain::SetActionForce)
      .Method("SetCountDown", &PlayerMain::SetCountDown)
      .Method("GetCountDown", &PlayerMain::GetCountDown)
      .Method("IsHPZero", [](PlayerMain& p) { return p.IsHPZero(); })
      .Method("CanStartSkill", [](PlayerMain& p, bool b) { return p.CanStartSkill(b); })
      .Method("IsValidTarget", &PlayerMain::IsValidTarget)
      .Method("StartAI", [](PlayerMain& p, std::string s) { p.StartAI(s); })
      .Method("StopAI", &PlayerMain::StopAI)
      .Method("ToString", [](PlayerMain& p) { return p.ToString(); })
      // The local player's input, none for other characters: the fight buttons press through it.
      .ReadOnly("mInput", [](PlayerMain& p) { return dynamic_cast<PlayerInput_Self*>(p.mInput.get()); });
  // The type behind mInput. The cast there gives null for any other kind of input, so a script has
  // to check mInput before it presses a button.
  lua::Class<PlayerInput_Self>("PlayerInput_Self")
      .Method("TriggerAttackFromUI", &PlayerInput_Self::TriggerAttackFromUI);
}
