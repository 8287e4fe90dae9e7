/*
 * Shows a character's state by swapping the materials of its model's renderers. RebuildPartList
 * collects the parts once a model exists; after that Update advances the hit timer and
 * ProcEffectChange compares the state that applies now with the last one applied. Only a
 * difference reaches _ApplyEffect, which builds each part's material list from the shared
 * configuration and drives its animator. The configuration is loaded on first use and shared by
 * all controls, so its materials are copied before a part's texture is written into them.
 */
#include "actor/PlayerMaterialControl.h"

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerModel.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

namespace {

constexpr float kBeHitTime = 0.2f;
constexpr int kTransparentQueue = 2800;
constexpr const char* kEnemyHide = "Alpha_EnemyHide_FriendlyVisible";

std::shared_ptr<engine::Material> ReadMaterial(const nlohmann::json& j) {
  if (!j.is_object()) return nullptr;
  auto m = std::make_shared<engine::Material>(engine::Shader::Find(j.value("shader", std::string())));
  m->name = j.value("name", std::string());
  m->mainTexture = j.value("mainTexture", std::string());
  if (j.contains("renderQueue") && j["renderQueue"].is_number_integer()) m->SetRenderQueue(j["renderQueue"].get<int>());
  return m;
}

// A fresh copy per call, so that setting a texture on it changes neither the shared configuration
// nor another part.
std::shared_ptr<engine::Material> Instance(const std::shared_ptr<engine::Material>& m) {
  return m ? std::make_shared<engine::Material>(*m) : nullptr;
}

}  // namespace

// ---- configuration -------------------------------------------------------------

void PlayerMaterialConf::RegisterFields(engine::ComponentTypeBuilder<PlayerMaterialConf>& b) {
  b.Field("mAnmController", &PlayerMaterialConf::mAnmController)
      .FieldWith("arConf", [](PlayerMaterialConf& c, const nlohmann::json& j) {
        if (!j.is_array()) throw engine::TemplateError("arConf: not a list");
        c.arConf.clear();
        for (const nlohmann::json& e : j) {
          if (!e.is_object()) throw engine::TemplateError("arConf: an entry is not an object");
          PlayerMaterialStateConf s;
          s.name = e.value("name", std::string());
          if (e.contains("MtrlBase")) s.MtrlBase = ReadMaterial(e["MtrlBase"]);
          if (e.contains("MtrlAdd")) s.MtrlAdd = ReadMaterial(e["MtrlAdd"]);
          s.anm = e.value("anm", std::string());
          c.arConf.push_back(std::move(s));
        }
      });
}

// A failed load is not remembered: each later call tries again until an instance with the
// component exists.
PlayerMaterialConf* PlayerMaterialConf::ConfInstance() {
  if (PlayerMaterialConf* c = _cur.Get()) return c;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return nullptr;
  std::shared_ptr<engine::Template> t = eng->resources().LoadTemplate(kResPath);
  engine::GameObject* go = t ? eng->Instantiate(t) : nullptr;
  PlayerMaterialConf* c = go ? go->GetComponent<PlayerMaterialConf>() : nullptr;
  if (!c) {
    // An instance without the component is of no use and is removed at once, so that repeated
    // tries do not pile up objects.
    if (go) eng->DestroyImmediate(go);
    return nullptr;
  }
  // The instance must outlive scene changes, since _cur and the entry pointers handed out refer to
  // it.
  eng->DontDestroyOnLoad(go);
  c->Init();
  _cur = c;
  return c;
}

void PlayerMaterialConf::Init() {
  mapConf.clear();
  // The map points into arConf, so changing that vector afterwards requires another Init. With
  // duplicate names emplace keeps the first entry.
  for (const PlayerMaterialStateConf& s : arConf) mapConf.emplace(s.name, &s);
  mDefaultConf = arConf.empty() ? nullptr : &arConf.front();
}

const PlayerMaterialStateConf* PlayerMaterialConf::GetConfByState(const std::string& sName) const {
  auto it = mapConf.find(sName);
  return it != mapConf.end() ? it->second : mDefaultConf;
}

