/*
 * Keeps the battle HUD's skill buttons in step with the skill chains they are bound to. Init binds
 * a chain, DoUpdate repaints cool-down state through the virtual _UpdateCtrls, and the OnSkill
 * handlers change icons as a chain advances or is cut off. A press arrives as a message and resets
 * fPressEllaps; IsPressing compares that clock with the client's keep time, so a short tap stays
 * held for several frames. Subclasses replace or extend these steps for the attack, burst, ultra
 * and rolling-icon buttons. The binding is a character handle plus an index, so methods must
 * expect mSkillChain() to return null.
 */
#include "battle/BattleUISkillBtn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actor/PlayerAttr.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/act/PlayerInput.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerSkillChain.h"
#include "core/ClientSettings.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"

namespace {
const engine::Color kSkillBtnWhite{1, 1, 1, 1};

// Returns 0 when no engine is running, which leaves the press clocks standing still.
float SkillBtnFrameTime() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? eng->time().deltaTime : 0.0f;
}

}  // namespace

// ---- BattleUISkillBtn -------------------------------------------------------------

template <class T>
void BattleUISkillBtn::Fields(engine::ComponentTypeBuilder<T>& b) {
  // Each subclass calls this template with its own builder, so a field added here is registered
  // for every button type and subclasses list just their own extras.
  b.Field("fsCD", &BattleUISkillBtn::fsCD)
      .Field("picBtn", &BattleUISkillBtn::picBtn)
      .Field("picIconBlueRound", &BattleUISkillBtn::picIconBlueRound)
      .Field("efCDOK", &BattleUISkillBtn::efCDOK)
      .Field("efChangeShort", &BattleUISkillBtn::efChangeShort)
      .Field("txtCD", &BattleUISkillBtn::txtCD)
      .Field("picLocked", &BattleUISkillBtn::picLocked)
      .Field("txtLockLvl", &BattleUISkillBtn::txtLockLvl)
      .Field("nSkillIndex", &BattleUISkillBtn::nSkillIndex)
      .Field("clSkillBGGray", &BattleUISkillBtn::clSkillBGGray);
}

void BattleUISkillBtn::RegisterFields(engine::ComponentTypeBuilder<BattleUISkillBtn>& b) { Fields(b); }

// The cast yields null when the main role is driven by another kind of input, so callers must test
// the result.
PlayerInput_Self* BattleUISkillBtn::SelfInput() {
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  return me ? dynamic_cast<PlayerInput_Self*>(me->mInput.get()) : nullptr;
}

// Index 0 is a valid chain; a negative index is what marks the button as unbound.
PlayerSkillChain* BattleUISkillBtn::mSkillChain() const {
  PlayerMain* pl = mChainOwner.Get();
  return pl && pl->mBattleSkills && nChainIdx >= 0 ? pl->mBattleSkills->GetChainByIndex(nChainIdx) : nullptr;
}

// Keeps no pointer to the chain itself. A chain without an owner or a player unbinds the button
// just as null does, because the index is useless without the character.
void BattleUISkillBtn::_Bind(PlayerSkillChain* skc) {
  PlayerMain* pl = skc && skc->mOwner ? skc->mOwner->mPlayer : nullptr;
  mChainOwner = pl;
  nChainIdx = pl ? skc->mChainIndex : -1;
}

int BattleUISkillBtn::InputCode() const {
  const PlayerSkillChain* ch = mSkillChain();
  return ch ? ch->mChainIndex + 1 : -1;
}

// A null skill hides the sprite's whole object, and a later valid skill shows it again. A skill
// without pro shows the object but leaves its picture unchanged.
void BattleUISkillBtn::_SetIcon(const std::shared_ptr<SkillItem>& sk, widgets::Sprite* pic) const {
  if (!pic) return;
  if (!sk) {
    pic->gameObject()->SetActive(false);
    return;
  }
  pic->gameObject()->SetActive(true);
  if (sk->pro) UIUtils::SetAtlasAndSprite(pic, sk->pro->icon());
}

// The object is activated before PlayEffect, and PlayEffect is called even if it was already
// active, so a repeated trigger asks for the effect again.
void BattleUISkillBtn::_Replay(UIEffectObjSpawn* ef) {
  if (!ef) return;
  ef->gameObject()->SetActive(true);
  ef->PlayEffect();
}

