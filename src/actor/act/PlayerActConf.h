#pragma once
// One act of a character (PlayerActConf): its sub-acts on one act-frame axis and its timed
// event lists, with every record they hold. Frames are act frames (50 per second). Filled
// by PlayerActConfMgr's readers and read-only afterwards: consumers keep plain references
// into an act, which the store holds with shared ownership so that they outlive a reload.
// Lists hold their records by value; "or none" fields are optional. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "actor/tables/ForceFieldConf.h"
#include "actor/PlayerGhostStartParam.h"
#include "actor/act/PlayerStateActMotion.h"
#include "core/BattleAudioConf.h"
#include "core/ValueRange.h"
#include "platform/engine/Math.h"
#include "scene/BattleCameraShakeConfig.h"

enum class ePlayerSubActMoveMode { ground = 0, fly = 1, fall = 2, groundtrack = 3 };
enum class ePlayerStateSwitchMoveKeyType { none = 0, any = 1 };
enum class eShootTargetTypeConf { none = 0, target_select = 1, last_hit = 2 };
enum class PlayerActHitLagMode { Both = 1, Target = 2, Attacker = 3 };

struct PlayerActScriptCallConf {
  float frame = 0;
  std::string sFunction;  // called as "Act<group>.<sFunction>" with the character component
  std::string sParam;
};

struct PlayerSubActTrackMove {
  float fTrackSpeed = 0;  // units per second
};

struct PlayerSubActConf {
  int m_nIndex = 0;  // as written; sub-acts are addressed by position
  float fStartFrame = 0, fEndFrame = 0;
  std::string m_sAnmClip;
  float m_fAnmClipStartFrame = 0, m_fAnmClipEndFrame = 99999;
  float m_fAnmClipSpeed = 1;
  bool m_bAnmLoop = false;
  bool m_bIsLieState = false;
  ePlayerSubActMoveMode m_eMoveMode = ePlayerSubActMoveMode::ground;
  engine::Vector3 m_vFallInitSpeed;
  std::shared_ptr<const PlayerStateActMotion> m_Motion;
  std::optional<PlayerSubActTrackMove> m_Track;
  std::optional<PlayerActScriptCallConf> m_ScriptCallStart;
  bool m_bWarningBar = false;
};

struct PlayerStateSwitchConf {
  float fStartFrame = 0, fEndFrame = 0;
  int32_t eSkillInput = 0;  // an ePlayerSkillInput
  int nSkillKeyState = 0;
  ePlayerStateSwitchMoveKeyType eMoveInput = ePlayerStateSwitchMoveKeyType::none;
  int nDestStateParam = 0;
  ValueRange vrHitRange;
  std::optional<PlayerActScriptCallConf> ScriptCall;
  int nGrabPlayerCount = 0;
};

struct PlayerActHitLagConf {
  float fDurationFrame = 0;
  float fTimeScale = 0;
  float fForceToFrame = -1;
  float fForceRevertFrame = 0;
  int nTargetEnable = static_cast<int>(PlayerActHitLagMode::Both);
};

struct PlayerActHitShake {
  float x = 0;
  float y = 0;
  float fDurationFrame = 0;
};

// A box volume in the character's local frame; also used by projectiles.
struct AttackBoxConf {
  int m_nHitProID = 0;
  engine::Vector3 m_v3Inf;
  engine::Vector3 m_v3Sup;
  // "HitPro", "Min", "Max".
  void ParseXml(pugi::xml_node el);
};

struct PlayerActAttackBoxConf {
  // Ids are never reused, also across reloads; a new box tells itself from the open one by it.
  static inline int s_nUniqueIDGen = 1;

  PlayerActAttackBoxConf() : nUniqueID(s_nUniqueIDGen++) {}

  float fStartFrame = 0, fEndFrame = 0;
  int nUniqueID;
  int nCollisionTag = 0;
  std::optional<PlayerActHitLagConf> m_HitLagConf;
  std::optional<PlayerActHitShake> m_HitShakeConf;
  float m_fHitPerFrame = 1000;  // 1 / frames per hit
  int m_nMaxHitLimitTime = 999;
  AttackBoxConf m_Box;
};

struct PlayerActShootConf {
  float frame = 0;
  int nShootID = 0;
  std::string sBindTag;
  std::string sBindBone;
  engine::Vector3 vOffset;
  engine::Vector3 vDir;
  eShootTargetTypeConf eTargetType = eShootTargetTypeConf::none;
  int nTargetSel = 0;
};

