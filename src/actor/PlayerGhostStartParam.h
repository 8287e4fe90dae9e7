#pragma once
// The parameters of one after-image of a character, as an act's Ghost element writes them;
// played by the character's after-image manager. A plain value.
#include <string>

#include "platform/engine/Math.h"

struct PlayerGhostStartParam {
  static constexpr int S_ALPHA_COLOR = 0;
  static constexpr int S_ALPHA_COLOR_TEX = 1;
  static constexpr int HP_NONE = 0;
  static constexpr int HP_BODY = 1;
  static constexpr int HP_WEAPON = 2;

  int eStyle = S_ALPHA_COLOR;
  int eHide = HP_NONE;
  engine::Color cStart{1, 1, 1, 1};
  engine::Color cEnd{1, 1, 1, 0};
  float fLifeTime = 0.3f;
  float fScaleStart = 1;
  float fScaleEnd = 1;
  std::string sAnm;
  float fAnmFrame = 0;
  engine::Vector3 vOffset;
  bool bFollowMove = false;
};
