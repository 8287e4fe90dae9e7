#pragma once
// The notice layer's single entry point: floating notice and error texts, the centred
// message line and the mini-info popups of the HUD's Lua node. The HUD object
// ("Prefab/GUI/UIHudMsg", named "UIHudMsg") is created on first use under the scene
// object "Anchor_Center_Up" and lives with its scene; without that anchor a request does
// nothing and reports nothing. Process-wide single instance; main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/lua/LuaState.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
struct ItemIdxNumPair;  // the item area's gain pair, only passed through here

class HUDInfo : public Singleton<HUDInfo> {
 public:
  // A message for the centred line.
  struct InfoMsg {
    explicit InfoMsg(std::string msg) : sMsg(std::move(msg)) {}
    InfoMsg(std::string msg, engine::Color cl) : sMsg(std::move(msg)), color(cl) {}
    std::string sMsg;
    engine::Color color{1, 1, 1, 1};
  };

  // In the error colour of the client settings.
  static void ShowErrorMsg(std::string_view sMsg);
  static void ShowErrorMsg(std::string_view sMsg, engine::Color cl);
  // Queued on the floating notice texts of the instance's HUD object; dropped when there is
  // none.
  static void ShowNotifyMsg(std::string_view msg, engine::Color color);
  void ShowGainMsg(std::string_view msg, engine::Color color) { ShowNotifyMsg(msg, color); }
  // The world position is ignored.
  void ShowGainMsg(std::string_view msg, engine::Color color, engine::Vector3 /*vPos*/) { ShowNotifyMsg(msg, color); }
  void ShowMsg(const InfoMsg& msg);
  void HideUIMiniItem();
  // The item as a Lua object (Item lives above this area); nothing for a nil value.
  void ShowUIMiniItem(const lua::LuaValue& itm, engine::Transform* trInvoker);
  void ShowUIMiniNPC(int idx, int lvl, engine::Transform* trInvoker);
  void HideUIMiniNPC();
  // The lobby view calls it when it starts, so the HUD exists before any notice.
  void EnterLobby() { _MakeSureUIExist(); }

  bool bShowGainMsg() const { return mShowGainMsg; }
  void SetShowGainMsg(bool b) { mShowGainMsg = b; }
  // Told by the HUD components when the HUD object goes.
  void OnUIDestroy() { goUIInfo.Reset(); }

  engine::Handle<engine::GameObject> goUIInfo;

  // The gained-item icons: ensures the HUD object, then hands the list to fnShowGainList, which
  // the wiring assigns (the icon row is an item widget and skips fights).
  void ShowItemGainIcon(const std::vector<ItemIdxNumPair>& list);
  static inline std::function<void(engine::GameObject* goHud, const std::vector<ItemIdxNumPair>& list)>
      fnShowGainList;
  // A rise of the main role's combat power shows on the HUD object's counter; the HUD object
  // is not made for it.
  void OnAttrChanged(int32_t nOldCombat, int32_t nCombat);
  // Registers the layer with the role's notifiers, which live above this layer (fnOnUIRefresh,
  // assigned by the wiring; those lists ignore a duplicate).
  void OnUIRefresh();
  static inline std::function<void()> fnOnUIRefresh;

 private:
  void _MakeSureUIExist();
  void _CallMiniInfo(std::string_view member, const lua::LuaValues& args);
  bool mShowGainMsg = false;
};