struct PlayerActForceFieldConf {
  float frame = 0;
  ForceFieldConf ffconf;
};

struct PlayerActEffectConf {
  float fFrame = 0;
  std::string sEffectPrefab;
  std::string sBindTag;  // empty: "RootEff"
  engine::Vector3 m_vOffset;
  bool m_bHitStop = false;
  int nBindPos = -1;
  int nHideFromOther = 0;
};

struct PlayerActScreenEffectConf {
  float fFrame = 0;
  std::string sEffectPrefab;
  int nHideFromOther = 0;
};

struct PlayerActUIEffectConf {
  float fFrame = 0;
  std::string sEffectPrefab;
  int nHideFromOther = 0;
};

struct PlayerActUstate {
  float fFrame = 0;
  int nID = 0;
  float fDuration = 0;
  float fStrength = 1;
};

struct PlayerActSkillUstate {
  float fFrame = 0;
  int nIndex = 0;
};

struct PlayerActCamShake {
  float fFrame = 0;
  BattleCameraShakeConfig conf;
};

struct PlayerActSlowMotion {
  float fFrame = 0;
  BattleSlowMotionConfig conf;
};

struct PlayerActAudio {
  float fFrame = 0;
  bool bPubChannel = false;
  int nChannel = 0;
  bool bCanInterupt = false;
  bool bLoop = false;
  BattleAudioConf conf;
};

struct PlayerActTargetSelect {
  float frame = 0;
  int nMaxNum = 1;
  engine::Vector2 vRangeCenter;
  engine::Vector2 vRangeExtend;  // half extents
  std::string sOrder;            // "Nearest", "Random", anything else unsorted
};

// Window records: open from fStartFrame to fEndFrame.
struct PlayerActInvincipal {
  float fStartFrame = 0, fEndFrame = 0;
};
struct PlayerActBati {
  float fStartFrame = 0, fEndFrame = 0;
};
struct PlayerActHideBody {
  float fStartFrame = 0, fEndFrame = 0;
};
struct PlayerActChangeShadow {
  float fStartFrame = 0, fEndFrame = 0;
  bool bShow = true;
};
struct PlayerActCheckPlayerCollide {
  float fStartFrame = 0, fEndFrame = 0;
  float fWidth = 0;
  float fMargin = 0;
};
struct PlayerActBehitOverride {
  float fStartFrame = 0, fEndFrame = 0;
  std::string sFunc;  // "Act<group>.<sFunc>" with the hit character and the hit result
};
struct PlayerActHidePart {
  float fStartFrame = 0, fEndFrame = 0;
  std::string sPart;
};
struct PlayerActFreeMove {
  float fStartFrame = 0, fEndFrame = 0;
  float fSpeedMulx = 0, fSpeedMulz = 0;
  bool bAutoTurn = false;
};
struct PlayerActWingConf {
  float fStartFrame = 0, fEndFrame = 0;
  int state = 0;
};
struct PlayerActModelEffectConf {
  std::string sName;
  float fStartFrame = 0, fEndFrame = 0;
  // "name", then "TimeRange" (its first two of two or more items).
  void ParseXml(pugi::xml_node el);
};

// Point records.
struct PlayerActKillSelf {
  float frame = 0;
};
struct PlayerActSetFace {
  float frame = 0;
  int nFaceAbs = 0;  // 1 left, 2 right; below 1 keeps or turns
  bool bNegativeFace = false;
};
struct PlayerActDialog {
  float frame = 0;
  int idx = 0;
};
struct PlayerGhostConf {
  float fFrame = 0;
  PlayerGhostStartParam gsp;
};
struct PlayerActBlurConf {
  enum class eBlurMode { radial_in = 0, radial_out = 1, horizontal = 2, none = 4 };
  eBlurMode eMode = eBlurMode::none;
  float fFrame = 0;
  float fBlurRange = 1;
  float fTimeLengthIn = 0, fTimeLengthOut = 0;
  bool bIsFollow = false;
  std::string sTargetBindPt;
  // "Mode" (any case), "frame" (no minimum), "BlurRange", "TimeIn", "TimeOut", "IsFollow",
  // "TargetBindPt".
  void ParseXml(pugi::xml_node el);
};
struct PlayerBoundsPushConf {
  float fFrame = 0;
  float fPushX = 0, fPushZ = 0;
  int nPushXFaceType = 0;  // 0 both sides, 1 the faced side, 2 the side behind
};

