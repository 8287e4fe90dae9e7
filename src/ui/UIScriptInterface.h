#pragma once
// What Lua reaches of the feedback services (global "ScriptInterface.UIScriptInterface"): the
// form manager and the atlas cache, the Lua objects of form nodes, HUD texts, gained-item
// icons, the wait overlay, the side tip, message boxes and the bounds of a widget tree. Thin
// forwards; static, main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lua/LuaState.h"

class AtlasCache;
class ScriptObject;
class ScriptRun;
class UIForm;
class UIFormManager;

namespace engine {
class Component;
class GameObject;
class Transform;
}
namespace lua {
struct ClassInfo;
}

namespace ScriptInterface {

class UIScriptInterface {
 public:
  // The game system's form manager (none before it is made); the atlas cache.
  static UIFormManager* FormMgr();
  static AtlasCache& GetAtlasCache();
  // The Lua instance table of the Lua form node on the scene object (or on the component's
  // scene object); nil without a node or its object.
  static lua::LuaValue GetScriptClass(engine::GameObject* go);
  // The node's handle on its Lua object, which message boxes answer to; none without a node.
  static std::shared_ptr<ScriptRun> GetScriptObject(engine::Component* c);

  // A HUD notice in pure red; a HUD error message in the configured error colour.
  static void ShowHUDMsgError(const std::string& sMsg);
  static void ShowHUDMsg(const std::string& sMsg);
  // The gained-item icon of one pair on the HUD; the pair is the item area's, so the process
  // wiring assigns the hook.
  static void ShowItemGainIconSingle(int32_t idx, int32_t num) {
    if (fnShowItemGainIconSingle) fnShowItemGainIconSingle(idx, num);
  }
  static inline std::function<void(int32_t, int32_t)> fnShowItemGainIconSingle;
  // The icons of a list of (item index, count) pairs, in list order.
  using GainList = std::vector<std::pair<int32_t, int32_t>>;
  static void ShowItemGainIcon(const GainList& gains) {
    if (fnShowItemGainIcon) fnShowItemGainIcon(gains);
  }
  static inline std::function<void(const GainList&)> fnShowItemGainIcon;
  static void ShowWaitBlock(const std::string& sMsg);
  static void HideWaitBlock();
  static void ShowSideTip(const std::string& sMsg);
  // A queued message box without a result callback.
  static void ShowMessageBoxSimple(const std::string& sTitle, const std::string& sMsg);
  // A queued message box (or the single box shown by plain activation) whose answer calls the
  // member of the Lua object with the message record: its title, txt, data, and result 1 for
  // OK, 2 for cancel. An empty handle is refused (std::invalid_argument: a Lua error).
  static void ShowMessageBox(const std::string& sTitle, const std::string& sMsg, std::shared_ptr<ScriptObject> sobj,
                             const std::string& sFunc, lua::LuaValue data);
  static void ShowMessageBoxSingle(const std::string& sTitle, const std::string& sMsg, std::shared_ptr<ScriptObject> sobj,
                                   const std::string& sFunc, lua::LuaValue data);
  static void SetMessageBoxOPStyle(int nStyle);
  static void SetMessageBoxButton(const std::string& sLeft, const std::string& sRight);
  // (min x, min y, size x, size y) of the widgets under `tr`, in the space of `relativeTo`;
  // all zero when either is absent. Lua gets the four numbers.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
  };
  static Rect GetWidgetExtends(const engine::Transform* tr, const engine::Transform* relativeTo);

  // Templates under a parent or a screen anchor ("Anchor_Center_Up" when modal, else
  // "Anchor_Center"). Failures give none with one error line naming the resource.
  static engine::GameObject* LoadRes(const std::string& sPath, const std::string& sName, engine::Transform* trParent);
  static UIForm* LoadForm(const std::string& sPath, const std::string& sName, bool bModal);
  // LoadForm, then shown through the form manager.
  static UIForm* ShowForm(const std::string& sPath, const std::string& sName, bool bModal);
  // From the bundle file (the resource names it when the bundle name is empty); the object
  // keeps the bundle's name for it.
  static UIForm* LoadFormFromBundle(const std::string& sBundle, const std::string& sRes, bool bModal);
  static engine::GameObject* LoadFromBundle(const std::string& sBundle, const std::string& sRes, engine::Transform* trParent);

  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
