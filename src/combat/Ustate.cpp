#include "combat/Ustate.h"

#include "combat/UstateMgr.h"
#include "core/LogMgr.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

Ustate::Ustate(UstateMgr* owner) : mOwner(owner), mPlayer(owner ? owner->mPlayer : nullptr) {}

Ustate::~Ustate() {
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) ls->ForgetObject(this);
}

void Ustate::Start(const UstateStartParam& usp) {
  mTime = 0;
  mTimeAuroraEmit = 0;
  mStartParam = usp;
  // The caster may go first: it is kept by handle only (GetCaster).
  mCaster = usp.Caster;
  mStartParam.Caster = nullptr;
  mConfig = UstateConfigMgr::Instance().Find(usp.nUstateID);
  ++nGeneration;
  for (std::unique_ptr<UstateLogic>& l : arLogic) arLogicRetired.push_back(std::move(l));
  arLogic.clear();
  nLogicsHere = 0;
  nTickMask = 0;
  nStepWork = arLogicRetired.empty() ? 0 : kStepRetired;
  bFoldReadsConfig = false;
  if (!mConfig) return;
  // The record never changes once built: what the step and the fold need of it is known now.
  if (!mConfig->arDelayScript.empty() || mConfig->mAurora.nUstate != 0) nStepWork |= kStepConfTimed;
  bFoldReadsConfig = !mConfig->sBeHitModifierScript.empty() || !mConfig->DisplayConf.sHeadText.empty();
  // The record list is shared and never changes once built, so the walk needs no copy.
  const float strength = mStartParam.fStrength;
  arLogic.reserve(mConfig->arLogic.size());
  for (const UstateLogicConf& lc : mConfig->arLogic) {
    std::unique_ptr<UstateLogic> l = UstateLogicFactory::CreateUstateLogic(lc.sType);
    if (l) l->Init(this, strength * (lc.fValueConst + lc.fValueAddForOverlap * float(mStartParam.nOverlap)), lc);
    // A plain fold's Update is the base's, which only marks it as not stepped.
    if (l && !_Plain(l->nFold) && arLogic.size() < kMaskBits) nTickMask |= uint16_t(1u << arLogic.size());
    arLogic.push_back(std::move(l));
  }
  if (arLogic.size() > kMaskBits) nStepWork |= kStepPastMask;
  if (arLogic.size() <= arHere.size()) {
    nLogicsHere = uint8_t(arLogic.size());
    for (size_t i = 0; i < arLogic.size(); ++i) {
      UstateLogic* l = arLogic[i].get();
      arFoldHere[i] = l ? l->nFold : UstateLogic::Fold::None;
      if (_Plain(arFoldHere[i])) arHere[i].value = l->mValue;
      else arHere[i].logic = l;
    }
  } else {
    nLogicsHere = kLogicsElsewhere;
  }
  const int gen = nGeneration;
  for (size_t i = 0; i < arLogic.size() && gen == nGeneration; ++i)
    if (arLogic[i]) arLogic[i]->Start();
  if (gen != nGeneration) return;  // restarted from inside a start
  if (mOwner && mOwner->mEffectMgr)
    for (const PlayerBindEffectConf& e : mConfig->arEffect) mOwner->mEffectMgr->AddEffect(this, e);
}

void Ustate::_Step(float fTime) {
  if (nStepWork & kStepRetired) {  // no logic of this ustate runs now
    arLogicRetired.clear();
    nStepWork &= uint8_t(~kStepRetired);
  }
  const float prev = mTime;
  mTime = prev + fTime;
  // Without a record there is no logic and no timed work: the flags say so.
  if (mTime > mStartParam.fDuration) return;
  const int gen = nGeneration;
  const bool pastMask = (nStepWork & kStepPastMask) != 0;
  if (nTickMask != 0 || pastMask)
    for (size_t i = 0; i < _LogicCount() && gen == nGeneration; ++i) {
      const bool masked = i < kMaskBits;
      if (masked && !((nTickMask >> i) & 1)) {
        if (!pastMask && (nTickMask >> i) == 0) break;  // none left to step
        continue;
      }
      UstateLogic* l = _LogicAt(i);
      if (!l) continue;
      l->Update(fTime);
      if (gen == nGeneration && masked && l->bNoTick) nTickMask &= uint16_t(~(1u << i));
    }
  if (gen != nGeneration) return;  // restarted meanwhile: its new life begins next frame
  if (!(nStepWork & kStepConfTimed)) return;
  // Only a restart changes the record, so it is held only where scripts run.
  if (!mConfig->arDelayScript.empty()) {
    const UstateConfigPtr held = mConfig;  // a script may restart this ustate meanwhile
    for (const UstateScriptCallConf& d : held->arDelayScript)
      if (gen == nGeneration && prev < d.fDelay && d.fDelay <= mTime) CallScript(d.sCall);
    if (gen != nGeneration) return;
  }
  const UstateConfig* conf = mConfig.get();
  if (conf->mAurora.nUstate != 0 && PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent()) {
    mTimeAuroraEmit += fTime;
    if (mTimeAuroraEmit > conf->mAurora.fAuroraInterval) {
      mTimeAuroraEmit = 0;
      const UstateAurora& a = conf->mAurora;
      if (fnEmitAurora) fnEmitAurora(mPlayer, a.eTarg, a.nUstate, a.fUstateDur, mStartParam.fStrength * a.fUstateStr, a.fRadius);
    }
  }
}

void Ustate::Terminate() {
  const int gen = nGeneration;
  for (size_t i = 0; i < arLogic.size() && gen == nGeneration; ++i)
    if (arLogic[i]) arLogic[i]->Finish();
  if (mOwner && mOwner->mEffectMgr) mOwner->mEffectMgr->DelEffect(this);
}

std::string Ustate::GetDisplayText() {
  if (!mConfig || mConfig->DisplayConf.sText.empty() || arLogic.empty() || !arLogic[0]) return {};
  std::string s = mConfig->DisplayConf.sText;
  const std::string v = arLogic[0]->GetValueText();
  static const std::string kMark = "#V#";
  for (size_t at = s.find(kMark); at != std::string::npos; at = s.find(kMark, at + v.size())) s.replace(at, kMark.size(), v);
  return s;
}

void Ustate::CallScript(const std::string& func) {
  if (!mConfig || func.empty()) return;
  ScriptMgr& sm = ScriptMgr::Instance();
  if (!sm.env()) return;
  static constexpr lua::SandboxEnv kUstateEnv{"ustate"};  // the ustate document names the function
  sm.ScriptDataCall(kUstateEnv, "Ustate" + std::to_string(mConfig->nID) + "." + func, {lua::LuaValue::Object(this)});
}

void Ustate::SetVar(const std::string& name, std::any v) {
  for (PlVar& pv : lstVar)
    if (pv.name == name) {
      pv.v = std::move(v);
      return;
    }
  lstVar.push_back({name, std::move(v)});
}

const std::any* Ustate::GetVar(const std::string& name) const {
  for (const PlVar& pv : lstVar)
    if (pv.name == name) return &pv.v;
  return nullptr;
}
