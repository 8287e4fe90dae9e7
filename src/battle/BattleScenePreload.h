#pragma once
// Names every resource a fight is likely to need into the loading screen's preload lists
// (LoadLevel_PreloadResource): the main role's model and its skills' effects, sounds and
// projectiles; the scene NPCs' models, animations, effects, sounds, projectiles, death
// effects and battle dialogues; hit-property effects and hit sounds. Loads nothing itself;
// missing rows are skipped and names from data that could leave the resource folders are
// dropped (logged). Static operations; main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/RoleNPC.pb.h"
#include "item/SkillItem.h"

class BattleScene;
class Player;
struct ShootConf;

class BattleScenePreload {
 public:
  using NPCRow = Config::RoleNPC::Item;

  static void HandelBattleScenePreload(BattleScene* scene);
  static void HandelMainRolePreload(Player* pl, const std::string& sModelName);
  static void HandelSkillPreload(Player* pl, const SkillItem* skit);
  static void HandelNPCPreload(const NPCRow& row);
  static void HandelShootPreload(const ShootConf& conf);
  static void HandelGameScenePreloadByIdx(int32_t sceneIdx);
  static void HandleNPCModelPreload(const NPCRow& row);

  // The scene preload of a fight in the scene `sceneIdx` with that main role (none: no
  // main role); what HandelBattleScenePreload runs for its scene.
  static void _PreloadForScene(int32_t sceneIdx, Player* mainRole);
  // The first NPC role row of that idx, or none.
  static const NPCRow* _FindNPCRow(int32_t idx);

  // The loading screen's lists (kept above this layer); a list left null is not filled.
  struct PreloadLists {
    std::vector<std::string>* lstEffect = nullptr;
    std::vector<std::string>* lstHeroRole = nullptr;
    std::vector<std::string>* lstNPCRole = nullptr;
    std::vector<int32_t>* lstNPCAnm = nullptr;
    std::vector<int32_t>* lstAnmCurve = nullptr;
    std::vector<std::string>* lstAudio = nullptr;
    std::function<bool(int32_t)> AddDialog;
  };
  // Assigned by the process wiring; unassigned: nothing is listed.
  static inline std::function<PreloadLists()> fnPreloadLists;
  // Seams of later steps: loads the death- and birth-effect configurations; the battle
  // dialogue ids of an NPC role; the effect files of an NPC role's death effect.
  static inline std::function<void()> fnTouchEffectConfs;
  static inline std::function<std::vector<int32_t>(int32_t nRoleIdx)> fnNPCBattleDialogs;
  static inline std::function<std::vector<std::string>(int32_t nRoleIdx)> fnDieEffectFiles;
};
