/*
 * Shows a character's unit states on the HUD as a row of icons and as texts floating up from where
 * it stood. In both classes SetPlayer moves the listener registration from the old manager to the
 * new one, and Destroy ends it. The icon row is rebuilt from the manager's list at most every 0.1
 * s. The texts live in a queue that OnUstateAdded fills and UpdateUstateList ages, draws and
 * empties.
 */
#include "battle/UIPlayerUstate.h"

#include <algorithm>

#include "actor/PlayerMain.h"
#include "battle/UIDamageNum.h"
#include "combat/Ustate.h"
#include "combat/UstateConfig.h"
#include "core/ClientSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIWidgetRepositioner.h"

namespace {
// A negative setting counts as no slots, which keeps the list sizes and the queue limit below
// valid.
int UstateSlotCount() { return std::max(0, ClientSettings::Instance().nUstateIcon); }
}  // namespace

// ---- UIPlayerUstateItem ----

void UIPlayerUstateItem::RegisterFields(engine::ComponentTypeBuilder<UIPlayerUstateItem>& b) {
  b.Field("icon", &UIPlayerUstateItem::icon).Field("icon_prog", &UIPlayerUstateItem::icon_prog);
}

void UIPlayerUstateItem::ShowUstate(const Ustate* us) {
  widgets::Sprite* ic = icon.Get();
  widgets::Sprite* prog = icon_prog.Get();
  if (!ic || !prog) return;
  // Blanking the icon first leaves an empty slot when there is no state or no configuration.
  ic->SetSpriteName("");
  if (!us || !us->mConfig) return;
  ic->SetSpriteName(us->mConfig->DisplayConf.sIcon);
  prog->SetSpriteName(us->mConfig->DisplayConf.sIcon);
  const float dur = us->mStartParam.fDuration;
  // A state 3 s into a duration of 12 fills the overlay to 0.25; one without a duration shows it
  // full.
  prog->SetFillAmount(dur > 0 ? std::clamp(us->mTime / dur, 0.0f, 1.0f) : 1.0f);
}

// ---- UIPlayerUstate ----

void UIPlayerUstate::RegisterFields(engine::ComponentTypeBuilder<UIPlayerUstate>& b) {
  b.Field("lstUstate", &UIPlayerUstate::lstUstate).Field("grUstate", &UIPlayerUstate::grUstate);
}

void UIPlayerUstate::Start() {
  UIList* l = lstUstate.Get();
  UIWidgetRepositioner* g = grUstate.Get();
  if (!l || !g) return;
  // Reposition has to run while the row holds its full number of slots; only then is the row
  // emptied until states arrive.
  l->Duplicate(UstateSlotCount());
  g->Reposition();
  l->Duplicate(0);
}

UstateMgr* UIPlayerUstate::_Mgr() const {
  PlayerMain* pl = mPlayer.Get();
  return pl ? pl->mUstateMgr : nullptr;
}

void UIPlayerUstate::SetPlayer(PlayerMain* pl) {
  // Leaving the old manager comes first, since mListened is about to be replaced and is the only
  // record of where this object is registered.
  Destroy();
  mPlayer = pl;
  if (UstateMgr* m = _Mgr()) {
    m->AddListener(this);
    mListened = m;
  }
}

void UIPlayerUstate::Destroy() {
  // Uses the manager registered with, not the player's present one, which may differ by now.
  // Clearing the handle makes a second call harmless.
  if (UstateMgr* m = mListened.Get()) m->RemoveListener(this);
  mListened = nullptr;
}

void UIPlayerUstate::UpdateUstateList() { UpdateUstateList(engine().time().deltaTime); }

void UIPlayerUstate::UpdateUstateList(float dt) {
  fTimeSinceLastUpdate += dt;
  // The starting value of 999 lets the first call through at once.
  if (fTimeSinceLastUpdate < 0.1f) return;
  fTimeSinceLastUpdate = 0;
  UIList* l = lstUstate.Get();
  if (!l) return;
  UstateMgr* m = _Mgr();
  if (!m || m->GetUstateCount() == 0) {
    l->Duplicate(0);
    return;
  }
  std::vector<const Ustate*> shown;
  for (int i = 0; i < m->GetUstateCount(); ++i)
    if (const Ustate* us = m->GetUstateByIndex(i); us && us->mConfig && !us->mConfig->DisplayConf.sIcon.empty())
      shown.push_back(us);
  l->Duplicate(int(shown.size()));
  nMostIcons = std::max(nMostIcons, int(shown.size()));
  // The newest state stands first.
  for (int i = 0; i < int(shown.size()); ++i)
    if (auto* item = dynamic_cast<UIPlayerUstateItem*>(l->At(i))) item->ShowUstate(shown[shown.size() - 1 - size_t(i)]);
}