// An empty chain is still bound, but the button is hidden. With a usable chain the icon changes
// only if the next skill has its skdetail; otherwise the earlier picture stays.
void BattleUISkillBtn::Init(PlayerSkillChain* skc) {
  _Bind(skc);
  if (!skc || skc->IsEmpty()) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  if (std::shared_ptr<SkillItem> sk = skc->NextSkill(); sk && sk->skdetail) _SetIcon(sk, picBtn.Get());
}

// The press clock advances after the controls are refreshed, and stands still while there is no
// chain or no main role.
void BattleUISkillBtn::DoUpdate() {
  if (!mSkillChain() || !PlayerManager::CurMainRoleComponent()) return;
  _UpdateCtrls();
  fPressEllaps += SkillBtnFrameTime();
}

// With a keep time of 0.2, a press counts as held while the clock reads 0 to 0.2. The starting
// value of 99 keeps a fresh button from counting as pressed under any ordinary keep time.
bool BattleUISkillBtn::IsPressing() const { return fPressEllaps <= ClientSettings::Instance().fBattleSkillInputKeepDuration; }

// Releases are ignored on purpose of the tap window: lifting the finger early does not shorten it.
void BattleUISkillBtn::OnPress(bool bDown) {
  if (bDown && bCanPress) fPressEllaps = 0;
}

// For example, 3.2 gives "4", 1.05 gives "1" and 0.44 gives "0.4".
std::string BattleUISkillBtn::CDText(float fRemain) {
  if (fRemain >= 1.1f) return std::to_string(static_cast<int>(std::ceil(fRemain)));
  if (fRemain >= 1.0f) return "1";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(fRemain));
  return buf;
}

void BattleUISkillBtn::_UpdateCtrls() {
  PlayerSkillChain* ch = mSkillChain();
  if (!ch) return;
  const float remain = ch->GetCoolDownRemain(), total = ch->GetCoolDownTotal();
  widgets::Sprite* cd = fsCD.Get();
  widgets::Sprite* icon = picBtn.Get();
  widgets::Label* txt = txtCD.Get();
  widgets::Sprite* ring = picIconBlueRound.Get();
  // A nonzero next stage means the chain is part-way through, so the button is drawn as usable
  // whatever the cool-down says. Testing total here also protects the division below.
  if (ch->NextSkillStage() != 0 || remain <= 0 || total <= 0) {
    if (cd) cd->SetFillAmount(0);
    if (txt) txt->SetText("");
    if (icon) icon->SetColor(kSkillBtnWhite);
    if (ring) FormKit::Show(ring->gameObject(), false);
    // The flag is set only on the cooling path, so efCDOK plays once on the change from cooling to
    // ready and not on every ready frame.
    if (bIsCDForLastSkillInChain) {
      bIsCDForLastSkillInChain = false;
      _Replay(efCDOK.Get());
    }
    return;
  }
  // With 3 s left of 12 s the fill is 0.25, and it shrinks towards 0.
  if (cd) cd->SetFillAmount(remain / total);
  if (txt) txt->SetText(CDText(remain));
  if (icon) icon->SetColor(clSkillBGGray);
  if (ring) FormKit::Show(ring->gameObject(), true);
  bIsCDForLastSkillInChain = true;
}

// Changes just the sprite name, so the icon keeps the atlas it already has. The last skill of a
// chain skips efChangeShort, since no further link follows.
void BattleUISkillBtn::OnSkillStarted() {
  if (!mSkillChain()) return;
  std::shared_ptr<SkillItem> next = mSkillChain()->NextSkill();
  if (widgets::Sprite* icon = picBtn.Get(); icon && next && next->pro) icon->SetSpriteName(next->IconName());
  if (!mSkillChain()->IsLastSkillOfChain()) _Replay(efChangeShort.Get());
}

// Shows whatever the chain now reports as next, without playing a change effect.
void BattleUISkillBtn::OnSkillForceEnd(const std::shared_ptr<SkillItem>& /*psk*/) {
  if (!mSkillChain()) return;
  std::shared_ptr<SkillItem> next = mSkillChain()->NextSkill();
  if (widgets::Sprite* icon = picBtn.Get(); icon && next) icon->SetSpriteName(next->IconName());
}

