/*
 * Turns the HUD's testing toggles into changes of the running scene. DoStart collects the effect
 * objects and the scene camera, so it has to run once the scene exists and before the toggles for
 * those two can act. The action and hit effect toggles touch no scene object and set flags in the
 * shared BattleDebug instead. A status text and a click-counting button stand apart from the
 * panel.
 */
#include "battle/UIBattleDebugPanels.h"

#include "actor/BattleDebug.h"
#include "battle/Battle.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "scene/GameScene.h"
#include "scene/GameSceneModel.h"
#include "ui/UIGameStatus.h"

namespace {
// A missing toggle reads as off, so its check hides the part it controls.
bool DebugToggleOn(const engine::Handle<widgets::Toggle>& t) { return t.Get() && t->value(); }
}  // namespace

void UIBattlePerformance::RegisterFields(engine::ComponentTypeBuilder<UIBattlePerformance>& b) {
  b.Field("plPerformance", &UIBattlePerformance::plPerformance)
      .Field("tgSceneEff", &UIBattlePerformance::tgSceneEff)
      .Field("tgSceneBG", &UIBattlePerformance::tgSceneBG)
      .Field("tgSceneAll", &UIBattlePerformance::tgSceneAll)
      .Field("tgActEff", &UIBattlePerformance::tgActEff)
      .Field("tgHitEff", &UIBattlePerformance::tgHitEff);
}

void UIBattlePerformance::Start() {
  if (engine::GameObject* p = plPerformance.Get()) p->SetActive(false);
}

// Null as soon as the battle, its scene or the model root is missing.
engine::GameObject* UIBattlePerformance::_ModelRoot() {
  Battle* b = Battle::Cur();
  GameScene* scene = b ? b->GetScene() : nullptr;
  GameSceneModel* root = scene ? scene->mModelRoot.Get() : nullptr;
  return root ? root->gameObject() : nullptr;
}

void UIBattlePerformance::DoStart() {
  // Cleared first, so a repeated call never keeps an earlier scene's objects; without a root or a
  // collector the list stays empty.
  arEf.clear();
  if (engine::GameObject* root = _ModelRoot(); root && fnSceneEffectNodes) arEf = fnSceneEffectNodes(root);
  goSceneBGCam = engine().Find("SceneCamera");
}

void UIBattlePerformance::OnShowPerformance() {
  if (engine::GameObject* p = plPerformance.Get()) p->SetActive(!p->activeSelf());
}

void UIBattlePerformance::OnCheckSceneEff() {
  if (!Battle::Cur()) return;
  // An object destroyed since DoStart resolves to null and is skipped.
  for (auto& ef : arEf)
    if (engine::GameObject* go = ef.Get()) go->SetActive(DebugToggleOn(tgSceneEff));
}

void UIBattlePerformance::OnCheckSceneBG() {
  engine::GameObject* go = goSceneBGCam.Get();
  // Only the camera component is switched; its object stays active.
  if (engine::Camera* cam = go ? go->GetComponent<engine::Camera>() : nullptr) cam->SetEnabled(DebugToggleOn(tgSceneBG));
}

void UIBattlePerformance::OnCheckScene() {
  if (!Battle::Cur()) return;
  if (engine::GameObject* root = _ModelRoot()) root->SetActive(DebugToggleOn(tgSceneAll));
}

// The flag is the toggle's inverse: toggle on means bHideActEff is false.
void UIBattlePerformance::OnCheckActEff() { BattleDebug::Instance().bHideActEff = !DebugToggleOn(tgActEff); }

void UIBattlePerformance::OnCheckHitEff() { BattleDebug::Instance().bHideHitEff = !DebugToggleOn(tgHitEff); }

bool UIBattlePerformance::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnShowPerformance") OnShowPerformance();
  else if (name == "OnCheckSceneEff") OnCheckSceneEff();
  else if (name == "OnCheckSceneBG") OnCheckSceneBG();
  else if (name == "OnCheckScene") OnCheckScene();
  else if (name == "OnCheckActEff") OnCheckActEff();
  else if (name == "OnCheckHitEff") OnCheckHitEff();
  else return false;
  return true;
}

void UIBattleSceneNetwork::RegisterFields(engine::ComponentTypeBuilder<UIBattleSceneNetwork>& b) {
  b.Field("txtStatus", &UIBattleSceneNetwork::txtStatus);
}

void UIBattleSceneNetwork::ShowStatus(const std::string& s) {
  if (widgets::Label* t = txtStatus.Get()) t->SetText(s);
}

void UIBattleShowStatusBtn::OnClick() {
  // Clicks 1 to 9 return here; the tenth makes the count 10, opens the overlay and resets the
  // count, so opening it again takes ten more clicks.
  if (++nCount <= kClicksToShow - 1) return;
  UIGameStatus::MakeSureUIExist();
  nCount = 0;
}

bool UIBattleShowStatusBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}
