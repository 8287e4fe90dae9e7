/*
 * Drives bars, fill sprites and counters, some set directly and some run over time by Update.
 * UIExpBar scales from widths measured in Awake, so that has to come before its SetValue.
 * UIExtensionProgressBar first sweeps whole rounds and then steps to its target. UIMixtureControl
 * takes its start and end values from the Set methods, and Play then runs between them. These last
 * two report their progress through Notify.
 */
#include "ui/UIProgressBars.h"

#include <algorithm>
#include <cmath>

#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Message.h"
#include "ui/UILuaNode.h"

namespace {

// Callback, then the by-name message to the widget's own object, then the Lua node.
template <class T>
void Notify(T* self, const std::function<void(T*)>& cb, std::string_view message, UILuaNode* node,
            const std::string& luaName) {
  if (cb) cb(self);
  // Sent whether or not a callback is set. The callback and the message carry the component; the
  // node gets only the event name.
  widgets::SendMessage(self->gameObject(), message, static_cast<engine::Component*>(self));
  if (node && !luaName.empty()) node->OnEvent(luaName);
}

// 2.25 gives 0.25 and a whole number gives 0. Because floor rounds down, -0.25 gives 0.75.
float Fraction(float v) { return v - std::floor(v); }

}  // namespace

void UIRoundSprite::OnFill(widgets::Geometry& g) {
  if (!GetAtlasSprite()) return;
  const engine::Rect r = drawingDimensions(), uv = outerUV();
  const engine::Vector2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f}, h{r.width * 0.5f, r.height * 0.5f};
  const engine::Vector2 u{uv.x + uv.width * 0.5f, uv.y + uv.height * 0.5f}, s{uv.width * 0.5f, uv.height * 0.5f};
  // sin and cos of 30° k for k = 0..11, clockwise from the top.
  const float sn[12] = {0, SIN_A12, COS_A12, 1, COS_A12, SIN_A12, 0, -SIN_A12, -COS_A12, -1, -COS_A12, -SIN_A12};
  const float cs[12] = {1, COS_A12, SIN_A12, 0, -SIN_A12, -COS_A12, -1, -COS_A12, -SIN_A12, 0, SIN_A12, COS_A12};
  // The same sine and cosine scale the position and the UV, so the ellipse inscribed in the
  // sprite's texture area lands on the one inscribed in the widget's rectangle.
  for (int k = 0; k < 12; ++k) {
    arVtxRim[k] = {c.x + h.x * sn[k], c.y + h.y * cs[k]};
    arUVRim[k] = {u.x + s.x * sn[k], u.y + s.y * cs[k]};
  }
  const engine::Color col = drawingColor();
  // Each quad is three successive rim points plus the centre and covers 60 degrees; the last one
  // takes points 10, 11 and 0, where the modulo closes the ring. The three arrays have to grow
  // together, one entry each per vertex.
  for (int q = 0; q < 6; ++q) {
    for (int k : {2 * q, 2 * q + 1, (2 * q + 2) % 12}) {
      g.verts.push_back({arVtxRim[k].x, arVtxRim[k].y, 0});
      g.uvs.push_back(arUVRim[k]);
      g.cols.push_back(col);
    }
    g.verts.push_back({c.x, c.y, 0});
    g.uvs.push_back(u);
    g.cols.push_back(col);
  }
}

void UIRoundProgressBar::Set(float prog) {
  if (widgets::Sprite* p = picProg.Get()) p->SetFillAmount(prog);
  engine::GameObject* tip = trTip.Get();
  if (!tip) return;
  // At either end the tip is hidden unless its flag asks for it; the fill amount has been set by
  // then in any case.
  if ((prog <= 0 && !bShowTipAtZero) || (prog >= 1 && !bShowTipAtOne)) {
    tip->SetActive(false);
    return;
  }
  tip->SetActive(true);
  // The angle runs clockwise from the top: prog 0.25 gives 90 degrees and puts the tip at
  // (fTipOffsetR, 0).
  const float deg = prog * 360, rad = deg * static_cast<float>(M_PI) / 180;
  tip->transform()->SetLocalPosition({fTipOffsetR * std::sin(rad), fTipOffsetR * std::cos(rad), 0});
  tip->transform()->SetEulerAngles({0, 0, deg});
}

void UIRoundProgressBar::RegisterFields(engine::ComponentTypeBuilder<UIRoundProgressBar>& b) {
  b.Field("picProg", &UIRoundProgressBar::picProg)
      .Field("trTip", &UIRoundProgressBar::trTip)
      .Field("fTipOffsetR", &UIRoundProgressBar::fTipOffsetR)
      .Field("bShowTipAtZero", &UIRoundProgressBar::bShowTipAtZero)
      .Field("bShowTipAtOne", &UIRoundProgressBar::bShowTipAtOne);
}

