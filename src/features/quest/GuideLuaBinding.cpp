/*
 * Describes four guide classes to Lua and publishes them, with the guide script interface, into
 * the script state. DescribeClasses fills the process-wide descriptions once, and Publish hands
 * them to whichever state is current. Scripts work on the live native objects: the two singletons
 * are reached through a static Instance, and widget fields are read and written through their
 * handles.
 */
#include "features/quest/GuideLuaBinding.h"

#include <string>

#include "features/quest/FunctionGuideStatus.h"
#include "features/quest/GuideActionMgr.h"
#include "features/quest/GuideScriptInterface.h"
#include "features/quest/UIGuideCtrls.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptMgr.h"

namespace {
// A template field held by handle, read and written from Lua as the object itself.
template <class C, class H>
void HandleProp(lua::Class<C>& c, const std::string& name, engine::Handle<H> C::*f) {
  // The member pointer is captured by value, so the accessors stay valid after this call returns.
  // Reading yields the object or null, and writing points the handle at the given object.
  c.Property(name, [f](C& s) { return (s.*f).Get(); }, [f](C& s, H* v) { s.*f = v; });
}
}  // namespace

void GuideLuaBinding::DescribeClasses() {
  // The descriptions outlive any script state, so a second Publish must not add the same members
  // to them again.
  static bool done = false;
  if (done) return;
  done = true;
  using engine::Transform;
  auto mask = lua::Class<UIGuideMask>("UIGuideMask");
  // Component is named as the base so that its members can be used on a mask too. SetToWidget goes
  // through a lambda that fixes its script signature to a single Transform.
  mask.Base<engine::Component>()
      .Property("sEventFunc", &UIGuideMask::sEventFunc)
      .Property("bClicked", &UIGuideMask::bClicked)
      .ReadOnly("IsPressing", [](UIGuideMask& m) { return m.IsPressing(); })
      .Method("SetToWidget", [](UIGuideMask& m, Transform* tr) { return m.SetToWidget(tr); })
      .Method("SetRect", &UIGuideMask::SetRect)
      .Method("SetAlpha", &UIGuideMask::SetAlpha)
      .Method("OnClickCenter", &UIGuideMask::OnClickCenter)
      .Method("OnClickSides", &UIGuideMask::OnClickSides);
  // These fields are handles, which plain Property bindings would expose as such; HandleProp gives
  // scripts the widget itself.
  HandleProp(mask, "antTip", &UIGuideMask::antTip);
  HandleProp(mask, "trPics", &UIGuideMask::trPics);
  HandleProp(mask, "trBtns", &UIGuideMask::trBtns);
  HandleProp(mask, "btnCenter", &UIGuideMask::btnCenter);
  HandleProp(mask, "goEvent", &UIGuideMask::goEvent);

  auto ctrls = lua::Class<UIGuideCtrls>("UIGuideCtrls");
  // MaskClicked is bound to a getter and a setter, so a script's assignment runs SetMaskClicked
  // instead of writing a field. The lambdas below take their strings by value, so the text lives
  // for the whole call.
  ctrls.Base<engine::Component>()
      .Property("MaskClicked", [](UIGuideCtrls& c) { return c.MaskClicked(); },
                [](UIGuideCtrls& c, bool on) { c.SetMaskClicked(on); })
      .ReadOnly("MaskPressing", [](UIGuideCtrls& c) { return c.MaskPressing(); })
      .Method("HideAll", &UIGuideCtrls::HideAll)
      .Method("ShowMask", [](UIGuideCtrls& c, Transform* tr) { c.ShowMask(tr); })
      .Method("HideMask", &UIGuideCtrls::HideMask)
      .Method("SetMaskAlpha", &UIGuideCtrls::SetMaskAlpha)
      .Method("SetMaskClickSize", &UIGuideCtrls::SetMaskClickSize)
      .Method("ResetMaskClickSize", &UIGuideCtrls::ResetMaskClickSize)
      .Method("ShowTipClick", [](UIGuideCtrls& c, Transform* tr) { c.ShowTipClick(tr); })
      .Method("HideTipClick", &UIGuideCtrls::HideTipClick)
      .Method("ShowTipText", [](UIGuideCtrls& c, std::string s) { c.ShowTipText(s); })
      .Method("ShowBubbleL", [](UIGuideCtrls& c, Transform* tr, std::string s) { c.ShowBubbleL(tr, s); })
      .Method("ShowBubbleR", [](UIGuideCtrls& c, Transform* tr, std::string s) { c.ShowBubbleR(tr, s); })
      .Method("ShowBubbleU", [](UIGuideCtrls& c, Transform* tr, std::string s) { c.ShowBubbleU(tr, s); })
      .Method("ShowBubbleD", [](UIGuideCtrls& c, Transform* tr, std::string s) { c.ShowBubbleD(tr, s); })
      .Method("HideBubble", &UIGuideCtrls::HideBubble);
  // Each field needs its own line, since the member pointer carries the field's type. The four
  // bubble directions repeat the same trio of object, text and picture, so a change to one usually
  // concerns all four.
  HandleProp(ctrls, "mMask", &UIGuideCtrls::mMask);
  HandleProp(ctrls, "goTipClick", &UIGuideCtrls::goTipClick);
  HandleProp(ctrls, "goTipTxt", &UIGuideCtrls::goTipTxt);
  HandleProp(ctrls, "txtTip", &UIGuideCtrls::txtTip);
  HandleProp(ctrls, "trBubble", &UIGuideCtrls::trBubble);
  HandleProp(ctrls, "goBubbleL", &UIGuideCtrls::goBubbleL);
  HandleProp(ctrls, "txtBubbleL", &UIGuideCtrls::txtBubbleL);
  HandleProp(ctrls, "picBubbleL", &UIGuideCtrls::picBubbleL);
  HandleProp(ctrls, "goBubbleR", &UIGuideCtrls::goBubbleR);
  HandleProp(ctrls, "txtBubbleR", &UIGuideCtrls::txtBubbleR);
  HandleProp(ctrls, "picBubbleR", &UIGuideCtrls::picBubbleR);
  HandleProp(ctrls, "goBubbleU", &UIGuideCtrls::goBubbleU);
  HandleProp(ctrls, "txtBubbleU", &UIGuideCtrls::txtBubbleU);
  HandleProp(ctrls, "picBubbleU", &UIGuideCtrls::picBubbleU);
  HandleProp(ctrls, "goBubbleD", &UIGuideCtrls::goBubbleD);
  HandleProp(ctrls, "txtBubbleD", &UIGuideCtrls::txtBubbleD);
  HandleProp(ctrls, "picBubbleD", &UIGuideCtrls::picBubbleD);

  // Instance returns the singleton's address, so a form stored by a script is the one native code
  // tests. IsBlockingInput is computed on each read and turns false when the form is inactive,
  // destroyed or null.
  lua::Class<FunctionGuideStatus>("FunctionGuideStatus")
      .StaticReadOnly("Instance", [] { return &FunctionGuideStatus::Instance(); })
      .Property("goGuideForm", [](FunctionGuideStatus& s) { return s.goGuideForm(); },
                [](FunctionGuideStatus& s, engine::GameObject* go) { s.SetGoGuideForm(go); })
      .ReadOnly("IsBlockingInput", [](FunctionGuideStatus& s) { return s.IsBlockingInput(); });

  // Writing mFavorSceneIdx as a property changes the number alone, while the SetFavorSceneIdx
  // method also forgets the remembered quest. The change flag is readable here but set through its
  // method, and mCurQuest reads as an empty Lua value when no quest is remembered.
  lua::Class<GuideActionMgr>("GuideActionMgr")
      .StaticReadOnly("Instance", [] { return &GuideActionMgr::Instance(); })
      .ReadOnly("IsGuiding", [](GuideActionMgr& m) { return m.IsGuiding(); })
      .ReadOnly("bChangeSceneFlag", [](GuideActionMgr& m) { return m.bChangeSceneFlag; })
      .Property("mFavorSceneIdx", &GuideActionMgr::mFavorSceneIdx)
      .ReadOnly("mCurQuest", [](GuideActionMgr& m) { return m.mCurQuest ? m.mCurQuest->ToLua() : lua::LuaValue(); })
      .Method("IsEmpty", [](GuideActionMgr& m) { return m.IsEmpty(); })
      .Method("Clear", [](GuideActionMgr& m) { m.Clear(); })
      .Method("SetChangeSceneFlag", [](GuideActionMgr& m, bool on) { m.SetChangeSceneFlag(on); })
      .Method("SetFavorSceneIdx", [](GuideActionMgr& m, int32_t idx) { m.SetFavorSceneIdx(idx); });
}

void GuideLuaBinding::Publish() {
  // Comes first, because the class infos published below must already hold their members. It also
  // runs when there is no script state, so the descriptions are ready for a later call.
  DescribeClasses();
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return;
  // A class described above reaches scripts only when it is listed here as well.
  for (const lua::ClassInfo* c : {&lua::ClassInfoOf<UIGuideCtrls>(), &lua::ClassInfoOf<UIGuideMask>(),
                                  &lua::ClassInfoOf<FunctionGuideStatus>(), &lua::ClassInfoOf<GuideActionMgr>()})
    ls->PublishClass(*c);
  // The script interface builds its own description, so its members are not listed in
  // DescribeClasses.
  ls->PublishClass(ScriptInterface::GuideScriptInterface::Describe());
}
