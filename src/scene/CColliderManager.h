#pragma once
// Tests every enabled active box against every enabled box once per logic frame and raises
// the enter events (CAABBCollider). Boxes whose component is gone or that were released are
// dropped at the start of an update. One shared instance, made on first use; main thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class CAABBCollider;

class CColliderManager {
 public:
  static CColliderManager& Instance();
  static void DestroyInstance();

  // A passive box leaves the active list; an active one joins it once. Every box joins the
  // list of all boxes once (by id).
  void AddCollider(CAABBCollider* c);
  void RemoveCollider(CAABBCollider* c);
  void RemoveColliderImme(int iInstanceID);
  void Clear();
  void Update();

  struct Entry {
    engine::Handle<CAABBCollider> box;
    int id = 0;
  };
  std::vector<Entry> lstRigidBodys;
  std::vector<Entry> lstColliders;
  std::vector<CAABBCollider*> lstCollidersCurrent;
  std::vector<int> lstRemoveColliders;

 private:
  // The copies each update walks, one pair per nesting depth (a handler may run another
  // update), kept between frames so that a frame's test allocates nothing once grown.
  std::deque<std::vector<Entry>> mRigidScratch;
  std::deque<std::vector<CAABBCollider*>> mFoundScratch;
  // What the tests of one update read of every box that can be touched (world corners, layer
  // bit), packed so that a pair's test reads no box; read once and again only after an enter
  // event, the one place where handlers can move, resize, switch or add boxes; one list per
  // nesting depth.
  struct Seen {
    CAABBCollider* box = nullptr;
    engine::Vector3 min, max;
    // 0 for a layer no mask can name.
    uint32_t layerBit = 0;
  };
  std::deque<std::vector<Seen>> mSeenScratch;
  mutable std::vector<Entry> mCandidates;
  // Reads only the boxes on layers that a live active box of `rigid` looks for: no other box
  // can be touched in this update.
  void _See(std::vector<Seen>& seen, const std::vector<Entry>& rigid) const;
  size_t mDepth = 0;
  // Boxes added ever, and the count when the active boxes' lists were last sized.
  size_t nAdded = 0, nSizedAt = size_t(-1);
  static inline std::unique_ptr<CColliderManager> sInstance;
};