// A press message that carries no bool is treated as a release. Returning false tells the caller
// that the name was not handled here.
bool BattleUISkillBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != widgets::kOnPress) return false;
  OnPress(widgets::ArgOr<bool>(arg, false));
  return true;
}

// ---- BattleUIAttackBtn ------------------------------------------------------------

void BattleUIAttackBtn::RegisterFields(engine::ComponentTypeBuilder<BattleUIAttackBtn>& b) {
  Fields(b);
  b.Field("psPress", &BattleUIAttackBtn::psPress);
}

// Unlike the base version, this never deactivates the button itself; a chain with no next skill
// only hides the icon.
void BattleUIAttackBtn::Init(PlayerSkillChain* skc) {
  _Bind(skc);
  if (skc) _SetIcon(skc->NextSkill(), picBtn.Get());
}

// Held for as long as the finger is down, and for the rest of the keep time after a quick tap.
bool BattleUIAttackBtn::IsPressing() const { return bIsPress || BattleUISkillBtn::IsPressing(); }

void BattleUIAttackBtn::OnPress(bool bDown) {
  bIsPress = bDown;
  if (bDown) {
    fPressEllaps = 0;
    if (engine::ParticleSystem* ps = psPress.Get()) ps->Emit(1);
  }
  // A missing preference reads as 0, so touches are watched until _CheckFixPoint stores 1.
  if (engine().prefs().GetInt("FirstFixJoystick", 0) == 0) _CheckFixPoint();
}

// Keeps a sliding window of kFixPointTaps touches. The first 20 entries only fill it; the 21st
// drops the oldest, and the 20 that remain are compared. One entry with a different x or y ends
// the check, and it blocks the switch until it has slid out of the window. The comparison is exact
// and ignores z.
void BattleUIAttackBtn::_CheckFixPoint() {
  const ClickAttackOb ob{widgets::Camera::LastHit()};
  if (_OnClickAttackList.size() < kFixPointTaps) {
    _OnClickAttackList.push_back(ob);
    return;
  }
  engine::Preferences& prefs = engine().prefs();
  // With the joystick already fixed there is nothing to switch, so the window is left as it is.
  if (Joystick5::StoredMode(prefs) == Joystick5::Mode::fix_pos) return;
  _OnClickAttackList.pop_front();
  _OnClickAttackList.push_back(ob);
  const ClickAttackOb& first = _OnClickAttackList.front();
  for (const ClickAttackOb& o : _OnClickAttackList)
    if (o.vet3.x != first.vet3.x || o.vet3.y != first.vet3.y) return;
  // The mode is stored for later and also applied to the current joystick, if there is one.
  // Setting FirstFixJoystick afterwards stops OnPress from calling this again, so the message
  // appears once.
  prefs.SetInt("FixJoystick", 2);
  if (Joystick5* js = SceneInput::Instance().mCurJoystick) js->SetFixOrigin(Joystick5::Mode::fix_pos);
  prefs.SetInt("FirstFixJoystick", 1);
  HUDInfo::ShowErrorMsg(GameLang::GetText(1119));
}

// Reports the held state every frame, false included, so the input also learns of the release. The
// clock advances after the report, so a new press is first reported at 0.
void BattleUIAttackBtn::Update() {
  if (mSkillChain())
    if (PlayerInput_Self* in = SelfInput()) in->TriggerAttackFromUI(InputCode(), IsPressing());
  fPressEllaps += SkillBtnFrameTime();
}

// Clears both sources of IsPressing and sends a final release, so the input is not left with the
// attack held when the button goes away mid-press.
void BattleUIAttackBtn::OnDisable() {
  bIsPress = false;
  fPressEllaps = 999;
  if (mSkillChain())
    if (PlayerInput_Self* in = SelfInput()) in->TriggerAttackFromUI(InputCode(), false);
}

// ---- BattleUIBurstBtn -------------------------------------------------------------

void BattleUIBurstBtn::RegisterFields(engine::ComponentTypeBuilder<BattleUIBurstBtn>& b) {
  Fields(b);
  b.Field("progMP", &BattleUIBurstBtn::progMP);
}

