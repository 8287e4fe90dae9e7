/*
 * Keeps the client's tunables in a single macro list and expands it wherever code is needed for
 * each field. Here the list becomes the static members with their start values; RestoreDefaults
 * expands it again into assignments, so type, name and default cannot drift apart between the two.
 * LoadConf and LoadConfFromText then overwrite the fields their text covers, and readers see the
 * new values at once. Not every row has an XML attribute: nPveBreakThroughPlayerReborn and
 * nMaxRoles keep their defaults through a load, and the bCheckIgnore switches follow the PowerSave
 * preference.
 */
#pragma once
// Process-wide tunables in static fields with built-in defaults, read over the current
// values from the configuration text "ClientSettings" (XML; each element is found
// anywhere in the document). Every part of the client reads the fields directly.
// Malformed text never stops the load: a bad document or attribute is logged and the
// values it would have set keep their current values. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/FunctionParamSet.h"
#include "core/Singleton.h"
#include "platform/engine/Math.h"

// Field, type and built-in default, in declaration order.
#define CLIENT_SETTINGS_FIELDS(X)                                  \
  X(std::string, sLoginMusic, "")                                  \
  X(float, fLoginMusicVolume, 0)                                   \
  X(float, fLobbyMusicVolume, 0)                                   \
  X(float, fBattleMusicVolume, 0)                                  \
  X(float, fBossMusicVolume, 0)                                    \
  X(float, fWaitBlockDelay, 0)                                     \
  X(engine::Color, clNotifyMsg, ClientSettings::kWhite)            \
  X(engine::Color, clErrorMsg, ClientSettings::kRed)               \
  X(float, fPlayerGroundFallMargin, 0.1f)                          \
  X(float, fPlayerFallAccelerate, 10)                              \
  X(float, fBattleSkillInputKeepDuration, 0.1f)                    \
  X(int32_t, nHitEffectBugdet, 20)                                 \
  X(float, fMoveBoundsMargin, 0.5f)                                \
  X(float, fCamPushSpeed, 5)                                       \
  X(int32_t, nItemDropSplit, 10)                                   \
  X(float, fItemCollectDist, 0.8f)                                 \
  X(float, fItemAutoCollectEllapse, 5)                             \
  X(int32_t, nUstateIcon, 5)                                       \
  X(float, fUstateEffectInterval, 0.5f)                            \
  X(float, fUstateAuroraInterval, 0.5f)                            \
  X(int32_t, nNewbieSceneIdx, 100100)                              \
  X(int32_t, nCrusadeCount, 10)                                    \
  X(float, fBatiSlipRatio, 0.5f)                                   \
  X(float, fBatiShootSlip, 0.15f)                                  \
  X(int32_t, nWorldBossOtherPlayerReborn, 10)                      \
  X(int32_t, nWorldBossPlayerReborn, 8)                            \
  X(int32_t, nPveBreakThroughPlayerReborn, 15)                     \
  X(float, fLobbyMainRoleSyncPosTime, 1.5f)                        \
  X(float, fActCollideWidth, 0.8f)                                 \
  X(float, fActCollideMargin, 0.5f)                                \
  X(float, fMPIncRBeHit, 200)                                      \
  X(float, fMPIncBeHitMin, 0)                                      \
  X(float, fMPIncBeHitMax, 100)                                    \
  X(float, fMPIncRHit, 120)                                        \
  X(float, fMPIncHitMin, 0)                                        \
  X(float, fMPIncHitMax, 10)                                       \
  X(float, fMPIncR100, 1.0f)                                       \
  X(float, fMPIncR200, 0.8f)                                       \
  X(float, fMPIncR300, 0.6f)                                       \
  X(float, fMPIncRBeHitPVE, 200)                                   \
  X(float, fMPIncBeHitMinPVE, 0)                                   \
  X(float, fMPIncBeHitMaxPVE, 100)                                 \
  X(float, fMPIncRHitPVE, 120)                                     \
  X(float, fMPIncHitMinPVE, 0)                                     \
  X(float, fMPIncHitMaxPVE, 10)                                    \
  X(float, fMPIncR100PVE, 1.0f)                                    \
  X(float, fMPIncR200PVE, 0.8f)                                    \
  X(float, fMPIncR300PVE, 0.6f)                                    \
  X(float, fPVPCanQuitTime, 10)                                    \
  X(int64_t, lBotID, 100000000000000000)                           \
  X(int32_t, nBotClassCount, 2)                                    \
  X(int32_t, nTimeZone, 8)                                         \
  X(std::string, csdkChargeUrl, "")                                \
  X(int32_t, nJoyStickSegments, 8)                                 \
  X(int32_t, nLoginFrameRate, 40)                                  \
  X(int32_t, nLobbyFrameRate, 40)                                  \
  X(int32_t, nBattleFrameRate, 40)                                 \
  X(int32_t, nBattlePVPFrameRate, 80)                              \
  X(int32_t, nUIFrameRate, 40)                                     \
  X(int32_t, nEnablePlayerGhost, 1)                                \
  X(int32_t, nWeaponExpensiveStrLvlStart, 7)                       \
  X(int32_t, nTransportLevelStep, 20)                              \
  X(float, fAutoLevelTimeout, 5)                                   \
  X(int32_t, nMaxEquipItemStar, 10)                                \
  X(int32_t, nMaxVIP, 15)                                          \
  X(int32_t, nMaxRoles, 4)                                         \
  X(float, fNetworkTipBusy, 5)                                     \
  X(float, fNetworkTipBlock, 10)                                   \
  X(float, fNetworkReconnect, 15)                                  \
  X(float, fConnectTimeout, 5)                                     \
  X(int32_t, nGeniusNumber, 0x2F6B1C3D)                            \
  X(int32_t, nMaxPackLen, 16 << 20)                                \
  X(int32_t, nFrameSyncServerPort, 12012)                          \
  X(float, fFrameSyncLagSecM1, -0.05f)                             \
  X(float, fFrameSyncLagTRateM1, 0)                                \
  X(float, fFrameSyncLagSec1, 0.1f)                                \
  X(float, fFrameSyncLagTRate1, 3)                                 \
  X(float, fFrameSyncLagSec2, 0.3f)                                \
  X(float, fFrameSyncSecPerFSPack, 0.02f)                          \
  X(int32_t, nFrameSyncLogicFramePerFSPack, 10)                    \
  X(float, fEventSyncMoveSendInterval, 0.1f)                       \
  X(FunctionParamSet, mFlags, FunctionParamSet())                  \
  X(int32_t, nTenRaidsVIP, 1)                                      \
  X(int32_t, nAtlasVIP, 5)                                         \
  X(int32_t, nMaxLevel, 100)                                       \
  X(bool, bCheckIgnoreSceneEffect, false)                          \
  X(bool, bCheckIgnoreOtherEffect, false)                          \
  X(bool, bCheckIgnoreSubNodeEffect, false)

