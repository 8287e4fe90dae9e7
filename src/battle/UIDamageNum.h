#pragma once
// Floating battle numbers: the root picks one of six displays per hit kind; each display
// keeps a fixed pool of number objects made before its first frame, and each number follows
// a scene point projected under the UI camera while its curves move, grow and fade it.
#include <list>
#include <string>
#include <vector>

#include "actor/PlayerHitResult.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class UINumberTexture;
namespace widgets {
class Atlas;
class Camera;
class Sprite;
}  // namespace widgets

// A stand-alone number of one sprite per digit (sprites "0" to "9" of its atlas), redrawn on
// the frame after its value or alignment changes; a negative value is not drawn.
class GUINumber : public engine::Component {
 public:
  enum class Alignment : int { left = 0, right = 1, center = 2 };
  int m_value = 0;
  Alignment m_alignMode = Alignment::left;
  engine::Handle<widgets::Atlas> m_atlas;
  float m_fIntervalAdjust = 1;
  int m_depthSectionCount = 20;

  bool Validate() const { return m_value >= 0; }
  void PreCreatePic(int numpics);
  void Align(Alignment alignment);
  void SetOrder(int depth) { m_depth = depth * m_depthSectionCount; }
  void _SetOrder(int iDepth);
  void SetColor(engine::Color color);
  // The redraw, when the value or the alignment changed (the engine calls it each frame).
  void Redraw();
  const std::vector<engine::Handle<widgets::Sprite>>& Sprites() const { return m_sprites; }

  static void RegisterFields(engine::ComponentTypeBuilder<GUINumber>& b);

 protected:
  void Start() override;
  void Update() override { Redraw(); }

 private:
  widgets::Sprite* _Place(size_t i);
  int m_iLastValue = -1;
  Alignment m_lastAlignment = Alignment::left;
  std::vector<engine::Handle<widgets::Sprite>> m_sprites;
  int m_depth = 0;
};

class BattleNumDisplay;

class GUINumberSpringEffector : public engine::Component {
 public:
  class EffectDoneListener {
   public:
    virtual ~EffectDoneListener() = default;
    virtual void onEffectDone(GUINumberSpringEffector* effector) = 0;
  };

  engine::Handle<UINumberTexture> m_num;
  engine::Handle<widgets::Sprite> m_picBG;
  engine::Vector3 m_numberWorldPos;
  float m_globalNumberSizeAdjust = 1;
  engine::Handle<BattleNumDisplay> m_DisplayConf;
  float m_eclipseTime = 0;
  float m_fLifeTime = 1;
  int m_iDirection = 1;
  engine::Vector3 m_spawnOffset;
  EffectDoneListener* m_listener = nullptr;  // the owning display, which outlives its pool
  engine::Vector3 vNumOriPos, vBGPicOriPos;

  void DoInit(EffectDoneListener* listener, engine::Vector3 numberWorldSpawnOffset, engine::Vector2 vRamdonSpawnRange,
              int iDirection);
  // One frame of the number's life (the engine calls it through Update).
  void Step(float dt);

  static void RegisterFields(engine::ComponentTypeBuilder<GUINumberSpringEffector>& b);

 protected:
  void Awake() override;
  void Update() override;
};

class BattleNumDisplay : public engine::Component, public GUINumberSpringEffector::EffectDoneListener {
 public:
  float m_SpringNumberSize = 1;
  engine::Vector2 m_SpringNumberWorldSpawnOffset{0, 0};
  engine::Vector2 m_SpringRamdonSpawnRange{0.2f, 0.2f};
  engine::AnimationCurve m_springEffectorOffsetX{0, 0, 3, 40};
  engine::AnimationCurve m_springEffectorOffsetY{0, 0, 3, 40};
  engine::AnimationCurve m_springEffectorScale{0, 0, 0.25f, 1};
  engine::AnimationCurve m_springEffectorBright{0, 0, 1, 0};
  engine::AnimationCurve m_springEffectorAlpha{1, 1, 3, 0};
  engine::Color m_BaseColor{1, 1, 1, 1};
  engine::Handle<engine::GameObject> m_resNumber;
  int m_nMaxCount = 15;
  engine::Handle<engine::GameObject> m_NumberRoot;
  std::list<engine::Handle<GUINumberSpringEffector>> m_lstSpringNumbers;
  std::list<engine::Handle<GUINumberSpringEffector>> m_lstRecycled;

  float m_fDuration() const { return mDuration; }
  widgets::Camera* m_UICamera() const;
  void AddGUINumberSpring(float fDam, engine::Vector3 vPos, int iDirection);
  void onEffectDone(GUINumberSpringEffector* effector) override;
  // Makes the pool now when the first frame has not yet (a number wanted at once).
  void EnsurePool();

  static void RegisterFields(engine::ComponentTypeBuilder<BattleNumDisplay>& b);

 protected:
  void Awake() override;
  void Start() override { EnsurePool(); }

 private:
  bool mPoolMade = false;
  float mDuration = 0;
  engine::Handle<widgets::Camera> mUICamera;
};

class UIDamageNumRoot : public engine::Component {
 public:
  engine::Handle<BattleNumDisplay> DamageNumDisplay_NormalHit;
  engine::Handle<BattleNumDisplay> DamageNumDisplay_Critical;
  engine::Handle<BattleNumDisplay> DamageNumDisplay_Penetrate;
  engine::Handle<BattleNumDisplay> DamageNumDisplay_Self;
  engine::Handle<BattleNumDisplay> DamageNumDisplay_Spec;
  engine::Handle<BattleNumDisplay> DamageNumDisplay_Heal;

  // The display a resolved hit goes to and its drift direction (null: not shown).
  BattleNumDisplay* ChooseDisplay(const PlayerHitResult& HitResult, int eFace, bool bIsSelf, int& iDirection) const;
  void GUIShowDamageNum(const PlayerHitResult& HitResult, int eFace, bool bIsSelf);
  void GUIShowDamageNumSimple(float fDam, engine::Vector3 pos, int eFace, bool bIsAlly);
  void GUIShowHeal(float fHeal, engine::Vector3 pos);

  // Numbers started per kind since the HUD came up, for the fight's closing line.
  int nShown[6] = {0, 0, 0, 0, 0, 0};

  static void RegisterFields(engine::ComponentTypeBuilder<UIDamageNumRoot>& b);

 private:
  void _Show(BattleNumDisplay* d, int kind, float v, engine::Vector3 pos, int dir);
};

// Where a scene point lands under a UI camera: through the main scene camera into viewport
// coordinates, then out of the UI camera's orthographic view.
engine::Vector3 BattleHUDProjectToUI(engine::Vector3 world, const widgets::Camera* ui);
// Reads a curve written as [[time, value, inTangent, outTangent], ...] (tangents optional).
engine::AnimationCurve BattleHUDCurveFromJson(const nlohmann::json& j);
