#include "actor/skill/PlayerSkillChain.h"

#include <algorithm>
#include <cmath>

#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "core/LogMgr.h"
#include "platform/lua/LuaState.h"

namespace {
constexpr int32_t kSubAttack = 130, kSubBurst = 137, kSubUltra = 136, kSubPet = 83, kSubMount = 85;

int32_t SubclassOf(const SkillItem& s) { return s.pro ? s.pro->subclass() : 0; }
}  // namespace

void PlayerSkillChain::Init(PlayerBattleSkillMgr* owner, const std::vector<SkillPtr>& lstSkills, int nChainIndex,
                            int nChainType, int nInput, bool bVibrate) {
  mOwner = owner;
  arSkills = lstSkills;
  mChainIndex = nChainIndex;
  mChainType = nChainType;
  mInputCode = nInput;
  mCDVibrate = bVibrate;
  mfInputCoolDownRemain = 0;
  m_fTimeEllaps = 0;
  m_fMuteRemain = 0;
  m_haveRealseCount = 0;
  mCurStage = -1;
}

void PlayerSkillChain::Update(float dt) {
  if (arSkills.empty()) return;
  mfInputCoolDownRemain = std::max(mfInputCoolDownRemain - dt, 0.0f);
  m_fTimeEllaps += dt;
  m_fMuteRemain = std::max(m_fMuteRemain - dt, 0.0f);
  SkillPtr cur = CurSkill();
  if (cur && !IsLastSkillOfChain() && cur->skdetail && m_fTimeEllaps > cur->skdetail->timeout_ellapse())
    TerminateSkill();
}

int PlayerSkillChain::NextSkillStage() const {
  if (arSkills.empty()) return -1;
  if (mCurStage < 0 || IsLastSkillOfChain()) return 0;
  return mCurStage + 1;
}

bool PlayerSkillChain::InputTrigger() {
  const int s = NextSkillStage();
  if (s < 0) return false;
  mCurStage = s;
  _SkillStart();
  return true;
}

float PlayerSkillChain::_ChainCD(const SkillItem& skill, int stage) const {
  const int32_t sub = SubclassOf(skill);
  float cd = PlayerBattleSkillMgr::kDefaultChainCD;
  if (const auto* row = SkillConfMgr::Instance().GetChainCDConf(sub, stage + 1)) cd = row->cd();
  return cd * (mOwner ? mOwner->GetCDRForChain(mChainIndex) : 1.0f);
}

void PlayerSkillChain::_SkillStart() {
  m_fTimeEllaps = 0;
  SkillPtr skill = CurSkill();
  if (!skill || !skill->skdetail) return;
  if (mOwner) {
    mOwner->TurnToInputX();
    mOwner->DoStartSkill(skill, this);
  }
  const auto& d = *skill->skdetail;
  const int32_t sub = SubclassOf(*skill);
  const bool last = IsLastSkillOfChain();
  float c = 0;
  if (sub == kSubUltra) {
    if (const auto* row = SkillConfMgr::Instance().GetChainCDConf(kSubUltra, 1)) {
      c = row->cd();
    } else {
      // The table should always hold it; a chain that never cools down would be spammable.
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "no ultra chain cool-down row (136, 1); using " +
                                                 std::to_string(PlayerBattleSkillMgr::kDefaultChainCD) + " s");
      c = PlayerBattleSkillMgr::kDefaultChainCD;
    }
    if (last) m_haveRealseCount = 1;
  } else if (sub == kSubPet || sub == kSubMount || sub == kSubBurst) {
    c = d.cd_ontimeout();
  } else if (!last) {
    c = d.cd_onstart();
  } else if (sub == kSubAttack) {
    c = d.cd_ontimeout();
  } else {
    c = _ChainCD(*skill, mCurStage);
  }
  mfInputCoolDownTotal = mfInputCoolDownRemain = c;
}

void PlayerSkillChain::TerminateSkill() {
  SkillPtr skill = CurSkill();
  if (skill) {
    float c = 0;
    if (SubclassOf(*skill) == kSubAttack)
      c = skill->skdetail ? skill->skdetail->cd_ontimeout() : 0.0f;
    else
      c = _ChainCD(*skill, mCurStage);
    mfInputCoolDownTotal = mfInputCoolDownRemain = c;
    m_fTimeEllaps = 0;
    mCurStage = -1;
  }
  if (mOwner) mOwner->OnSkillForceEnd(this, skill);
}

PlayerSkillChain::~PlayerSkillChain() { lua::LuaState::ForgetEverywhere(this); }

PlayerSkillChain::SkillPtr PlayerSkillChain::GetSkill(int idx) const {
  for (const SkillPtr& s : arSkills) {
    if (!s) return nullptr;
    if (s->src.idx() == idx) return s;
  }
  return nullptr;
}

PlayerSkillChain::SkillPtr PlayerSkillChain::GetSkillByOrder(int od) const {
  if (od < 0 || od >= ChainLength()) return nullptr;
  return arSkills[static_cast<size_t>(od)];
}

void PlayerSkillChain::SyncFromRemote(const Skc& skc) {
  // A peer's stage outside this chain reads as idle rather than pointing past the skills; a
  // time that is no number would never run down.
  auto time = [](float f) { return std::isfinite(f) ? f : 0.0f; };
  mCurStage = (skc.idx >= -1 && skc.idx < ChainLength()) ? skc.idx : -1;
  mfInputCoolDownRemain = time(skc.cd);
  m_fMuteRemain = time(skc.mute);
  m_fTimeEllaps = time(skc.ellaps);
}
