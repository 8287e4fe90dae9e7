#pragma once
// Tells the battle forms that a skill started or a chain was cut off. One per process, made
// on first use; listeners are not owned, told in registration order. Main thread only.
#include <memory>

#include "core/ListenerList.h"
#include "item/SkillItem.h"

class PlayerSkillChain;

class PlayerBattleSkillNotifier {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnSkillStart(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) = 0;
    virtual void OnSkillForceEnd(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) = 0;
  };

  static PlayerBattleSkillNotifier& Instance();

  void AddListener(Listener* l) { lstListener.Add(l); }
  void RemoveListener(Listener* l) { lstListener.Remove(l); }
  void RemoveAllListener() { lstListener.Clear(); }
  void OnSkillStart(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk);
  void OnSkillForceEnd(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk);

  ListenerList<Listener> lstListener;
};
