#pragma once
// The client's progress widgets over the toolkit's bar, sprites and labels: a 12-sided disc
// sprite, a round bar with a rim marker, a bar that runs full sweeps before settling, a
// two-part width bar, a per-frame filler and a timed bar/sprite/number animation that
// reports each full turn. End and turn notices go, in order, to the compiled callback, to
// the by-name message on the widget's own object, then to the Lua node. Missing parts are
// skipped. Owned by their object; main thread.
#include <array>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"

class UILuaNode;

// Draws its sprite as an ellipse of six quads over the widget's rectangle.
class UIRoundSprite : public widgets::Sprite {
 public:
  static constexpr float SIN_A12 = 0.5000001f;
  static constexpr float COS_A12 = 0.8660253f;
  std::array<engine::Vector2, 12> arVtxRim{};
  std::array<engine::Vector2, 12> arUVRim{};

  static void RegisterFields(engine::ComponentTypeBuilder<UIRoundSprite>& b) { Sprite::AddFields(b); }

 protected:
  void OnFill(widgets::Geometry& g) override;
};

class UIRoundProgressBar : public engine::Component {
 public:
  engine::Handle<widgets::Sprite> picProg;
  engine::Handle<engine::GameObject> trTip;  // the marker's object; its transform moves
  float fTipOffsetR = 0;
  bool bShowTipAtZero = false;
  bool bShowTipAtOne = false;

  void Set(float prog);
  static void RegisterFields(engine::ComponentTypeBuilder<UIRoundProgressBar>& b);
};

class UIExtensionProgressBar : public engine::Component {
 public:
  engine::Handle<widgets::ProgressBar> pb;
  std::function<void(UIExtensionProgressBar*)> cbPBEnd;
  engine::Handle<UILuaNode> mNodeEvent;
  std::string sPBEndEvent;
  bool bIncrement = true;
  float fDes = 1;
  float fRef = 1;
  int nRound = 0;
  float fMinSpeed = 0.05f;
  float fMaxSpeed = 1;
  float fInterval = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<UIExtensionProgressBar>& b);

 protected:
  void Update() override;

 private:
  void _Sweep(widgets::ProgressBar* bar);
};

class UIExpBar : public engine::Component {
 public:
  engine::Handle<widgets::Sprite> picBar1;
  engine::Handle<widgets::Sprite> picBar2;
  engine::Handle<engine::GameObject> trBarTip;
  int nBarOriW1 = 0;
  int nBarOriW2 = 0;

  void SetValue(float v1, float v2);
  static void RegisterFields(engine::ComponentTypeBuilder<UIExpBar>& b);

 protected:
  void Awake() override;
};

class UIProgressAnimate : public engine::Component {
 public:
  engine::Handle<widgets::ProgressBar> m_ProgressBar;
  float m_Start = 0;
  float m_End = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<UIProgressAnimate>& b);

 protected:
  void Start() override;
  void Update() override;
};

class UIMixtureControl : public engine::Component {
 public:
  engine::Handle<widgets::ProgressBar> pb;
  engine::Handle<widgets::Sprite> pic;
  engine::Handle<widgets::Label> txt;
  std::function<void(UIMixtureControl*)> cbPBEnd;
  std::function<void(UIMixtureControl*)> cbPBRoundEnd;
  engine::Handle<UILuaNode> mNodeEvent;
  std::string sPBEndEvent;
  std::string sPBRoundEndEvent;
  std::string sAudio;
  std::string sFormat = "{0}";
  float fCurValue = 0;
  float fDes = 0;
  int nCurValue = 0;
  int nDes = 0;
  float fTotalTime = 0;
  float fInterval = 0;
  float fAudioInterval = 0;
  int nRecRound = 0;

  void SetText(std::string sfmt, int nCur, int nRet);
  void SetProgressBar(float fCur, float fRet);
  void SetSprite(float fCur, float fRet);
  void Play(float fTime);
  static void RegisterFields(engine::ComponentTypeBuilder<UIMixtureControl>& b);

 protected:
  void Update() override;

 private:
  void _ShowFraction(float v);
  void _ShowNumber(int n);
  bool mPlaying = false;
};
