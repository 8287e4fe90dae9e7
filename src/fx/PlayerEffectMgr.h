#pragma once
// A character's act effects: one list of every act-effect object made for it, reusing an
// inactive one of the same template name before making another; each started effect binds
// to a tag point of the model ("RootEff" when none is named), takes the facing, runs on the
// character's act time, ends on a state change when interruptible and re-mirrors on turns
// when it follows the facing. An engine component on the character's child "EfManager";
// its effects are children of that object. Main thread only.
#include <string>
#include <vector>

#include "actor/act/PlayerActConf.h"
#include "fx/EfAct.h"
#include "platform/engine/Component.h"

class PlayerMain;

class PlayerEffectMgr : public engine::Component {
 public:
  engine::Handle<PlayerMain> mPlayer;
  std::vector<engine::Handle<EfAct>> lstEffObj;

  EfAct* StartEffect(const PlayerActEffectConf& EffConf);
  EfAct* StartEffect(const std::string& sPrefab);
  void OnUpdate(float fTime);
  void OnFaceChange(int f);
  void OnInterupt();
  void StopEffectByTag(const std::string& tag);
  bool IsPlaying(const std::string& sName) const;
  float GetTimeScale() const;
  // Moves a bone-bound effect part under this object, keeping its world pose.
  void RebindEfBind(engine::Component* efb);
  // Shows the variant of an effect hierarchy for a facing: "EffectLeft"/"EffectRight" tags.
  static void _FilterEffectDirection(engine::Transform* tr, int face);

 protected:
  void OnDisable() override;
};
