#pragma once
// Tells the skill forms and the HUD that a main-role skill was added or changed. One per
// process, made on first use; listeners are not owned and are told in registration order
// over a snapshot, so one may leave while it is told. Main thread only.
#include <memory>

#include "core/ListenerList.h"
#include "item/SkillItem.h"

class PlayerSkillNotifier {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnSkillAdd(const std::shared_ptr<SkillItem>& sk) = 0;
    virtual void OnSkillUpdate(const std::shared_ptr<SkillItem>& skold, const std::shared_ptr<SkillItem>& sk) = 0;
  };

  static PlayerSkillNotifier& Instance();

  // A listener already present is ignored.
  void AddListener(Listener* l) { lstListener.Add(l); }
  void RemoveListener(Listener* l) { lstListener.Remove(l); }
  void RemoveAllListener() { lstListener.Clear(); }
  void OnSkillAdd(const std::shared_ptr<SkillItem>& sk);
  void OnSkillUpdate(const std::shared_ptr<SkillItem>& sk_old, const std::shared_ptr<SkillItem>& sk);

  ListenerList<Listener> lstListener;
};