// ---- control -------------------------------------------------------------------

PlayerMaterialControl::PlayerMaterialControl(PlayerMain* owner) : mPlayer(owner) {}

void PlayerMaterialControl::RebuildPartList() {
  engine::GameObject* model = mPlayer && mPlayer->mModel ? mPlayer->mModel->goModel.Get() : nullptr;
  // Without a model the old part list is left as it is.
  if (!model) return;
  lstParts.clear();
  PlayerMaterialConf* conf = PlayerMaterialConf::ConfInstance();
  for (engine::Renderer* r : model->GetComponentsInChildren<engine::Renderer>(true)) {
    const auto& mats = r->sharedMaterials();
    if (mats.empty() || !mats[0]) {
      // Such a renderer is logged but still becomes a part, with no original material and an empty
      // copy.
      LogMgr::LogError(LogMgr::LOG_DEBUG, "err @ build parts");
    } else if (mats[0]->renderQueue() >= kTransparentQueue) {
      continue;
    }
    Part p;
    p.go = r->gameObject();
    p.mRend = r;
    p.mOriginalMtl = mats.empty() ? nullptr : mats[0];
    p.mOriginalMtl2 = mats.size() > 1 ? mats[1] : nullptr;
    p.mCopyMtl = p.mOriginalMtl ? std::make_shared<engine::Material>(*p.mOriginalMtl) : std::make_shared<engine::Material>();
    engine::Animator* anm = r->gameObject()->GetComponent<engine::Animator>();
    if (!anm) anm = r->gameObject()->AddComponent<engine::Animator>();
    if (conf) anm->controller = conf->mAnmController;
    p.mAnmt = anm;
    lstParts.push_back(std::move(p));
  }
  // On a new control with no state in force both state names are empty, so nothing is swapped and
  // the parts keep their loaded materials until the first change.
  ProcEffectChange();
}

void PlayerMaterialControl::Update(float t) {
  // Without parts the hit timer stands still too.
  if (lstParts.empty()) return;
  mTimeEllapsSinceHit += t;
  ProcEffectChange();
}

// The first match wins: forced effect, recent hit, the act's effect, the unit states' effect, then
// "bati". An empty result means no special state. With steps of 0.03 s after a hit, the sixth
// update (0.18 s) still gives "behit" and the seventh (0.21 s) no longer does.
std::string PlayerMaterialControl::_GetCurrentPlayerState() const {
  if (!mSetEffect.empty()) return mSetEffect;
  if (mTimeEllapsSinceHit < kBeHitTime) return "behit";
  PlayerStateMgr* sm = mPlayer ? mPlayer->mStateMgr.get() : nullptr;
  if (sm && !sm->mStateMgrBattleAttr.sModelEffect.empty()) return sm->mStateMgrBattleAttr.sModelEffect;
  if (!mPlayer || !mPlayer->mUstateMgr || !sm) return "";
  if (fnUstateModelEffect)
    if (std::string e = fnUstateModelEffect(mPlayer); !e.empty()) return e;
  const PlayerUstateAttr* ua = PlayerAttr::UstateAttrOf ? PlayerAttr::UstateAttrOf(*mPlayer) : nullptr;
  // This flag overrides both sources of "bati" below, the unit states' and the act's.
  if (ua && ua->bRemoveBati) return "";
  if ((ua && ua->bBati) || sm->mStateMgrBattleAttr.bati) return "bati";
  return "";
}