void UIExtensionProgressBar::Update() {
  widgets::ProgressBar* bar = pb.Get();
  if (!bar) return;
  const float dt = engine().time().deltaTime;
  // Rounds come before the approach to fDes, and the return below keeps both from happening in one
  // frame.
  if (nRound >= 1) {
    fInterval += dt;
    while (nRound >= 1 && fInterval >= fMinSpeed) {
      _Sweep(bar);
      fInterval = 0;
      // A positive fMinSpeed allows one sweep step per frame. At 0 the loop condition stays true,
      // so the remaining rounds all run within this frame.
      if (fMinSpeed > 0) break;
    }
    return;
  }
  // The result is a wait in seconds between steps of 0.05, so larger values move the bar more
  // slowly. With dt 0.02 and fRef 2 the wait is 0.04, if the limits allow it. std::clamp requires
  // fMinSpeed not to exceed fMaxSpeed.
  const float step = std::clamp(dt * fRef, fMinSpeed, fMaxSpeed);
  fInterval += dt;
  if (fInterval < step) return;
  const float v = bar->value();
  // A step may pass the target and is pulled back at the next one: with fDes 0.52, a rising bar
  // goes from 0.5 to 0.55 and then to 0.52.
  if (bIncrement ? v >= fDes : v <= fDes) {
    bar->SetValue(fDes);  // fInterval kept: holds the bar on fDes every frame from now on
    return;
  }
  bar->SetValue(bIncrement ? v + 0.05f : v - 0.05f);
  fInterval = 0;
}

void UIExtensionProgressBar::_Sweep(widgets::ProgressBar* bar) {
  // The bar stops at its full or empty end for one step before it wraps, and only the wrap counts
  // as a round. Rising from 0.95, the first call shows 1; the second shows 0, lowers nRound and
  // notifies.
  const float v = bar->value();
  if (bIncrement) {
    if (v <= 0.9f) return bar->SetValue(v + 0.1f);
    if (v < 1) return bar->SetValue(1);
    bar->SetValue(0);
  } else {
    if (v >= 0.1f) return bar->SetValue(v - 0.1f);
    if (v > 0) return bar->SetValue(0);
    bar->SetValue(1);
  }
  // Lowered before the notification, so a listener reads the number of rounds still to come.
  --nRound;
  Notify(this, cbPBEnd, "OnProgressBarEnd", mNodeEvent.Get(), sPBEndEvent);
}

void UIExtensionProgressBar::RegisterFields(engine::ComponentTypeBuilder<UIExtensionProgressBar>& b) {
  b.Field("pb", &UIExtensionProgressBar::pb)
      .Field("mNodeEvent", &UIExtensionProgressBar::mNodeEvent)
      .Field("sPBEndEvent", &UIExtensionProgressBar::sPBEndEvent)
      .Field("bIncrement", &UIExtensionProgressBar::bIncrement)
      .Field("fDes", &UIExtensionProgressBar::fDes)
      .Field("fRef", &UIExtensionProgressBar::fRef)
      .Field("nRound", &UIExtensionProgressBar::nRound)
      .Field("fMinSpeed", &UIExtensionProgressBar::fMinSpeed)
      .Field("fMaxSpeed", &UIExtensionProgressBar::fMaxSpeed);
}

void UIExpBar::Awake() {
  // The full widths have to be read before SetValue first shrinks the sprites, since every later
  // width is a share of them.
  if (widgets::Sprite* p = picBar1.Get()) nBarOriW1 = p->width();
  if (widgets::Sprite* p = picBar2.Get()) nBarOriW2 = p->width();
}

void UIExpBar::SetValue(float v1, float v2) {
  // nearbyint rounds halves to even under the default rounding mode
  if (widgets::Sprite* p = picBar1.Get()) {
    const int w = static_cast<int>(std::nearbyint(std::clamp(v1, 0.0f, 1.0f) * nBarOriW1));
    p->SetWidth(w);
    if (engine::GameObject* tip = trBarTip.Get()) {
      engine::Vector3 pos = tip->transform()->localPosition();
      // A bar at x = -100 with width 50 puts the tip at x = -50, while its y and z are kept. Both
      // positions are local, so this lines up when the tip and the bar share a parent.
      pos.x = p->transform()->localPosition().x + w;
      tip->transform()->SetLocalPosition(pos);
    }
  }
  if (widgets::Sprite* p = picBar2.Get())
    p->SetWidth(static_cast<int>(std::nearbyint(std::clamp(v2, 0.0f, 1.0f) * nBarOriW2)));
}

void UIExpBar::RegisterFields(engine::ComponentTypeBuilder<UIExpBar>& b) {
  b.Field("picBar1", &UIExpBar::picBar1).Field("picBar2", &UIExpBar::picBar2).Field("trBarTip", &UIExpBar::trBarTip);
}

void UIProgressAnimate::Start() {
  // A start of 0 leaves the bar at the value it already has.
  if (widgets::ProgressBar* bar = m_ProgressBar.Get(); bar && m_Start != 0) bar->SetValue(m_Start);
}

