#pragma once
// Paged scroll views: UICenterOnChild_Modify springs the view so that the child nearest the
// view's centre rests there after a drag (fling counted up to max_momentum_offset, requests
// within recenter_protection_time of the last honoured one dropped); UIDragPageNum shows one
// mark per page, the current one white. Without a scroll view in the parents the centring
// component warns and disables itself. Owned by their object; main thread.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"

class UICenterOnChild_Modify : public engine::Component {
 public:
  float springStrength = 8;
  float recenter_protection_time = 0.2f;
  float max_momentum_offset = 2;
  std::function<void()> onFinished;
  engine::Handle<widgets::ScrollView> mDrag;
  engine::Handle<engine::GameObject> mCenteredObject;
  float fEllapsSinceLastRecenter = 999;

  engine::GameObject* centeredObject() const { return mCenteredObject.Get(); }
  void Recenter();
  void OnDragFinished() { Recenter(); }
  void RecenterToObject(engine::GameObject* go);
  static void RegisterFields(engine::ComponentTypeBuilder<UICenterOnChild_Modify>& b);

 protected:
  void OnEnable() override { Recenter(); }
  void Update() override;

 private:
  // The clip region's centre in world space; false without a panel.
  bool _Centre(engine::Vector3& c) const;
  void _SpringTo(engine::Vector3 childWorld, engine::Vector3 centreWorld);
};

class UIDragPageNum : public engine::Component {
 public:
  engine::Handle<engine::GameObject> goDuplicate;
  int nCurPage = 0;
  int nTotalPage = 0;
  std::vector<engine::Handle<widgets::Sprite>> arPageIcon;

  void SetPage(int page, int totalpage);
  static void RegisterFields(engine::ComponentTypeBuilder<UIDragPageNum>& b);

 protected:
  void Start() override;

 private:
  void _Rebuild();
  void _Recolour();
};
