#pragma once
// The attribute half of the role view: one pass over a role (the main role or one built from
// another role's record) filling its ids, battle attributes, play time, shown title, guild,
// flowers, the per-system combat share bars and the lists of combo skills, jewelry, pets and
// artifacts. Keeps no state between refreshes; widgets are held by handle. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Def/Role.pb.h"
#include "item/Item.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class Player;
class SkillItem;

class UIRoleViewAttr : public engine::Component {
 public:
  static constexpr int32_t kCounterTitle = 10000102;
  static constexpr int32_t kCounterFlower = 10000002;
  static constexpr int32_t kConstCombatCoef = 502710;
  static const std::vector<int32_t> arRoleEquipJewelrys;
  static const std::vector<std::string> arJewelryBG;

  engine::Handle<widgets::Label> txtShortID, txtProfession, txtAtt, txtDef, txtHP, txtCriR, txtCriV, txtMiss,
      txtPenetrate, txtDamAddr, txtDamResist, txtCombat, fightVal, txtTotalTime, flowerNum, groupName;
  engine::Handle<widgets::Button> btnFlower, btnTitle;
  engine::Handle<engine::GameObject> plNoTitle;
  engine::Handle<widgets::Sprite> titleIcon;
  engine::Handle<widgets::Sprite> skillExp, jewelryExp, petExp, artifactExp, strengthExp, gemExp, weaponExp,
      dungeonExp, rideExp;
  engine::Handle<widgets::Label> skilText, jewelryText, petText, artifactText, strengthText, gemText, weaponText,
      dungeonText, rideText;
  engine::Handle<UIList> skillList1, skillList2, uilstJerryList, petList, atifactList;
  engine::Handle<UIGrid> skillGrid1, skillGrid2, grJerryGrid, petGrid, atifactGrid;
  engine::Handle<widgets::ScrollView> svJew;

  // Does nothing without a role.
  void Refresh(Player* pl);

  // "HH:MM:SS" of seconds played, hours uncapped.
  static std::string FormatTotalTime(int32_t totaltime);
  // The skill system's full combat value at a level from entry 20's combat; 0 when the
  // coefficient is not positive (it is a divisor) or the value is out of range.
  static int32_t SkillFullCombat(int32_t lvl, int32_t combat20, int32_t coef);
  // Fill of a share bar: current over full, 0 unless both are at least 1.
  static float ShareFill(int32_t cur, int32_t full);
  // The pets shown for a role, highest idx first.
  static std::vector<ItemPtr> PetsOf(Player* pl, bool isMe);

  static void RegisterFields(engine::ComponentTypeBuilder<UIRoleViewAttr>& b);

  // Reaching the skill buttons and the guild above this area; assigned by the process wiring.
  // Hides a skill cell's button, then shows the skill on it when there is one.
  static inline std::function<void(UIListItem* cell, const std::shared_ptr<SkillItem>& sk)> fnShowSkillCell;
  // The main role's current guild name; none without a current guild.
  static inline std::function<std::optional<std::string>()> fnCurGuildName;

 private:
  // The title area; false when the worn title names an idx without a row (the rest of the
  // refresh still runs: the guild, flowers and bars belong to this role, not the last one).
  void _ShowTitle(Player* pl);
  void _ShowSkills(Player* pl, bool isMe, UIList* list, UIGrid* grid, int32_t field0);
  void _ShowJewelry(Player* pl);
  void _ShowPets(Player* pl, bool isMe);
  void _ShowArtifacts(Player* pl);
};