// A rule run when the act's state is left inside its window (both ends included).
struct PlayerActStateExitConf {
  float fStartFrame = 0, fEndFrame = 0;
  std::optional<std::set<int>> mapAllowStateParams;
  std::optional<std::set<int>> mapDisallowStateParams;
  PlayerActEffectConf mEff;  // never filled by the reader
  PlayerActAudio mAudio;     // never filled by the reader
  std::optional<PlayerGhostConf> mGhost;
  std::optional<PlayerActScriptCallConf> mScriptCall;
};

struct PlayerActGrabControlFrameConf {
  float frame = 0;
  int nStateParam = 0;
  int nSubAct = 0;
  float fSubActFrame = 0;   // 0 or less: no jump
  engine::Vector3 vOffset;  // z ahead of the grabber along its facing, y height
  bool bInvertFace = false;
};
struct PlayerActGrabDamageConf {
  float fFrame = 0;
  int nHitPro = 0;
};
struct PlayerActGrabEndConf {
  int nHitPro = 0;
  bool bInvertFace = false;
};

struct PlayerActGrabConf {
  float fStartFrame = 0, fEndFrame = 0;
  std::vector<PlayerActGrabControlFrameConf> arFrame;  // ascending frames expected
  std::vector<PlayerActGrabDamageConf> arDamage;
  std::optional<PlayerActGrabEndConf> mEndConf;
  std::optional<PlayerActGrabEndConf> mInterruptConf;

  // The control sample at act frame `fFrame`: the offset blends linearly toward the next
  // entry; the rest comes from the last entry not after the frame (the first before it).
  // Zero values for an empty list.
  static void GetPosAndStatesByFrame(const std::vector<PlayerActGrabControlFrameConf>& arFrame, float fFrame,
                                     engine::Vector3& vOffset, int& nStateParam, int& nSubAct, float& fSubActFrame,
                                     bool& bInvertFace);
};

struct PlayerActConf {
  int m_nID = 0;
  std::vector<PlayerSubActConf> m_arSubAct;
  std::vector<PlayerActAttackBoxConf> m_arAttackBox;
  std::vector<PlayerStateSwitchConf> m_arPlayerStateSwitch;
  std::vector<PlayerActShootConf> m_arShootConf;
  std::vector<PlayerActForceFieldConf> m_arFFieldConf;
  std::vector<PlayerActEffectConf> m_arEffectConf;
  std::vector<PlayerActScreenEffectConf> m_arScreenEffectConf;
  std::vector<PlayerActUIEffectConf> m_arUIEffectConf;
  std::vector<PlayerActUstate> m_arUstateConf;
  std::vector<PlayerActSkillUstate> m_arSkUstateConf;
  std::vector<PlayerActCamShake> m_arCamShake;
  std::vector<PlayerActSlowMotion> m_arSlowMotion;
  std::vector<PlayerActAudio> m_arAudio;
  std::vector<PlayerActTargetSelect> m_arTargetSel;
  std::vector<PlayerActBehitOverride> m_arBehitOverride;
  std::vector<PlayerActScriptCallConf> m_arScriptCall;
  std::vector<PlayerActInvincipal> m_arInvincipal;
  std::vector<PlayerActBati> m_arBati;
  std::vector<PlayerActHideBody> arHideBody;
  std::vector<PlayerActCheckPlayerCollide> m_arCheckCol;
  std::vector<PlayerActFreeMove> m_arFreeMove;
  std::optional<PlayerActKillSelf> m_KillSelf;
  std::vector<PlayerActHidePart> arHidePart;
  std::vector<PlayerActChangeShadow> arChangeShadow;
  std::vector<PlayerActSetFace> arSetFace;
  std::vector<PlayerActDialog> arDlg;
  std::vector<PlayerGhostConf> arGhostConf;
  std::vector<PlayerActBlurConf> arBlurConf;
  std::vector<PlayerActWingConf> arWingConf;
  std::optional<std::vector<PlayerActModelEffectConf>> arModelEffectConf;  // none without the element
  std::optional<std::vector<PlayerActStateExitConf>> arExitConf;           // none without the element
  std::vector<PlayerBoundsPushConf> arBoundsPush;
  std::optional<PlayerActGrabConf> mGrabConf;
};

using PlayerActConfPtr = std::shared_ptr<const PlayerActConf>;