void UIProgressAnimate::Update() {
  widgets::ProgressBar* bar = m_ProgressBar.Get();
  if (!bar) return;
  // A start above the end means passing through full once. From 0.8 to 0.3 the bar climbs by 0.07
  // per frame to 1, drops to 0 and clears m_Start; the other branch then climbs to 0.35, the first
  // value not below m_End.
  if (m_Start > m_End) {
    bar->SetValue(bar->value() + 0.07f);
    if (bar->value() >= 1) {
      m_Start = 0;
      bar->SetValue(0);
    }
  } else if (bar->value() < m_End) {
    bar->SetValue(bar->value() + 0.07f);
  }
}

void UIProgressAnimate::RegisterFields(engine::ComponentTypeBuilder<UIProgressAnimate>& b) {
  b.Field("m_ProgressBar", &UIProgressAnimate::m_ProgressBar)
      .Field("m_Start", &UIProgressAnimate::m_Start)
      .Field("m_End", &UIProgressAnimate::m_End);
}

void UIMixtureControl::SetText(std::string sfmt, int nCur, int nRet) {
  sFormat = std::move(sfmt);
  nCurValue = std::max(0, nCur);
  nDes = nRet;
  _ShowNumber(nCurValue);
}

void UIMixtureControl::SetProgressBar(float fCur, float fRet) {
  // SetSprite writes the same two fields, so the later call decides the range for both the bar and
  // the sprite. The whole part counts full turns: 0.5 to 2.5 passes through full twice.
  fCurValue = fCur;
  fDes = fRet;
  if (widgets::ProgressBar* bar = pb.Get()) bar->SetValue(Fraction(fCur));
}

void UIMixtureControl::SetSprite(float fCur, float fRet) {
  fCurValue = fCur;
  fDes = fRet;
  if (widgets::Sprite* p = pic.Get()) p->SetFillAmount(Fraction(fCur));
}

void UIMixtureControl::Play(float fTime) {
  // The run starts from the values last given to the Set methods, not from what is on screen.
  fTotalTime = fTime;
  fInterval = 0;
  nRecRound = 0;
  mPlaying = true;
}

void UIMixtureControl::_ShowFraction(float v) {
  if (widgets::ProgressBar* bar = pb.Get()) bar->SetValue(Fraction(v));
  if (widgets::Sprite* p = pic.Get()) p->SetFillAmount(Fraction(v));
}

void UIMixtureControl::_ShowNumber(int n) {
  if (widgets::Label* l = txt.Get()) l->SetText(TextFormat::FormatData(sFormat, n));
}

void UIMixtureControl::Update() {
  if (!mPlaying) return;
  const float dt = engine().time().deltaTime;
  fAudioInterval += dt;
  // While playing, the sound is started at most once every 0.2 s and not on each frame.
  if (!sAudio.empty() && fAudioInterval >= 0.2f) {
    fAudioInterval = 0;
    if (PubAudioPlayer* ap = PubAudioPlayer::Cur()) ap->PlaySound(sAudio, 1, 1, PubAudioPlayer::ePubAudioType::ui1);
  }
  fInterval += dt;
  // A total time of 0 or less ends here on the first frame, so the division below has a positive
  // divisor.
  if (fInterval >= fTotalTime) {
    // Cleared before the notification, so a listener can call Play for the next run without it
    // being cancelled here.
    mPlaying = false;
    _ShowFraction(fDes);
    _ShowNumber(nDes);
    Notify(this, cbPBEnd, "OnProgressBarEnd", mNodeEvent.Get(), sPBEndEvent);
    return;
  }
  const float f = fInterval / fTotalTime;
  const float v = fCurValue + (fDes - fCurValue) * f;
  const int turn = static_cast<int>(std::floor(v));
  _ShowFraction(v);
  // The cast drops the fraction: halfway from 10 to 21 the label shows 15.
  _ShowNumber(static_cast<int>(nCurValue + (nDes - nCurValue) * f));
  // From 0.5 to 2.5 this reports on reaching 1 and again on reaching 2. A frame that jumps several
  // turns reports once, since only a changed whole part is seen.
  if (turn != 0 && turn != nRecRound)
    Notify(this, cbPBRoundEnd, "OnProgressBarRoundEnd", mNodeEvent.Get(), sPBRoundEndEvent);
  nRecRound = turn;
}

// The start and end values are not bound here; they come from the Set methods.
void UIMixtureControl::RegisterFields(engine::ComponentTypeBuilder<UIMixtureControl>& b) {
  b.Field("pb", &UIMixtureControl::pb)
      .Field("pic", &UIMixtureControl::pic)
      .Field("txt", &UIMixtureControl::txt)
      .Field("mNodeEvent", &UIMixtureControl::mNodeEvent)
      .Field("sPBEndEvent", &UIMixtureControl::sPBEndEvent)
      .Field("sPBRoundEndEvent", &UIMixtureControl::sPBRoundEndEvent)
      .Field("sAudio", &UIMixtureControl::sAudio)
      .Field("sFormat", &UIMixtureControl::sFormat);
}
