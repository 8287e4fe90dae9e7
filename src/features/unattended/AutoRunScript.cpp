/*
 * Owns the modules and their timing: Awake registers this driver and builds the list, and Update
 * steps it.
 */
#include "features/unattended/AutoRunScript.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/UIWaitBlock.h"

void AutoRunScript::Awake() {
  _inst = this;
  engine().DontDestroyOnLoad(gameObject());
  lstModules.push_back(std::make_unique<AutoRunModule_Login>());
  lstModules.push_back(std::make_unique<AutoRunModule_Lobby>());
  lstModules.push_back(std::make_unique<AutoRunModule_NPCDialog>());
  lstModules.push_back(std::make_unique<AutoRunModule_Guide>());
  for (auto& m : lstModules) m->DoReset();
}

void AutoRunScript::Update() {
  // A request under way: nothing is pressed until its answer is in.
  if (engine::GameObject* wait = UIWaitBlock::goUI.Get(); wait && wait->activeInHierarchy()) return;
  fTimeEllapsSinceUpdate += engine().time().deltaTime;
  if (fTimeEllapsSinceUpdate < INTERVAL) return;
  // The surplus is dropped, not carried over: with frames of 0.4 s a step comes every 1.2 s.
  fTimeEllapsSinceUpdate = 0;
  for (auto& m : lstModules) m->DoUpdate();
}

void AutoRunScript::OnDestroy() {
  // A driver that has since been replaced must not clear its successor's handle.
  if (_inst.Get() == this) _inst.Reset();
}
