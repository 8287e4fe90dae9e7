/*
 * Counts hits in a row and draws the count. ProcPlayerCombo adds a hit and hands the new count to
 * ShowCombo, which stores it in nCurCombo; Step then moves nCurShowCombo, the number drawn,
 * towards it frame by frame. Count and panel run separate clocks, so when PlayerCombo::Update
 * drops the count it does not touch the panel.
 */
#include "battle/PlayerCombo.h"

#include <algorithm>
#include <string>

#include "battle/Battle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "ui/UISmallWidgets.h"

void ComboNumPanel::RegisterFields(engine::ComponentTypeBuilder<ComboNumPanel>& b) {
  b.Field("goBG", &ComboNumPanel::goBG)
      .Field("ntxtNum", &ComboNumPanel::ntxtNum)
      .Field("fStepDuration", &ComboNumPanel::fStepDuration)
      .Field("nNumPerStep", &ComboNumPanel::nNumPerStep)
      .Field("antShake", &ComboNumPanel::antShake)
      .Field("antDecres", &ComboNumPanel::antDecres);
}

void ComboNumPanel::_ShowNum(int n) {
  nShownText = std::min(n, kMaxShown);
  if (UINumberTexture* t = ntxtNum.Get()) t->SetText(std::to_string(nShownText));
}

void ComboNumPanel::ShowCombo(int nNum) {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  // Just past the step duration, so the next Step may draw without waiting; it also starts the
  // hide clock over.
  fShowTime = fStepDuration + 0.001f;
  nNum = std::min(nNum, kMaxShown);
  // A new combo after a reset: the panel stays away until the next hit.
  if (nNum < nCurCombo) gameObject()->SetActive(false);
  nCurCombo = nNum;
  for (widgets::Animator* a : {antShake.Get(), antDecres.Get()})
    if (a) a->Play("Play", 0, 0);
}

// Leaves nCurCombo standing, which lets the next ShowCombo recognise a lower number as a new
// combo.
void ComboNumPanel::Reset() {
  if (widgets::Animator* a = antDecres.Get()) a->gameObject()->SetActive(false);
}

void ComboNumPanel::Update() { Step(engine().time().deltaTime); }

// With nNumPerStep 1, a shown 3 and a count of 5 need two calls, drawing 4 and then 5: one call
// advances once, however long dt is.
void ComboNumPanel::Step(float dt) {
  if (!gameObject()->activeSelf()) return;
  // A lower count is drawn at once, not stepped down to.
  if (nCurCombo < nCurShowCombo) {
    _ShowNum(nCurCombo);
    nCurShowCombo = nCurCombo;
    fShowTime = 0;
  } else if (nCurShowCombo < nCurCombo && fShowTime >= fStepDuration) {
    nCurShowCombo = std::min(nCurShowCombo + nNumPerStep, nCurCombo);
    _ShowNum(nCurShowCombo);
    fShowTime = 0;
  }
  fShowTime += dt;
  if (fShowTime >= COMBO_TIME) {
    gameObject()->SetActive(false);
    nCurCombo = nCurShowCombo = 0;
  }
}

PlayerCombo::PlayerCombo(engine::GameObject* go) {
  if (!go) return;
  m_ComboPanel = go->GetComponent<ComboNumPanel>();
  go->SetActive(false);
}

void PlayerCombo::ProcPlayerCombo() {
  fEllapseSinceLastCombo = 0;
  ++iCombo;
  iBest = std::max(iBest, iCombo);
  if (ComboNumPanel* p = m_ComboPanel.Get()) p->ShowCombo(iCombo);
}

void PlayerCombo::Reset() {
  iCombo = 0;
  if (ComboNumPanel* p = m_ComboPanel.Get()) p->Reset();
}

void PlayerCombo::Update() {
  engine::Engine* eng = engine::Engine::Current();
  Update(eng ? eng->time().deltaTime : 0.0f);
}

void PlayerCombo::Update(float dt) {
  Battle* b = Battle::Cur();
  // Without a live enemy the count holds: nobody is there to keep it going.
  if (iCombo <= 0 || !b || !b->NPCExist()) return;
  fEllapseSinceLastCombo += dt;
  if (fEllapseSinceLastCombo > fComboClearTime) iCombo = 0;
}
