#pragma once
// A pet kind's configuration as read from the "PetAct" text: how it follows its owner and,
// per state, the frame-timed projectiles, effects, sounds, owner unit states and camera
// shakes it plays. Plain values; a pet keeps its record (shared) across a reload.
#include <memory>
#include <string>
#include <vector>

#include "actor/attachments/PetAnmConf.h"
#include "core/BattleAudioConf.h"
#include "platform/engine/Math.h"
#include "scene/BattleCameraShakeConfig.h"

// Distances in world units, speeds in units per second.
struct PetTrackConf {
  float beginfollowdist = 0;
  float followdist = 0;
  float speedmax = 0;
  float accelerate = 0;
  float brakedist = 0;
  float blinkdist = 9999;
  bool stickground = false;
};

// Directions and offsets name the forward component z and the depth component x.
struct PetShootConf {
  float frame = 0;
  int shoot = 0;
  engine::Vector3 vOffset;
  engine::Vector3 vDir;
};

struct PetEffectConf {
  float frame = 0;
  std::string eff;
  std::string sBindBone;
};

struct PetAudioConf {
  float frame = 0;
  BattleAudioConf conf;
};

// nIndex picks an entry of the pet skill's act unit-state list.
struct PetSkillUstate {
  float frame = 0;
  int nIndex = 0;
};

struct PetCamShake {
  float frame = 0;
  BattleCameraShakeConfig conf;
};

// idx 100 stands, 110 follows, 120 poses; any other id is a skill action.
struct PetStateConf {
  int idx = 0;
  float frame = 0;  // length in act frames (50 a second)
  bool stickground = false;
  PetAnmConf anm;
  std::vector<PetShootConf> lstShoot;
  std::vector<PetEffectConf> lstEff;
  std::vector<PetAudioConf> lstAudio;
  std::vector<PetSkillUstate> lstSkUstate;
  std::vector<PetCamShake> lstCamShake;
};

struct PetConf {
  int id = 0;  // the pet item's index
  std::shared_ptr<const PetTrackConf> track;  // null without "Track"
  std::vector<PetStateConf> lstStateConf;     // document order
};
