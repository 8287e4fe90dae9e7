#pragma once
// Components that move parts of a form: UISmoothMove glides its object to a local
// destination with a frame-rate independent ease-out and reports the arrival by name;
// UIDotPath lays the rows of a list as dots along a curve through three points; ParallaxMove
// shifts background layers with the vertical clip offset of the scroll view's panel on its
// object. Missing lists, scroll views and targets are skipped. Owned by their object; main
// thread.
#include <string>
#include <vector>

#include "core/Spline.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/ScrollView.h"
#include "ui/UIList.h"

class UISmoothMove : public engine::Component {
 public:
  engine::Vector3 vDest;
  float fMaxSpeed = 9999;
  float fEaseOutFactor = 0;
  float fMargin = 1;
  float fDistToDest = 0;
  engine::Handle<engine::GameObject> goEvent;
  std::string sFinishMoveFunc;

  // Sets the destination only; enabling the component starts the glide.
  void BeginMove(engine::Vector3 dest) { vDest = dest; }
  void TeleportToArrive();
  static void RegisterFields(engine::ComponentTypeBuilder<UISmoothMove>& b);

 protected:
  void Update() override;
};

class UIDotPath : public engine::Component {
 public:
  engine::Handle<UIList> lstDot;
  engine::Vector3 vStart, vMiddle, vEnd;
  int nCount = 3;
  float fWidthRatio = 0.6f;
  float fLenRatio = 1.5f;
  Spline mSpl;

  void RefreshSpline();
  // Shows nCount dots evenly spaced in the curve's parameter (ends excluded), each turned
  // along the path; none below 2.
  void GenPath();
  static void RegisterFields(engine::ComponentTypeBuilder<UIDotPath>& b);

 protected:
  void Start() override {
    RefreshSpline();
    GenPath();
  }
};

class ParallaxMove : public engine::Component {
 public:
  float fMaxPanelOffset = 0;
  std::vector<engine::Handle<engine::GameObject>> layers;
  std::vector<float> offsets;
  engine::Handle<widgets::ScrollView> mSV;
  int nCount = 0;
  float location = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<ParallaxMove>& b);

 protected:
  void Start() override;

 private:
  void _OnClipMove(const widgets::Panel* p);
};
