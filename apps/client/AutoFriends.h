#pragma once
// The unattended run's friend and mail step: in its turn on the road, it accepts the first
// friend request the role received, then reads the first new mail and takes its attachment,
// each as the friend and mail forms do through their models, and logs each step, the answers
// and the bag change. An answer that does not come within kRoadAnswerSeconds is logged and the
// step goes on. Kept across scene loads; main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "AutoRoad.h"
#include "features/social/FriendManager.h"
#include "features/social/MailManager.h"
#include "item/ItemPackage.h"
#include "platform/engine/Component.h"

class AutoFriends : public engine::Component,
                    public FriendManager::Listener,
                    public MailManager::Listener,
                    public ItemPackage::Listener {
 public:

  void OnFriendAdd(const Def::Buddy& fr) override;
  void OnFriendUpdate(const Def::Buddy& fr) override;
  void OnFriendDel(const Def::Buddy&) override {}
  void OnFriendsRefresh() override {}
  void OnMailAdd(const Def::Mail& newMail) override;
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  // At once: the friend and mail models need no town form.
  bool Ready() const { return true; }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Each returns whether its request went out.
  bool _Accept();
  bool _Read();
  bool _Take();
  enum class Awaiting { none, accept, read, take };
  void _Ask(Awaiting what);
  // Awaits the answer to the request just sent under the road's timeout.
  engine::Routine _Answer(RoadRun& run);

  // The listeners tell the answer only while it is awaited.
  Awaiting mAwait = Awaiting::none;
  bool bAnswered = false;
  int64_t mFriendId = 0;  // the role whose request was accepted
  int64_t mMailId = 0;    // the mail read and emptied
};
