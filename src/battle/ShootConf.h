#pragma once
// The projectile catalogue: every projectile kind of the text "ShootConf" as read-only
// records (states with motion, flying effect, attack boxes, hit lag, action clusters, time
// and hit triggers, force fields), served by id. ShootConfMgr parses the text on first use;
// a reload replaces the records in place while flying projectiles keep theirs (shared
// ownership). A missing text keeps what was there; an XML syntax error shows language text
// 118 and leaves the catalogue empty; malformed numbers read 0. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "actor/tables/ForceFieldConf.h"
#include "actor/act/PlayerActConf.h"
#include "actor/PlayerDef.h"
#include "core/BattleAudioConf.h"
#include "core/Spline.h"
#include "platform/engine/Math.h"

struct ShootMotionConf {
  virtual ~ShootMotionConf() = default;
  bool bTurnToMoveDir = false, bKeepHeight = false, bInBounds = false;
  // Reads the three common flags; subclasses read their own attributes after them.
  virtual void ParseXml(pugi::xml_node el);
};

struct ShootMotionConf_Curve : ShootMotionConf {
  std::vector<SplineKeyPoint> arPosTime;  // x, y, z position, w frame
  void ParseXml(pugi::xml_node el) override;
};

struct ShootMotionConf_Track : ShootMotionConf {
  float fFrame = 0;
  float fInitSpeed = 1, fAccelerate = 0, fFinalSpeed = 0;
  engine::Vector3 vTrackOffset;
  std::string sTrackTarget;
  bool bTrackOnce = false;
  bool bMomentum = false;
  void ParseXml(pugi::xml_node el) override;
};

struct ShootMotionConf_TrackCurve : ShootMotionConf {
  bool bFixedTime = false;
  float fFixedFrame = 0;
  float fSpeed = 0;
  engine::Vector3 vTrackOffset;
  std::string sTrackTarget;
  bool bTrackOnce = false;
  std::vector<SplineKeyPoint> arPosTime;  // w normalised time 0..1
  void ParseXml(pugi::xml_node el) override;
};

struct ShootMotionConf_GenCurve : ShootMotionConf {
  float fFrame = 0;
  std::string sFunc;
  void ParseXml(pugi::xml_node el) override;
};

struct ShootHitLagConf {
  float fDuration = 0;  // seconds
  float fTimeScale = 0;
  bool bTargetEnable = false;
};

struct ShootAttackBoxConf {
  enum class eDirType { start_face = 0, speed = 1, speed_face = 2, expand = 3 };
  // One process-wide counter: ids stay unique across kinds and reloads.
  static inline int s_nUniqueIDGen = 1;
  ShootAttackBoxConf() : nUniqueID(s_nUniqueIDGen++) {}

  eDirType eDir = eDirType::speed_face;
  float fStartFrame = 0, fEndFrame = 0;
  PlayerDef::eTargFilter mTargType = PlayerDef::eTargFilter::enemy;
  int nUniqueID;
  AttackBoxConf m_Box;
};

struct ShootActionConf {
  std::string sType;
  int nID = 0;
  std::string sContent;
};
struct ShootEffConf {
  std::string sFile;
};
struct ShootCreateShoot {
  int nID = 0;
  engine::Vector3 vOffset;
  engine::Vector3 vLookAt;
};
struct ShootSelectTarget {
  PlayerDef::eTargetSort eSort = PlayerDef::eTargetSort::eNearest;
  float fRadius = 0;
};
struct ShootCallScript {
  std::string func;
};

struct ShootActionClust {
  std::vector<ShootActionConf> arAction;
  std::vector<ShootEffConf> arEffConf;
  std::vector<BattleAudioConf> arAudio;
  std::vector<ShootCreateShoot> arCreateShoot;
  std::unique_ptr<ShootSelectTarget> SelTarg;  // none without a SelectTarget element
  std::vector<ShootCallScript> arCallScript;
  std::vector<PlayerActBlurConf> aBlur;
};

struct ShootTimeTriggerActionConf {
  float frame = 0;
  ShootActionClust ActionClust;
};
struct ShootHitTriggerActionConf {
  int nCount = 0;
  ShootActionClust ActionClust;
};
struct ShootForceFieldConf {
  float frame = 0;
  std::shared_ptr<ForceFieldConf> ffconf;
  // "frame", then the force-field description of the same element.
  void ParseXml(pugi::xml_node el);
};

struct ShootStateConf {
  int id = 0;
  std::string sEff;
  float fCollideRadius = 0.25f;
  std::unique_ptr<ShootMotionConf> motion;
  ShootHitLagConf hitlag;
  std::vector<ShootAttackBoxConf> arAttBox;
  std::unique_ptr<ShootActionClust> Action_HitWall, Action_HitGround, Action_TimeEnd, Action_MotionFail;
  std::vector<ShootTimeTriggerActionConf> arTimeTrigger;
  std::vector<ShootHitTriggerActionConf> arHitTrigger;
  std::vector<ShootForceFieldConf> arForceField;
};

struct ShootConf {
  int id = 0;
  std::vector<ShootStateConf> arShootState;  // the first is the start state
};

class ShootConfMgr {
 public:
  // Made and loaded on first use.
  static ShootConfMgr& Instance();
  // Fetches "ShootConf" through ConfigMgr and parses it when it exists.
  void Reload();
  // Clears the catalogue and parses text into it.
  void _InitData(std::string_view text);
  // None for an id the catalogue lacks.
  std::shared_ptr<const ShootConf> GetPro(int id) const;

  std::map<int, std::shared_ptr<const ShootConf>> mapConf;

 private:
  ShootConfMgr();
  static std::shared_ptr<ShootConf> _ParseShoot(pugi::xml_node el);
  static void _ParseShootState(pugi::xml_node el, ShootStateConf& st);
  static void _ParseAttackBox(pugi::xml_node el, ShootAttackBoxConf& box);
  static std::unique_ptr<ShootActionClust> _ParseActionCluster(pugi::xml_node el);
};
