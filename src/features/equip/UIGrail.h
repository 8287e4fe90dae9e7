#pragma once
// The grail widget: the hp, attack and defence percentages of a player's worn grail (field 90),
// each sprite and label tinted by the value's tier; it refreshes after every successful grail
// feeding while it is enabled. Refers to the player by id. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "item/Item.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"

class Player;

class UIGrail : public engine::Component, public ItemOPNotifier::Listener {
 public:
  static constexpr int32_t kFieldGrail = 90;
  static constexpr int32_t kEventGrailUpgrade = 200240;
  // Values are hundredths of a percent.
  static constexpr int32_t nTen = 100;

  engine::Handle<widgets::Sprite> picHp, picAttack, picDefense;
  engine::Handle<widgets::Label> txtHp, txtAttack, txtDefense;
  engine::Color cWhite{0.8862745f, 0.8264463f, 0.99607843f, 1};
  engine::Color cGreen{42 / 255.0f, 224 / 255.0f, 55 / 255.0f, 1};
  engine::Color cBlue{0, 110 / 255.0f, 233 / 255.0f, 1};
  engine::Color cPurple{1, 0, 1, 1};
  engine::Color cOrange{1, 185 / 255.0f, 4 / 255.0f, 1};

  // The player shown; none when none was or it is gone.
  Player* mPlayer() const;

  // None shows the main role.
  void ShowGrail(Player* role);
  void _SetGrailColor();
  static int32_t _GetAttrByAttrType(const Item* grail, int32_t type, int32_t lvl);
  engine::Color _ValueToColor(int32_t value) const;
  // The tier of a value: 0 white (below 600) to 4 orange (2400 and above).
  static int Tier(int32_t value);
  // A value as the percent it stands for, in the shortest general form ("12.5", "6").
  static std::string Percent(double value);

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIGrail>& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int64_t nPlayerId = 0;
  FormKit::ShownSubscriptions mWhileEnabled;
};
