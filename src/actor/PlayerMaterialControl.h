#pragma once
// Material states of a character: every opaque renderer of its model (render queue below
// 2800) gets its own material copy and an animator; each logic frame the control picks the
// state that applies (forced, "behit" for 0.2 s after a hit, the act's, the unit states',
// "bati") and on a change swaps the materials of all parts and plays the state's animator
// state. The states are configured on one shared asset, PlayerMaterialConf, loaded from
// "Prefab/Player/Material/PlayerMtrlConf"; without it parts are collected and nothing is
// swapped. Owned by its PlayerMain; main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"

class PlayerMain;

struct PlayerMaterialStateConf {
  std::string name;
  std::shared_ptr<engine::Material> MtrlBase;
  std::shared_ptr<engine::Material> MtrlAdd;
  std::string anm;
};

// Template type "PlayerMaterialConf": fields "mAnmController" (text) and "arConf" (a list
// of {"name", "MtrlBase", "MtrlAdd", "anm"}, a material being {"name", "shader",
// "mainTexture"} or absent).
class PlayerMaterialConf : public engine::Component {
 public:
  static constexpr const char* kResPath = "Prefab/Player/Material/PlayerMtrlConf";
  // Loads the resource on first use and runs Init; none when the resource is missing.
  static PlayerMaterialConf* ConfInstance();
  void Init();
  // The entry of that name, else the first entry; none without entries.
  const PlayerMaterialStateConf* GetConfByState(const std::string& sName) const;

  std::string mAnmController;
  std::vector<PlayerMaterialStateConf> arConf;
  std::map<std::string, const PlayerMaterialStateConf*> mapConf;
  const PlayerMaterialStateConf* mDefaultConf = nullptr;

  static void RegisterFields(engine::ComponentTypeBuilder<PlayerMaterialConf>& b);

 private:
  static inline engine::Handle<PlayerMaterialConf> _cur;
};

class PlayerMaterialControl {
 public:
  struct Part {
    engine::Handle<engine::GameObject> go;
    engine::Handle<engine::Renderer> mRend;
    std::shared_ptr<engine::Material> mOriginalMtl;
    std::shared_ptr<engine::Material> mOriginalMtl2;
    std::shared_ptr<engine::Material> mCopyMtl;
    engine::Handle<engine::Animator> mAnmt;
  };

  explicit PlayerMaterialControl(PlayerMain* owner);

  void RebuildPartList();
  void Start() { RebuildPartList(); }
  void Update(float t);
  void NotifyBeHit() { mTimeEllapsSinceHit = 0; }
  void SetEffect(const std::string& sEffect) { mSetEffect = sEffect; }
  void Reset();
  void SetAllHidableObjVisible(bool bVisible);
  void SetPartVisible(const std::string& sName, bool bVisible);
  void SetPartVisible_Component(const std::string& sName, bool bVisible);
  void Destroy();
  void ProcEffectChange();

  PlayerMain* mPlayer;
  std::vector<Part> lstParts;
  std::string sCurPlayerState;
  std::string slastPlayerState;
  float mTimeEllapsSinceHit = 10;
  std::string mSetEffect;

  // The model effect of the character's running unit states; assigned by the process
  // wiring. Unassigned: none.
  static inline std::function<std::string(PlayerMain*)> fnUstateModelEffect;
  // Material state changes this process applied to characters with parts and a material
  // configuration; never reset (the run's summary reads it).
  static inline uint64_t nChanges = 0;

 private:
  std::string _GetCurrentPlayerState() const;
  void _ApplyEffect(Part& part, const std::string& sState);
};
