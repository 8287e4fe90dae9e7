#pragma once
// What the skill pops and panels share: the calls into the skill button and the skill slot of
// the skill list and chain editor, which those views hold by their objects (the hooks are set
// where those classes live; unset, the buttons show nothing and a slot keeps no skill of its
// own), and the small helpers of their texts. Main thread only.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

class SkillItem;
class Item;
class MainRole;
class ItemSlotPositionProvider;
namespace engine {
class GameObject;
}

struct SkillBtnSeam {
  using SkillPtr = std::shared_ptr<SkillItem>;
  // UISkillBtn.ShowSkill / ShowNullSkill, its name and level labels, its star positions.
  static inline std::function<void(engine::GameObject*, const SkillPtr&)> fnShowSkill;
  static inline std::function<void(engine::GameObject*, std::string_view)> fnSetName;
  static inline std::function<void(engine::GameObject*, std::string_view)> fnSetLv;
  static inline std::function<engine::Vector3(engine::GameObject*, int32_t)> fnStarGPos;
  // The list cell's skill, its chain mark and its selection.
  static inline std::function<SkillPtr(engine::GameObject*)> fnCellSkill;
  static inline std::function<void(engine::GameObject*, int32_t)> fnShowEquipStatus;
  static inline std::function<void(engine::GameObject*, bool)> fnSetSelected;
  // UISkillSlot: show, put in (fly-in), take out (fly-back), its position provider.
  static inline std::function<void(engine::GameObject*, const SkillPtr&)> fnSlotShow;
  static inline std::function<void(engine::GameObject*, const SkillPtr&)> fnSlotInsert;
  static inline std::function<void(engine::GameObject*)> fnSlotRemove;
  static inline std::function<void(engine::GameObject*, ItemSlotPositionProvider*)> fnSlotSetProvider;

  static void ShowSkill(engine::GameObject* btn, const SkillPtr& sk) {
    if (btn && fnShowSkill) fnShowSkill(btn, sk);
  }
  static void SetName(engine::GameObject* btn, std::string_view s) {
    if (btn && fnSetName) fnSetName(btn, s);
  }
  static void SetLv(engine::GameObject* btn, std::string_view s) {
    if (btn && fnSetLv) fnSetLv(btn, s);
  }
};

namespace skillview {
// round(v x 100) to the nearest integer, halves to even, as "{0}%"; a table's NaN reads 0 and
// a value past the range its end.
inline std::string Percent(float v) {
  return std::to_string(engine::Mathf::ToInt64Saturated(std::nearbyint(static_cast<double>(v) * 100.0))) + "%";
}
// The main role's level, 0 without one.
int32_t RoleLevel();
// The bag's count of an item index, 0 without a bag.
int32_t BagCount(int32_t idx);
// A display skill of (idx, count, level, star), none when the index is no skill.
std::shared_ptr<SkillItem> TempSkill(int32_t idx, int32_t count, int32_t lvl, int32_t star);
// Sends one item request ("Msg.OperItems.Req") through the current link.
void SendSkillOper(int64_t id, int32_t oper, int32_t num, int32_t times);
// Plays a form sound on the second UI source when the audio player exists.
void PlayUISound(std::string_view name);
}  // namespace skillview