void PlayerMaterialControl::ProcEffectChange() {
  sCurPlayerState = _GetCurrentPlayerState();
  // Leaving early on an unchanged state keeps _ApplyEffect from rebinding the animators and
  // restarting their animation every frame.
  if (sCurPlayerState == slastPlayerState) return;
  if (!lstParts.empty() && PlayerMaterialConf::ConfInstance()) ++nChanges;
  for (Part& p : lstParts) _ApplyEffect(p, sCurPlayerState);
  const PlayerManager* pm = PlayerManager::Cur();
  const MainRole* me = pm ? pm->m_MainRole : nullptr;
  // Visibility is touched only for characters of another team than the main role. For them every
  // state change sets all parts active or inactive, which also overrides an earlier
  // SetPartVisible.
  if (me && mPlayer && mPlayer->mOwner && mPlayer->mOwner->nTeam != me->nTeam) {
    // Enemies vanish in this state; friends stay visible.
    const bool show = sCurPlayerState != kEnemyHide;
    SetAllHidableObjVisible(show);
  }
  slastPlayerState = sCurPlayerState;
}

void PlayerMaterialControl::_ApplyEffect(Part& part, const std::string& sState) {
  PlayerMaterialConf* conf = PlayerMaterialConf::ConfInstance();
  engine::Renderer* rend = part.mRend.Get();
  if (!conf || !rend) return;
  const PlayerMaterialStateConf* c = conf->GetConfByState(sState);
  if (!c) return;
  auto baseWithTexture = [&]() -> std::shared_ptr<engine::Material> {
    // Without a base material the part's own copy is used directly. Otherwise the instance always
    // takes the part's texture, even if the configured base has one.
    if (!c->MtrlBase) return part.mCopyMtl;
    auto m = Instance(c->MtrlBase);
    m->mainTexture = part.mCopyMtl ? part.mCopyMtl->mainTexture : std::string();
    return m;
  };
  std::vector<std::shared_ptr<engine::Material>> list;
  // A part with a second material keeps that material in the second slot, so MtrlAdd is not used
  // for it.
  if (part.mOriginalMtl2) {
    list = {baseWithTexture(), part.mOriginalMtl2};
  } else if (!c->MtrlAdd) {
    if (!c->MtrlBase) {
      list = {part.mCopyMtl};
    } else {
      auto m = Instance(c->MtrlBase);
      // Here a texture set on the configured base wins, and the part's own fills in only when
      // there is none.
      if (m->mainTexture.empty() && part.mCopyMtl) m->mainTexture = part.mCopyMtl->mainTexture;
      list = {m};
    }
  } else {
    list = {baseWithTexture(), Instance(c->MtrlAdd)};
  }
  rend->SetSharedMaterials(std::move(list));
  engine::Animator* anm = part.mAnmt.Get();
  if (!anm) return;
  if (c->anm.empty()) {
    anm->StopPlayback();
  } else {
    anm->Rebind();
    anm->Play(c->anm);
  }
}

// Applies the entry for the empty name, or the first entry if no such name exists. mSetEffect and
// the hit timer stay, so a state still in force is applied again by the next ProcEffectChange.
void PlayerMaterialControl::Reset() {
  for (Part& p : lstParts) _ApplyEffect(p, "");
  slastPlayerState.clear();
}

void PlayerMaterialControl::SetAllHidableObjVisible(bool bVisible) {
  for (Part& p : lstParts)
    if (engine::GameObject* go = p.go.Get()) go->SetActive(bVisible);
}

void PlayerMaterialControl::SetPartVisible(const std::string& sName, bool bVisible) {
  for (Part& p : lstParts)
    if (engine::GameObject* go = p.go.Get(); go && go->name() == sName) go->SetActive(bVisible);
}

// Switches only the renderer and leaves the object active, unlike SetPartVisible, which
// deactivates the object and with it its children.
void PlayerMaterialControl::SetPartVisible_Component(const std::string& sName, bool bVisible) {
  for (Part& p : lstParts)
    if (engine::GameObject* go = p.go.Get(); go && go->name() == sName)
      if (engine::Renderer* r = p.mRend.Get()) r->SetEnabled(bVisible);
}

// Removes the animators, both those RebuildPartList added and those already on the model. The part
// list itself is kept.
void PlayerMaterialControl::Destroy() {
  engine::Engine* eng = engine::Engine::Current();
  for (Part& p : lstParts)
    if (engine::Animator* a = p.mAnmt.Get(); a && eng) eng->Destroy(a);
}
