#include "item/ItemLuaBinding.h"

#include <string>

#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaClass.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"

ItemPtr ItemLuaBinding::ItemOf(const lua::LuaValue& v) {
  const lua::ObjectRef* o = v.AsObject();
  Item* it = v.ToObject<Item>();
  if (!o || !it || !o->keep) return nullptr;
  return ItemPtr(o->keep, it);
}

namespace {

using B = UIItemButton;

template <class W>
auto Widget(engine::Handle<W> B::*h) {
  return [h](B& b) { return (b.*h).Get(); };
}

void DescribeCell() {
  lua::Class<B>("UIItemButton")
      .Base<engine::Component>()
      .ReadOnly("mItem", [](B& b) { return b.mItem; })
      .Property("goEvent", [](B& b) { return b.goEvent.Get(); }, [](B& b, engine::GameObject* go) { b.goEvent = go; })
      .Property("nodeEvent", [](B& b) { return b.nodeEvent.Get(); }, [](B& b, UILuaNode* n) { b.nodeEvent = n; })
      .Property("sEvent", &B::sEvent)
      .Property("sPressEvent", &B::sPressEvent)
      .Property("sNullItemEvent", &B::sNullItemEvent)
      .Property("sTxtFormat", &B::sTxtFormat)
      .Property("sTxtFormat2", &B::sTxtFormat2)
      .Property("bPressed", &B::bPressed)
      .Property("curType", &B::curType)
      .Property("bDontAutoSetTextColor", &B::bDontAutoSetTextColor)
      .Property("mShowNumMode", &B::mShowNumMode)
      .ReadOnly("nOriStarW", [](B& b) { return b.nOriStarW; })
      .Property("autoView", &B::autoView)
      .ReadOnly("picIcon", Widget(&B::picIcon))
      .ReadOnly("txtNameNum", Widget(&B::txtNameNum))
      .ReadOnly("txtNameNum2", Widget(&B::txtNameNum2))
      .ReadOnly("picStar", Widget(&B::picStar))
      .ReadOnly("picNotif", Widget(&B::picNotif))
      .ReadOnly("picFrame", Widget(&B::picFrame))
      .ReadOnly("txtLv", Widget(&B::txtLv))
      .ReadOnly("txtExp", Widget(&B::txtExp))
      .ReadOnly("txtUseLv", Widget(&B::txtUseLv))
      .ReadOnly("txtRank", Widget(&B::txtRank))
      .ReadOnly("picEquipped", Widget(&B::picEquipped))
      .ReadOnly("effEquipped", [](B& b) { return b.effEquipped.Get(); })
      .ReadOnly("uiGrail", [](B& b) { return b.uiGrail.Get(); })
      .Method("ShowNullItem", [](B& b) { b.ShowNullItem(); })
      .Method("ShowItemContent", [](B& b, lua::LuaValue it) { b.ShowItemContent(ItemLuaBinding::ItemOf(it)); })
      .Method("OnClick", [](B& b) { b.OnClick(); })
      .Method("OnPress", &B::OnPress)
      .Method("ShowContent", [](B& b, std::string info) { b.ShowContent(info); })
      .Method("ShowAsEquipped", &B::ShowAsEquipped)
      .Method("ShowEffEquipped", &B::ShowEffEquipped)
      .Method("_ShowStar", &B::_ShowStar)
      .Method("_ShowEquipStar", &B::_ShowEquipStar);
  lua::Class<UIPackageItemButton>("UIPackageItemButton")
      .Base<B>()
      .ReadOnly("picRecomm", [](UIPackageItemButton& b) { return b.picRecomm.Get(); });
  lua::Class<UIRewardItemButton>("UIRewardItemButton")
      .Base<B>()
      .ReadOnly("goFirstPass", [](UIRewardItemButton& b) { return b.goFirstPass.Get(); })
      .ReadOnly("picGot", [](UIRewardItemButton& b) { return b.picGot.Get(); })
      .Method("ShowItem", [](UIRewardItemButton& b, lua::LuaValue it, bool first, bool got) {
        b.ShowItem(ItemLuaBinding::ItemOf(it), first, got);
      });
  lua::Class<UIToggleItemButton>("UIToggleItemButton")
      .Base<B>()
      .ReadOnly("bToggle", [](UIToggleItemButton& b) { return b.bToggle; })
      .Property("bToggleByClick", &UIToggleItemButton::bToggleByClick)
      .ReadOnly("goToggle", [](UIToggleItemButton& b) { return b.goToggle.Get(); })
      .ReadOnly("btnTwin", [](UIToggleItemButton& b) { return b.btnTwin.Get(); })
      .Method("SetToggle", &UIToggleItemButton::SetToggle);
}

}  // namespace

void ItemLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  UILuaBinding::DescribeClasses();  // components, widgets and Lua nodes come first
  lua::Class<Item>("Item")
      .ReadOnly("id", [](Item& it) { return it.src.id(); })
      .ReadOnly("idx", [](Item& it) { return it.src.idx(); })
      .ReadOnly("lvl", [](Item& it) { return it.src.lvl(); })
      .ReadOnly("stack", [](Item& it) { return it.src.stack(); });
  DescribeCell();
}
