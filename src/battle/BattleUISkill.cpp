/*
 * Links the on-screen skill buttons to the main role's skill chains and feeds their held state to
 * the player input. Init binds buttons to chains, and Update then refreshes the bound, visible
 * ones, copies their state into arBufInput and passes the whole buffer on. Skill start and forced
 * end arrive through the notifier joined in Awake and are routed to the button holding that chain.
 * Update also drives the panel's fading, whose target _CheckCover picks.
 */
#include "battle/BattleUISkill.h"

#include "actor/Player.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/BattleUISkillBtn.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Panel.h"

void BattleUISkill::RegisterFields(engine::ComponentTypeBuilder<BattleUISkill>& b) {
  b.Field("plSk", &BattleUISkill::plSk)
      .Field("arSkillBtns", &BattleUISkill::arSkillBtns)
      .Field("btnPetSkill", &BattleUISkill::btnPetSkill)
      .Field("btnBurstSkill", &BattleUISkill::btnBurstSkill)
      .Field("btnBurstRideSkill", &BattleUISkill::btnBurstRideSkill);
}

void BattleUISkill::Awake() {
  mLifelong.JoinInstance<PlayerBattleSkillNotifier>(this);
}

void BattleUISkill::Start() {
  svCurAlpha.SetApproachFactor(0.1f);
  svCurAlpha.StartFresh(1);
  // The buffer matches the chains the skill manager built by the same preference.
  const int layout = engine().prefs().GetInt("BattleBtnModel", 1);
  arBufInput.assign(layout == 1 ? 9 : 15, false);
}

// Pairs with the join in Awake; without it the notifier would go on calling a destroyed panel.
void BattleUISkill::OnDestroy() {
  mLifelong.LeaveAll();
}

// Empty handles come back as null pointers, so callers must test each entry.
std::vector<BattleUISkillBtn*> BattleUISkill::AllButtons() const {
  std::vector<BattleUISkillBtn*> out;
  for (const auto& h : arSkillBtns) out.push_back(h.Get());
  out.push_back(btnPetSkill.Get());
  out.push_back(btnBurstSkill.Get());
  out.push_back(btnBurstRideSkill.Get());
  return out;
}

// Listed buttons are bound even while hidden. The burst, pet and ride buttons are bound only if
// they are visible at this moment and the battle has a scene configuration, so showing one later
// needs another Init.
void BattleUISkill::Init(Player* pl) {
  PlayerMain* c = pl ? pl->PlayerComponent() : nullptr;
  PlayerBattleSkillMgr* skills = c ? c->mBattleSkills.get() : nullptr;
  if (!skills) return;
  for (const auto& h : arSkillBtns)
    if (BattleUISkillBtn* btn = h.Get()) btn->Init(skills->GetChainByIndex(btn->nSkillIndex));
  Battle* b = Battle::Cur();
  if (!b || !b->SceneConf()) return;
  for (const auto* h : {&btnBurstSkill, &btnPetSkill, &btnBurstRideSkill})
    if (BattleUISkillBtn* btn = h->Get(); btn && btn->gameObject()->activeInHierarchy())
      btn->Init(skills->GetChainByIndex(btn->nSkillIndex));
}

BattleUISkillBtn* BattleUISkill::GetSkillBtnByIndex(int nIdx) const {
  for (const auto& h : arSkillBtns)
    if (BattleUISkillBtn* btn = h.Get(); btn && btn->nSkillIndex == nIdx) return btn;
  return nullptr;
}

void BattleUISkill::OnSkillStart(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& /*psk*/) {
  // The test of sch matters: an unbound button has a null chain, and a null sch would match it.
  for (const auto& h : arSkillBtns)
    if (BattleUISkillBtn* btn = h.Get(); btn && sch && btn->mSkillChain() == sch) btn->OnSkillStarted();
}

void BattleUISkill::OnSkillForceEnd(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) {
  for (const auto& h : arSkillBtns)
    if (BattleUISkillBtn* btn = h.Get(); btn && sch && btn->mSkillChain() == sch) btn->OnSkillForceEnd(psk);
}

uint32_t BattleUISkill::AttackBits() const {
  uint32_t bits = 0;
  // Stops at 32 because shifting a 32-bit value by 32 or more is undefined. Entries 0 and 3 held
  // give 1 + 8 = 9.
  for (size_t k = 0; k < arBufInput.size() && k < 32; ++k)
    if (arBufInput[k]) bits |= 1u << k;
  return bits;
}

void BattleUISkill::_CheckCover() {
  Battle* b = Battle::Cur();
  PlayerMain* self = b ? b->GetSelfPlayer() : nullptr;
  engine::GameObject* camGo = engine().Find("Main Camera");
  engine::Camera* cam = camGo ? camGo->GetComponent<engine::Camera>() : nullptr;
  if (!self || !cam) return;
  const engine::Vector3 v = cam->WorldToViewportPoint(self->GetPos());
  // Viewport coordinates run from 0 to 1 across the screen. A role at (0.8, 0.2) is behind the
  // panel and sets the target to 0.5; at (0.8, 0.4) it returns to 1.
  svCurAlpha.Start(v.y < 0.3f && v.x > 0.7f ? 0.5f : 1.0f);
}

void BattleUISkill::Update() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me) return;
  if (widgets::Panel* p = plSk.Get(); p && svCurAlpha.DoUpdateFrame()) p->SetAlpha(svCurAlpha.fCur);
  fLastCheckEllaps += engine().time().deltaTime;
  // Limits the camera lookup to roughly ten times a second. With frames of 0.03 s it runs on every
  // fourth one, at 0.12 s.
  if (fLastCheckEllaps > 0.1f) {
    fLastCheckEllaps = 0;
    _CheckCover();
  }
  for (BattleUISkillBtn* btn : AllButtons()) {
    if (!btn || !btn->gameObject()->activeInHierarchy() || !btn->mSkillChain()) continue;
    btn->DoUpdate();
    const int code = btn->InputCode();
    // A button without an input code, or with one beyond the current layout's buffer, must not
    // write outside it.
    if (code >= 0 && code < static_cast<int>(arBufInput.size())) arBufInput[static_cast<size_t>(code)] = btn->IsPressing();
  }
  // Runs after the buttons so the input gets this frame's state. Entries that are false are sent
  // too, which is how a release becomes known. Any other kind of input is left alone.
  if (auto* in = dynamic_cast<PlayerInput_Self*>(me->mInput.get()))
    for (size_t k = 0; k < arBufInput.size(); ++k) in->TriggerAttackFromUI(static_cast<int>(k), arBufInput[k]);
}
