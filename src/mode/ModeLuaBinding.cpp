/*
 * Describes the game mode class to the Lua layer through small forwarding lambdas and hands the
 * description to the script state. Publish runs the one-time description itself, so callers need
 * no separate setup call.
 */
#include "mode/ModeLuaBinding.h"

#include "core/FunctionParamSet.h"
#include "mode/GameMode.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptLuaBinding.h"
#include "script/ScriptMgr.h"

void ModeLuaBinding::DescribeClasses() {
  // The flag is set before the nested describe call, so a call arriving during it returns at once.
  static bool done = false;
  if (done) return;
  done = true;
  ScriptLuaBinding::DescribeClasses();  // the parameter sets machines start with
  lua::Class<GameMode>("GameMode")
      .Static("GetCur", [] { return GameMode::Cur(); })
      .ReadOnly("SceneIdx", [](GameMode& m) { return m.SceneIdx(); })
      .Method("StartLogic", [](GameMode& m, std::string sLogic, std::string sParam) { m.StartLogic(sLogic, sParam); })
      .Method("StopLogic", [](GameMode& m, std::string sLogic) { m.StopLogic(sLogic); })
      .Method("StartMachine", [](GameMode& m, std::string sLogic) { m.StartMachine(sLogic); })
      .Method("StartMachineWithParams",
              [](GameMode& m, std::string sLogic, const FunctionParamSet& fps) { m.StartMachineWithParams(sLogic, fps); })
      .Method("NPCExist", [](GameMode& m) { return m.NPCExist(); })
      .Method("SpawnNPCBySerial", [](GameMode& m, int32_t serial) { m.SpawnNPCBySerial(serial); })
      .Method("EnterSection", [](GameMode& m, int32_t section) { m.EnterSection(section); })
      .Method("OnSceneEventTriggered", [](GameMode& m, int32_t ev, int32_t param) { m.OnSceneEventTriggered(ev, param); });
}

void ModeLuaBinding::Publish() {
  DescribeClasses();
  // Without a script state the class stays described but unpublished; a later Publish skips the
  // description and only publishes.
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->PublishClass(lua::ClassInfoOf<GameMode>());
}