// Runs after the base refresh because that paints a ready icon white; this then greys it if MP is
// short. With 40 MP and a cost of 60 the icon is grey and the bar stands at 0.4. During a
// cool-down the base's grey is left alone, and a skill without skdetail counts as affordable.
void BattleUIBurstBtn::_UpdateCtrls() {
  BattleUISkillBtn::_UpdateCtrls();
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!mSkillChain() || !me || !me->mPlayerAttr) return;
  const float mp = me->mPlayerAttr->GetMP();
  const float remain = mSkillChain()->GetCoolDownRemain(), total = mSkillChain()->GetCoolDownTotal();
  const bool ready = mSkillChain()->NextSkillStage() != 0 || remain <= 0 || total <= 0;
  if (widgets::Sprite* icon = picBtn.Get(); icon && ready) {
    std::shared_ptr<SkillItem> next = mSkillChain()->NextSkill();
    const bool covered = !next || !next->skdetail || mp >= next->skdetail->cost();
    icon->SetColor(covered ? kSkillBtnWhite : clSkillBGGray);
  }
  // The bar treats 100 MP as full; the clamp holds larger or negative values within its range.
  if (widgets::ProgressBar* bar = progMP.Get()) bar->SetValue(std::clamp(mp / 100.0f, 0.0f, 1.0f));
}

// ---- BattleUIUltraSkillBtn --------------------------------------------------------

void BattleUIUltraSkillBtn::RegisterFields(engine::ComponentTypeBuilder<BattleUIUltraSkillBtn>& b) {
  Fields(b);
  b.Field("effReady", &BattleUIUltraSkillBtn::effReady);
}

void BattleUIUltraSkillBtn::Init(PlayerSkillChain* skc) {
  BattleUISkillBtn::Init(skc);
  if (widgets::Sprite* cd = fsCD.Get()) fOriCDFill = cd->fillAmount();
}

// Replaces the base refresh instead of extending it, so the chain's stage, the blue ring and the
// efCDOK replay play no part here.
void BattleUIUltraSkillBtn::_UpdateCtrls() {
  PlayerSkillChain* ch = mSkillChain();
  if (!ch) return;
  widgets::Sprite* icon = picBtn.Get();
  widgets::Label* txt = txtCD.Get();
  // An ultra chain releases once until the skill manager resets it.
  if (ch->m_haveRealseCount >= 1) {
    if (icon) icon->SetColor(clSkillBGGray);
    FormKit::Show(effReady ? effReady->gameObject() : nullptr, false);
    if (txt) txt->SetText("");
    return;
  }
  const float remain = ch->GetCoolDownRemain(), total = ch->GetCoolDownTotal();
  if (icon) icon->SetColor(kSkillBtnWhite);
  if (widgets::Sprite* cd = fsCD.Get()) cd->SetFillAmount(total > 0 ? remain / total : 0);
  if (txt) txt->SetText(remain == 0 ? std::string() : CDText(remain));
  FormKit::Show(effReady ? effReady->gameObject() : nullptr, true);
}

// ---- BattleUISkillChainBtn --------------------------------------------------------

void BattleUISkillChainBtn::RegisterFields(engine::ComponentTypeBuilder<BattleUISkillChainBtn>& b) {
  Fields(b);
  b.Field("antIconRoll", &BattleUISkillChainBtn::antIconRoll)
      .Field("picIconPrev", &BattleUISkillChainBtn::picIconPrev)
      .Field("picIconNext", &BattleUISkillChainBtn::picIconNext)
      .Field("picIconNN", &BattleUISkillChainBtn::picIconNN)
      .Field("picCurrentRim", &BattleUISkillChainBtn::picCurrentRim);
}

// Remembers the resting depths before any roll moves them. The animation handlers reassign these
// three values, so they must not be read again from the sprites mid-roll.
void BattleUISkillChainBtn::Start() {
  if (widgets::Sprite* s = picBtn.Get()) nDepthCurSkill = s->depth();
  if (widgets::Sprite* s = picIconPrev.Get()) nDepthMinus1 = s->depth();
  if (widgets::Sprite* s = picIconNN.Get()) nDepthMinus2 = s->depth();
  if (widgets::Sprite* rim = picCurrentRim.Get()) rim->gameObject()->SetActive(false);
}

