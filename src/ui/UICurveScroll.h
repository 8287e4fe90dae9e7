#pragma once
// Rows of a list widget laid along keyframed curves: one smoothed scroll position puts row i
// at curve time position + i * fSpace, reads its local x, y, z and uniform scale there, hides
// rows outside the visible range and redraws the rows nearest in z on top. UICurveScroll is an
// open strip focused at curve time 0; UILoopScroll a closed loop (times wrap into 0..1)
// focused at fStartPos. UIDragZone turns the toolkit's drags on its touch area into the
// scroll's by-name drag calls. Rows are placed only on frames whose position changed.
// Missing targets (Lua nodes, panels, callbacks) are skipped. Owned by their object; main
// thread.
#include <functional>
#include <string>
#include <vector>

#include "core/SmoothValue.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Widget.h"
#include "ui/KeyframeCurve.h"
#include "ui/UIList.h"
#include "ui/UILuaNode.h"



class UICurveScrollSubPanel : public UIListItem {
 public:
  float fPos = 0;
  engine::Handle<UILuaNode> nodeBtn;
  int nPanelStartDepth = 1;
  engine::Handle<widgets::Panel> pl;

  // Panel depth nRenderOrder + nPanelStartDepth, then the row's Lua "SetShowParams"(fVisibility).
  virtual void SetShowParams(int nRenderOrder, float fVisibility);
  static void RegisterFields(engine::ComponentTypeBuilder<UICurveScrollSubPanel>& b);

 protected:
  void Awake() override;
};

class UICurveScrollBase : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UIList> mList;
  float fSpace = 0;
  KeyframeCurve cvX{{0, 0}, {1, 0}}, cvY{{0, 0}, {1, 0}}, cvZ{{0, 0}, {1, 0}};
  KeyframeCurve cvScale{{0, 1}, {1, 1}}, cvVisibility{{0, 1}, {1, 1}};
  engine::Handle<UILuaNode> mLuaListener;
  std::function<void(UICurveScrollBase*)> cbOnStart, cbOnFinish;
  float fVisibleRangeMin = 0, fVisibleRangeMax = 1;
  int nSubPanelCount = 0;
  SmoothValueFloat smPos;
  std::vector<engine::Handle<UICurveScrollSubPanel>> lstPanelCached;
  std::vector<engine::Handle<UICurveScrollSubPanel>> lstOrdered;
  float fOldPos = -999;
  bool bChangedLastFrame = false;

  // Rebuilds the rows through the list and jumps to position 0.
  void Duplicate(int n);
  virtual void ScrollToItem(int nIndex);
  void _SetPos(float pos, bool bImmediate);
  float Pos() const { return smPos.fCur; }
  int ActiveCount() const { return static_cast<int>(lstPanelCached.size()); }
  // Needs 0 <= i < ActiveCount(); null otherwise.
  UICurveScrollSubPanel* GetByIndex(int i) const;

  void OnDragStart() {}
  // Moves the position at once by vDrag.x * 0.0003.
  virtual void OnDraging(engine::Vector2 vDrag);
  void OnDragEnd();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("mList", &UICurveScrollBase::mList)
        .Field("fSpace", &UICurveScrollBase::fSpace)
        .Field("cvX", &UICurveScrollBase::cvX)
        .Field("cvY", &UICurveScrollBase::cvY)
        .Field("cvZ", &UICurveScrollBase::cvZ)
        .Field("cvScale", &UICurveScrollBase::cvScale)
        .Field("cvVisibility", &UICurveScrollBase::cvVisibility)
        .Field("mLuaListener", &UICurveScrollBase::mLuaListener)
        .Field("fVisibleRangeMin", &UICurveScrollBase::fVisibleRangeMin)
        .Field("fVisibleRangeMax", &UICurveScrollBase::fVisibleRangeMax)
        .Field("nSubPanelCount", &UICurveScrollBase::nSubPanelCount);
  }
  static void RegisterFields(engine::ComponentTypeBuilder<UICurveScrollBase>& b) { AddFields(b); }

 protected:
  void Update() override;
  virtual void _UpdateSubPanelPos();
  virtual void _OnMoveStart();
  virtual void _OnMoveFinish();
  virtual int _GetNearestItemByPos(float pos) const;
  // The curve time whose row a drag end snaps into focus.
  virtual float _FocusPos() const { return 0; }
  void _CallListener(const char* member);
};

class UICurveScroll : public UICurveScrollBase {
 public:
  static void RegisterFields(engine::ComponentTypeBuilder<UICurveScroll>& b) { AddFields(b); }

 protected:
  void Awake() override;
};

class UILoopScroll : public UICurveScrollBase {
 public:
  float fStartPos = 0;

  void ScrollToItem(int nIndex) override;
  void OnDraging(engine::Vector2 vDrag) override;
  // The remainder of v in [0, 1), also for negative values.
  static float Wrap01(float v);
  static void RegisterFields(engine::ComponentTypeBuilder<UILoopScroll>& b) {
    AddFields(b);
    b.Field("fStartPos", &UILoopScroll::fStartPos);
  }

 protected:
  void Awake() override;
  void _UpdateSubPanelPos() override;
  void _OnMoveFinish() override;
  int _GetNearestItemByPos(float pos) const override;
  float _FocusPos() const override { return fStartPos; }
};

class UIDragZone : public widgets::Widget, public widgets::MessageReceiver {
 public:
  engine::Vector2 vScale{1, 1};
  engine::Handle<engine::GameObject> goEvent;
  engine::Handle<UILuaNode> nodeEvent;
  std::string sEventStart, sEventDrag, sEventEnd;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIDragZone>& b);

 private:
  void _Raise(const std::string& ev, const widgets::MessageArg& arg);
};