// The members declared here are all static, so using them takes no instance. The fields are public
// and writable, and no change is announced: code that copied a value keeps the old one after a
// load. A value assigned from elsewhere also acts as the fallback of the next load, and for most
// fields it lasts until a text carries the matching attribute or RestoreDefaults runs.
class ClientSettings : public Singleton<ClientSettings> {
 public:
  // Both colours have to stand above the field list: the initialiser of a static member sees only
  // what the class has declared so far, and clNotifyMsg and clErrorMsg start from them. Naming
  // them also keeps bare commas out of the rows, since braces do not stop the preprocessor from
  // splitting {1, 1, 1, 1} into four arguments.
  static constexpr engine::Color kWhite{1, 1, 1, 1};
  // Opaque, like each colour ReadColor produces.
  static constexpr engine::Color kRed{1, 0, 0, 1};

// Turns a row into a member definition: X(int32_t, nMaxVIP, 15) becomes "static inline int32_t
// nMaxVIP = 15;". With inline, the header can hold the definition while all source files share one
// object.
#define CLIENT_SETTINGS_DECLARE(T, name, def) static inline T name = def;
  // A new row creates the field and its reset, but no way to configure it; that takes a line in
  // the matching section reader of ClientSettings.cpp as well. CLIENT_SETTINGS_FIELDS itself has
  // to stay defined after this point, because RestoreDefaults expands it in the source file.
  CLIENT_SETTINGS_FIELDS(CLIENT_SETTINGS_DECLARE)
#undef CLIENT_SETTINGS_DECLARE

  static int32_t MaxVIP() { return nMaxVIP; }
  // Reads the field on each call, so the result follows later loads. A missing TenRaidsVIP leaves
  // the default of 1, whereas malformed text makes this 0.
  static int32_t TenRaidsVIP() { return nTenRaidsVIP; }
  // Starts at 5 and is loaded independently of nMaxVIP; neither value limits the other.
  static int32_t AtlasVIP() { return nAtlasVIP; }
  // Starts at 100. Callers have to expect 0 as well, which is what malformed text in the Config
  // section yields.
  static int32_t MaxLevel() { return nMaxLevel; }

  // Reads the configuration text "ClientSettings" (the caller looks it up) over the current
  // values; without the text nothing changes.
  static void LoadConf(std::optional<std::string_view> text);
  // The same from a given text (what LoadConf does once it has the text).
  static void LoadConfFromText(std::string_view text);
  // Back to the built-in defaults (tools and tests; the game never resets).
  static void RestoreDefaults();
};