// The base call has already hidden the button for a missing or empty chain. The loop gives all
// three side icons a first picture; picIconNN gets its picture only here, as _RefreshIcons does
// not touch it.
void BattleUISkillChainBtn::Init(PlayerSkillChain* skc) {
  BattleUISkillBtn::Init(skc);
  if (!skc || skc->IsEmpty()) return;
  std::shared_ptr<SkillItem> next = skc->NextSkill();
  for (widgets::Sprite* pic : {picIconPrev.Get(), picIconNext.Get(), picIconNN.Get()})
    if (pic && next && next->pro) UIUtils::SetAtlasAndSprite(pic, next->pro->icon());
  _RefreshIcons();
}

// With next stage 1, the button shows skill 1, the previous slot skill 0 and the next slot skill
// 2. A slot for which the chain returns no skill is hidden by _SetIcon.
void BattleUISkillChainBtn::_RefreshIcons() {
  if (!mSkillChain()) return;
  const int stage = mSkillChain()->NextSkillStage();
  _SetIcon(mSkillChain()->GetSkillByOrder(stage), picBtn.Get());
  _SetIcon(mSkillChain()->GetSkillByOrder(stage - 1), picIconPrev.Get());
  _SetIcon(mSkillChain()->GetSkillByOrder(stage + 1), picIconNext.Get());
}

void BattleUISkillChainBtn::_Play(const char* state) {
  if (widgets::Animator* a = antIconRoll.Get()) a->Play(state, 0, 0);
}

// Mid-chain, the old pictures stay during the roll and OnAnmOver refreshes them when it ends.
// After the last link the icons are refreshed at once and the roll-back plays instead.
void BattleUISkillChainBtn::OnSkillStarted() {
  if (!mSkillChain()) return;
  widgets::Sprite* rim = picCurrentRim.Get();
  if (mSkillChain()->IsLastSkillOfChain()) {
    _RefreshIcons();
    _Play("SkillBtnRollBack");
    if (rim) rim->gameObject()->SetActive(false);
  } else {
    _Play("SkillBtnRoll");
    if (rim) rim->gameObject()->SetActive(true);
  }
  // The key is let go at once: the next link needs a new press.
  fPressEllaps = 1;
}

void BattleUISkillChainBtn::OnSkillForceEnd(const std::shared_ptr<SkillItem>& /*psk*/) {
  if (widgets::Sprite* rim = picCurrentRim.Get()) rim->gameObject()->SetActive(false);
  _RefreshIcons();
  _Play("SkillBtnRollBack");
}

// Puts the clock far past the keep time, so an old press does not count when the button returns.
void BattleUISkillChainBtn::OnDisable() { fPressEllaps = 999; }

// Swaps the stacking mid-roll so the incoming icon passes in front. With resting depths 10, 8 and
// 6, the next icon goes to 10, the current and picIconNN to 8, and the previous to 6.
void BattleUISkillChainBtn::OnAnmTurningPoint() {
  if (widgets::Sprite* s = picBtn.Get()) s->SetDepth(nDepthMinus1);
  if (widgets::Sprite* s = picIconNext.Get()) s->SetDepth(nDepthCurSkill);
  if (widgets::Sprite* s = picIconPrev.Get()) s->SetDepth(nDepthMinus2);
  if (widgets::Sprite* s = picIconNN.Get()) s->SetDepth(nDepthMinus1);
}

// Undoes the depth swap, then moves the pictures on by one slot, so the sprites are back in their
// resting roles before the stop state plays.
void BattleUISkillChainBtn::OnAnmOver() {
  if (widgets::Sprite* s = picBtn.Get()) s->SetDepth(nDepthCurSkill);
  if (widgets::Sprite* s = picIconNext.Get()) s->SetDepth(nDepthMinus1);
  if (widgets::Sprite* s = picIconPrev.Get()) s->SetDepth(nDepthMinus1);
  if (widgets::Sprite* s = picIconNN.Get()) s->SetDepth(nDepthMinus2);
  _RefreshIcons();
  _Play("SkillBtnRollStop");
}

// The two animation events are handled here; other names, presses among them, must still reach the
// base.
bool BattleUISkillChainBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnAnmTurningPoint") {
    OnAnmTurningPoint();
    return true;
  }
  if (name == "OnAnmOver") {
    OnAnmOver();
    return true;
  }
  return BattleUISkillBtn::ReceiveMessage(name, arg);
}
