/*
 * Keeps the running Lua logics in one list and passes frames, scene events and named calls on to
 * them. Lua may start or stop logics during such a call, so these walks use a copy of the list,
 * whose shared pointers keep a stopped node alive. A logic started during a walk is first reached
 * by the next one.
 */
#include "scene/SceneLogicRun.h"

#include "platform/lua/LuaClass.h"

SceneLogicRun::SceneLogicRun() {
  // Described before any node reaches Lua.
  static const bool described = [] {
    lua::Class<SceneLogicRunNode>("SceneLogicRun.SceneLogicRunNode")
        .Base<ScriptRun>()
        .Method("ListenSceneEvent", [](SceneLogicRunNode& n, int32_t ev, int32_t param, std::string call) {
          n.ListenSceneEvent(ev, param, call);
        });
    return true;
  }();
  (void)described;
}

void SceneLogicRun::ReleaseAll() {
  // The list is emptied first, so calls made from Release find no running logics.
  auto run = std::move(lstRun);
  lstRun.clear();
  for (auto& n : run) n->Release();
}

void SceneLogicRun::DoUpdate(float t) {
  auto run = lstRun;
  for (auto& n : run) n->Update(t);
}

void SceneLogicRun::StartLogic(const std::string& name, const FunctionParamSet& fps) {
  auto node = std::make_shared<SceneLogicRunNode>();
  if (node->ContructAsBattleLogic(name, fps)) {
    lstRun.push_back(std::move(node));
  } else {
    node->Release();
  }
}

void SceneLogicRun::StopLogic(const std::string& name) {
  for (size_t i = lstRun.size(); i-- > 0;) {
    // Release below may shrink the list, so the index is checked again; going backwards keeps the
    // erase from skipping entries.
    if (i >= lstRun.size() || lstRun[i]->sName != name) continue;
    auto n = lstRun[i];
    lstRun.erase(lstRun.begin() + static_cast<std::ptrdiff_t>(i));
    n->Release();
  }
}

void SceneLogicRun::LogicEvent(const std::string& name, const std::string& ev, const FunctionParamSet& fps) {
  auto run = lstRun;
  for (auto& n : run)
    if (n->sName == name) n->CallMember(ev, {lua::LuaValue::Object(std::make_shared<FunctionParamSet>(fps))});
}

void SceneLogicRun::OnSceneEventTriggered(int32_t ev, int32_t param) {
  auto run = lstRun;
  for (auto& n : run) {
    for (const SceneLogicEventTrigger& tr : n->lstTrigger) {
      if (tr.ev != ev || tr.param != param) continue;
      const std::string call = tr.call;  // the call may subscribe more
      n->CallMember(call, {lua::LuaValue(ev), lua::LuaValue(param)});
      // Leaving the loop here also matters because a new subscription may have reallocated
      // lstTrigger.
      break;
    }
  }
}
