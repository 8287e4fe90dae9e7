#pragma once
// The battle HUD's HP panels: the own character's (UISelfPlayerHP, with MP and a speech
// bubble), the enemy the player's side last hit (UITargetPlayerHP, with stacked bars for
// NPCs), and one ally's entry (UIPlayerHP). Bars jump to the HP now; the strip shows what
// was just lost.
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class PlayerMain;
class UIHPDecRectList;
namespace widgets {
class Label;
class Sprite;
class Animator;
}  // namespace widgets

// HP now and its maximum; a maximum of 0 or less counts as an empty bar, never a division.
struct HPFraction {
  static float Of(float cur, float max) { return max > 0 ? cur / max : 0.0f; }
};

class UISelfPlayerHP : public engine::Component {
 public:
  static constexpr float DLG_TIME = 3;
  engine::Handle<PlayerMain> m_Player;
  engine::Handle<widgets::Sprite> m_fsHP;
  engine::Handle<UIHPDecRectList> m_HPDec;
  engine::Handle<widgets::Label> m_txtName;
  engine::Handle<widgets::Sprite> m_picFace;
  engine::Handle<widgets::Label> m_txtHP;
  engine::Handle<widgets::Label> m_txtMP;
  engine::Handle<widgets::Label> m_txtLevel;
  engine::Handle<widgets::Sprite> m_fsMP;
  engine::Handle<widgets::Sprite> m_picMP1;
  engine::Handle<widgets::Sprite> m_picMP2;
  engine::Handle<engine::GameObject> anmDanger;
  engine::Handle<engine::GameObject> goDlg;
  engine::Handle<widgets::Label> txtDlg;
  float m_LastHP = 0;
  float fHPOriWidth = 100;
  float fDlgEllapse = 0;

  void SetPlayer(PlayerMain* pl);
  void ShowDlg(const std::string& txt);
  void Step(float dt);

  static void RegisterFields(engine::ComponentTypeBuilder<UISelfPlayerHP>& b);

 protected:
  void Start() override;
  void Update() override;

 private:
  void _ShowHP(float cur, float prev);
  void _ShowMP(float mp);
};

class UITargetPlayerHP : public engine::Component {
 public:
  engine::Handle<engine::GameObject> plAll;
  engine::Handle<widgets::Sprite> picBarBG;
  engine::Handle<widgets::Sprite> fsHP;
  engine::Handle<widgets::Label> txtHP;
  engine::Handle<UIHPDecRectList> decHP;
  engine::Handle<widgets::Label> txtBarCount;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Sprite> picRoleHead;
  engine::Handle<widgets::Label> txtLevel;
  engine::Handle<widgets::Sprite> picCross;
  float fHPOriWidth = 100;
  std::vector<std::string> m_arSpriteBar = std::vector<std::string>(5);
  bool bShowOnlyBoss = true;
  float mHpPerBar_Multi = 0;
  engine::Handle<PlayerMain> m_Player;
  float m_LastHP = 0;
  engine::Handle<PlayerMain> m_PlayerLastHit;
  float m_PlayerHPBeforeLastHit = 0;
  float m_DeadTime = 0;

  void SetTargetPlayerDamage(PlayerMain* TargetP, float fHPCur, float fHPDec);
  void Step(float dt);
  // Targets the panel took since the HUD came up, for the fight's closing line.
  int nTargetsShown = 0;

  static void RegisterFields(engine::ComponentTypeBuilder<UITargetPlayerHP>& b);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool mReportedSinceFrame = false;
};

class UIPlayerHP : public engine::Component {
 public:
  engine::Handle<widgets::Sprite> m_fsHP;
  engine::Handle<widgets::Sprite> m_fsMP;
  engine::Handle<UIHPDecRectList> m_HPDec;
  engine::Handle<widgets::Label> m_txtName;
  engine::Handle<widgets::Sprite> m_picFace;
  engine::Handle<widgets::Label> m_txtHP;
  engine::Handle<widgets::Label> m_txtMP;
  engine::Handle<widgets::Label> m_txtLevel;
  engine::Handle<engine::GameObject> goSync;
  engine::Handle<engine::GameObject> goDlg;
  engine::Handle<widgets::Label> txtDlg;
  engine::Handle<PlayerMain> mPlayer;
  float fHPOriWidth = 100;

  void ShowPlayer(PlayerMain* pl);
  void ShowDialog(const std::string& msg);
  void HideDialog();

  static void RegisterFields(engine::ComponentTypeBuilder<UIPlayerHP>& b);

 protected:
  void Start() override;
};

// A bar takes a fraction: a filled sprite as its fill amount, any other by its width.
void BattleHUDSetBar(widgets::Sprite* bar, float frac, float fullWidth);
