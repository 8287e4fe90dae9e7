#pragma once
// The program's own axis-aligned box triggers for fights: an active ("rigid") box looks for
// boxes on the layers of its mask, once per logic frame, through CColliderManager, and gets
// an enter event for each box it touches now and did not touch in its last test. Corners are
// offsets from the object's world position (no rotation or scale). Template types
// "CAABBCollider", "CPassiver", "CAgent" (fields "m_Min", "m_Max", "m_IsExecuteCallBackBoth").
// Main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"

class CAABBCollider : public engine::Component {
 public:
  // Sets the rigid flag, takes the next id and registers with the manager.
  void DoInit(bool bIsRigid);
  // Only on a change; disabling forgets the last touches, so the box reports them anew.
  void SetEnabled(bool v);
  // Marks the box for the manager to drop on its next update.
  void Release();
  // World boxes overlap on every axis; touching faces count.
  bool CollisionAABB(const CAABBCollider& other) const;
  // Enter events for the boxes of one test not touched in the last one.
  void ProcessDifference(const std::vector<CAABBCollider*>& lstColliders);
  // Room in the box's lists for a test that touches n boxes, so that a test allocates nothing.
  void ReserveTouches(size_t n);
  // Enter events raised so far (any box): a change tells that handlers ran.
  static uint64_t EnterEvents() { return sEnterEvents; }
  virtual void OnCustomTriggerEnter(CAABBCollider* /*other*/) {}

  engine::Vector3 Min() const { return m_Min; }
  engine::Vector3 Max() const { return m_Max; }
  engine::Vector3 Size() const { return m_Max - m_Min; }
  engine::Vector3 Center() const { return Size() * 0.5f; }

  int m_CullingMask = 0;
  // Where the box comes in an update: lower keys are tested first, equal keys in the order the
  // boxes were added. Two devices that add the same boxes in another order (each builds its
  // own character first) still test them alike when the keys name their owners.
  int64_t nOrderKey = 0;
  bool m_IsRigidBody = false;
  bool m_IsExecuteCallBackBoth = false;
  engine::Vector3 m_Min{-0.5f, -0.5f, -0.5f};
  engine::Vector3 m_Max{0.5f, 0.5f, 0.5f};
  bool bEnable = false;
  bool bDestroyed = false;
  int nInstanceID = 0;
  // Ids of the boxes of the last test, sorted; kept with the scratch lists below so that a
  // frame's test allocates nothing once they have grown.
  std::vector<int> m_mapCollidersLast;
  // What a component search from this box last found (the component and whether it sat on a
  // parent), kept while no component was attached or destroyed and no parent changed since:
  // a crowd's attack boxes touch the same bodies over and over. at == 0: nothing kept.
  struct OwnerMemo {
    engine::Handle<engine::Component> owner;
    bool bOnParent = false;
    uint64_t at = 0;
  };
  OwnerMemo mOwnerMemo;

  static void RegisterFields(engine::ComponentTypeBuilder<CAABBCollider>& b);
  template <class T>
  static void RegisterBoxFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("m_Min", &T::m_Min).Field("m_Max", &T::m_Max).Field("m_IsExecuteCallBackBoth", &T::m_IsExecuteCallBackBoth);
  }

 private:
  // False when a handler took this box away.
  bool _Difference(std::vector<engine::Handle<CAABBCollider>>& boxes, std::vector<int>& now);

  std::vector<engine::Handle<CAABBCollider>> mBoxesScratch;
  std::vector<int> mNowScratch;
  bool mInDifference = false;
  static inline int sNextInstanceID = 1;
  static inline uint64_t sEnterEvents = 0;
};

// The passive hit box of characters and scene objects.
class CPassiver : public CAABBCollider {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<CPassiver>& b) { RegisterBoxFields(b); }
};

// A debug box that logs what it touched.
class CAgent : public CAABBCollider {
 public:
  void OnCustomTriggerEnter(CAABBCollider* other) override;
  static void RegisterFields(engine::ComponentTypeBuilder<CAgent>& b) { RegisterBoxFields(b); }
};