// A step of 0 passes through the same 0.1 s limit, so a burst of new states does not rebuild the
// row for each one.
void UIPlayerUstate::OnUstateAdded(Ustate*, bool) { UpdateUstateList(0); }

// ---- UIPlayerInstantUstate ----

void UIPlayerInstantUstate::RegisterFields(engine::ComponentTypeBuilder<UIPlayerInstantUstate>& b) {
  b.Field("lstUstate", &UIPlayerInstantUstate::lstUstate)
      .Field("fDuration", &UIPlayerInstantUstate::fDuration)
      .FieldWith("cvY", [](UIPlayerInstantUstate& u, const nlohmann::json& j) { u.cvY = BattleHUDCurveFromJson(j); })
      .FieldWith("cvAlpha",
                 [](UIPlayerInstantUstate& u, const nlohmann::json& j) { u.cvAlpha = BattleHUDCurveFromJson(j); });
}

void UIPlayerInstantUstate::Start() { _MakeLabels(); }

void UIPlayerInstantUstate::_MakeLabels() {
  // Called from Start and from the first text, whichever comes first; the flag keeps the labels
  // from being collected twice.
  if (mLabelsMade) return;
  mLabelsMade = true;
  UIList* l = lstUstate.Get();
  if (!l) return;
  l->Duplicate(UstateSlotCount());
  for (int i = 0; i < l->ActiveCount(); ++i)
    if (UIListItem* it = l->At(i))
      if (auto* lab = it->gameObject()->GetComponentInChildren<widgets::Label>(true)) lstTxt.emplace_back(lab);
}

widgets::Camera* UIPlayerInstantUstate::_Cam() {
  // The camera is looked up once for this object's layer and again only while the handle is empty.
  if (!mCam.Get()) mCam = widgets::Camera::FindCameraForLayer(engine(), gameObject()->layer());
  return mCam.Get();
}

void UIPlayerInstantUstate::SetPlayer(PlayerMain* pl) {
  Destroy();
  mPlayer = pl;
  if (UstateMgr* m = pl ? pl->mUstateMgr : nullptr) {
    m->AddListener(this);
    mListened = m;
  }
}

void UIPlayerInstantUstate::Destroy() {
  if (UstateMgr* m = mListened.Get()) m->RemoveListener(this);
  mListened = nullptr;
}

void UIPlayerInstantUstate::OnUstateAdded(Ustate* us, bool bFreshNew) {
  PlayerMain* pl = mPlayer.Get();
  // Only a freshly applied state gets a text, and only while a camera can place it.
  if (!us || !pl || !_Cam() || !bFreshNew) return;
  std::string text = us->GetDisplayText();
  if (text.empty()) return;
  _MakeLabels();
  // A text waits until 0.35 s after the one before it started.
  const float age = lstNode.empty() ? 0.0f : std::min(0.0f, lstNode.back().fTime - USTATE_INTERVAL);
  // The position is fixed here, so the text does not follow the character.
  lstNode.push_back({pl->GetBeHitPos(), std::move(text), age});
  ++nShownTexts;
  while (int(lstNode.size()) > UstateSlotCount()) lstNode.pop_front();
}

void UIPlayerInstantUstate::UpdateUstateList() { UpdateUstateList(engine().time().deltaTime); }

void UIPlayerInstantUstate::UpdateUstateList(float dt) {
  widgets::Camera* cam = _Cam();
  if (!cam) return;
  // Texts still waiting have a negative time and count up towards 0.
  for (UsNode& n : lstNode) n.fTime += dt;
  while (!lstNode.empty() && lstNode.front().fTime >= fDuration) lstNode.pop_front();
  for (size_t i = 0; i < lstTxt.size(); ++i) {
    widgets::Label* lab = lstTxt[i].Get();
    if (!lab) continue;
    // Label i always draws queue entry i. When the front entry leaves, the others move down one
    // label, which works because each label is rewritten on every call. A waiting entry leaves its
    // label blank.
    if (i < lstNode.size() && lstNode[i].fTime >= 0) {
      const UsNode& n = lstNode[i];
      lab->SetText(n.sName);
      // t runs from 0 to 1 over the text's life and drives both curves, the rise in world space
      // and the fade.
      const float t = fDuration > 0 ? n.fTime / fDuration : 1.0f;
      const engine::Vector3 p{n.vStartPosG.x, n.vStartPosG.y + cvY.Evaluate(t), n.vStartPosG.z};
      lab->transform()->SetPosition(BattleHUDProjectToUI(p, cam));
      lab->SetAlpha(cvAlpha.Evaluate(t));
    } else {
      lab->SetText("");
    }
  }
}
