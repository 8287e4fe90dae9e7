#pragma once
// The hits the player's side lands in quick succession: the count (PlayerCombo, owned by
// the battle HUD) and its panel at the HUD's right edge (ComboNumPanel), which counts its
// shown number up to the count in steps and hides itself 5 s after its last step.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UINumberTexture;
namespace widgets {
class Animator;
}

class ComboNumPanel : public engine::Component {
 public:
  static constexpr float COMBO_TIME = 5;
  static constexpr int kMaxShown = 999;
  engine::Handle<engine::GameObject> goBG;
  engine::Handle<UINumberTexture> ntxtNum;
  float fStepDuration = 0.01f;
  int nNumPerStep = 1;
  engine::Handle<widgets::Animator> antShake;
  engine::Handle<widgets::Animator> antDecres;
  float fShowTime = 0;
  int nCurCombo = 0;
  int nCurShowCombo = 0;

  void ShowCombo(int nNum);
  void Reset();
  // The number the panel shows now (its digits' text).
  int ShownNumber() const { return nShownText; }
  void Step(float dt);

  static void RegisterFields(engine::ComponentTypeBuilder<ComboNumPanel>& b);

 protected:
  void Update() override;

 private:
  void _ShowNum(int n);
  int nShownText = 0;
};

class PlayerCombo {
 public:
  // Keeps the panel component of the object (none when it lacks one) and hides the object.
  explicit PlayerCombo(engine::GameObject* goComboPanel);

  void ProcPlayerCombo();
  void Reset();
  void Update();
  void Update(float dt);
  bool IsDoingCombo() const { return iCombo > 1; }
  int GetCombo() const { return iCombo; }
  ComboNumPanel* Panel() const { return m_ComboPanel.Get(); }

  int iCombo = 0;
  float fComboClearTime = 5;
  float fEllapseSinceLastCombo = 0;
  // The longest count the fight reached, for its closing line.
  int iBest = 0;

 private:
  engine::Handle<ComboNumPanel> m_ComboPanel;
};
