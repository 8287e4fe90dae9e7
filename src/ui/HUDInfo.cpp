// The notice layer: HUDInfo and the text components of the HUD object.
#include <algorithm>

#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptObject.h"
#include "ui/HUDInfo.h"
#include "ui/UIBEGain.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFormRes.h"
#include "ui/UIHUDMsg.h"
#include "ui/UIHUDNotifyText.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"

// ---- HUDInfo -----------------------------------------------------------------

void HUDInfo::_MakeSureUIExist() {
  // The handle reads empty after OnUIDestroy or once the object is gone, so the next request
  // builds the HUD object again.
  if (goUIInfo) return;
  engine::Engine* e = engine::Engine::Current();
  engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
  if (!anchor) return;
  goUIInfo = UIFormRes::LoadUIObject("UIHudMsg", "Prefab/GUI/UIHudMsg", anchor->transform());
  // Set along with each load, so making a new HUD object overrides an earlier
  // SetShowGainMsg(false).
  mShowGainMsg = true;
}

void HUDInfo::ShowErrorMsg(std::string_view sMsg) { Instance().ShowNotifyMsg(sMsg, ClientSettings::clErrorMsg); }

void HUDInfo::ShowErrorMsg(std::string_view sMsg, engine::Color cl) { Instance().ShowNotifyMsg(sMsg, cl); }

void HUDInfo::ShowNotifyMsg(std::string_view msg, engine::Color color) {
  HUDInfo& hud = Instance();
  hud._MakeSureUIExist();
  if (engine::GameObject* go = hud.goUIInfo.Get())
    if (auto* txt = go->GetComponent<UIHUDNotifyText>()) {
      // Headless, the log is the screen.
      LogMgr::Log(LogMgr::LOG_UI, "notice: " + std::string(msg));
      txt->ShowMsg(msg, color);
    }
}

void HUDInfo::ShowMsg(const InfoMsg& msg) {
  _MakeSureUIExist();
  if (engine::GameObject* go = goUIInfo.Get())
    if (auto* line = go->GetComponent<UIHUDMsg>()) {
      // Logged under the same condition that UIHUDMsg::ShowMsg needs to start its coroutine, so
      // the log holds no line that was refused as inactive.
      if (line->isActiveAndEnabled()) LogMgr::Log(LogMgr::LOG_UI, "hud: " + msg.sMsg);
      line->ShowMsg(msg);
    }
}

// Calls a member of the Lua object on the HUD's node, and does nothing while there is no HUD
// object, node or script object. It ensures the HUD object first, so even a hide request may
// create it.
void HUDInfo::_CallMiniInfo(std::string_view member, const lua::LuaValues& args) {
  _MakeSureUIExist();
  engine::GameObject* go = goUIInfo.Get();
  UILuaNode* node = go ? go->GetComponent<UILuaNode>() : nullptr;
  if (!node || !node->mScrObj) return;
  // This copy shares ownership, so the object outlives the call even if the Lua member makes the
  // node drop it.
  std::shared_ptr<ScriptRun> run = node->mScrObj;
  run->CallMember(member, args);
}

void HUDInfo::ShowItemGainIcon(const std::vector<ItemIdxNumPair>& list) {
  _MakeSureUIExist();
  if (engine::GameObject* go = goUIInfo.Get(); go && fnShowGainList) fnShowGainList(go, list);
}

void HUDInfo::OnAttrChanged(int32_t nOldCombat, int32_t nCombat) {
  // Widened before subtracting, because the difference of two 32-bit values may not fit:
  // 2000000000 - (-2000000000) is 4000000000. An equal or lower value shows nothing.
  if (static_cast<int64_t>(nCombat) - nOldCombat <= 0) return;
  if (engine::GameObject* go = goUIInfo.Get())
    if (auto* gain = go->GetComponent<UIBEGain>()) gain->ShowGain(nOldCombat, nCombat);
}

void HUDInfo::OnUIRefresh() {
  if (fnOnUIRefresh) fnOnUIRefresh();
}

void HUDInfo::ShowUIMiniItem(const lua::LuaValue& itm, engine::Transform* trInvoker) {
  if (itm.IsNil()) return;
  UILuaBinding::DescribeClasses();
  _CallMiniInfo("ShowItemMiniInfo", {itm, lua::LuaValue::Object(trInvoker)});
}

void HUDInfo::HideUIMiniItem() { _CallMiniInfo("HideMiniInfo", {}); }

void HUDInfo::ShowUIMiniNPC(int idx, int lvl, engine::Transform* trInvoker) {
  UILuaBinding::DescribeClasses();
  _CallMiniInfo("ShowNPCMiniInfo", {lua::LuaValue(idx), lua::LuaValue(lvl), lua::LuaValue::Object(trInvoker)});
}

void HUDInfo::HideUIMiniNPC() { _CallMiniInfo("HideMiniInfo", {}); }

// ---- UIHUDMsg ----------------------------------------------------------------

void UIHUDMsg::ShowMsg(const HUDInfo::InfoMsg& msg) {
  // The previous run has to stop first, or its pending hide would cut the new message short: with
  // messages at 0 s and 2 s, the old run would hide the panel at 3 s instead of 5 s.
  mShowing.Stop();
  if (isActiveAndEnabled()) mShowing = StartCoroutine(crShowMsg(msg));
}

// The message is taken by value so that the coroutine's frame owns its text, whatever becomes of
// the caller's object.
engine::Routine UIHUDMsg::crShowMsg(HUDInfo::InfoMsg msg) {
  widgets::Label* txt = txtMsg.Get();
  widgets::Sprite* bg = picMsgBG.Get();
  if (!txt || !bg) co_return;
  if (engine::GameObject* pl = goPl.Get()) pl->SetActive(true);
  txt->SetText(msg.sMsg);
  txt->SetColor(msg.color);
  // The background's local scale serves as its size: the label's size times its own scale, plus 20
  // across and 40 down. A label of 200 by 30 at scale 1 gives 220 by 70.
  engine::Vector3 s = txt->transform()->localScale();
  bg->transform()->SetLocalScale({static_cast<float>(txt->width()) * s.x + 20,
                                  static_cast<float>(txt->height()) * s.y + 40, 1});
  co_await engine::WaitForSeconds(3);
  // Looked up again through the handle, since the panel may have been destroyed during the wait.
  if (engine::GameObject* pl = goPl.Get()) pl->SetActive(false);
}

// ---- UIHUDNotifyText ---------------------------------------------------------

void UIHUDNotifyText::RegisterFields(engine::ComponentTypeBuilder<UIHUDNotifyText>& b) {
  b.Field("goPrefab", &UIHUDNotifyText::goPrefab)
      .Field("trListParent", &UIHUDNotifyText::trListParent)
      .Field("fMsgDuration", &UIHUDNotifyText::fMsgDuration)
      .Field("fMsgInterval", &UIHUDNotifyText::fMsgInterval)
      .Field("cvScale", &UIHUDNotifyText::cvScale)
      .Field("cvAlpha", &UIHUDNotifyText::cvAlpha)
      .Field("fSpaceY", &UIHUDNotifyText::fSpaceY)
      .Field("fBGAlpha", &UIHUDNotifyText::fBGAlpha)
      .Field("fLastSpawnEllaps", &UIHUDNotifyText::fLastSpawnEllaps);
}

void UIHUDNotifyText::Start() {
  // The prefab only serves as the source for clones, so it stays hidden; _Spawn activates each
  // clone itself.
  if (engine::GameObject* p = goPrefab.Get()) p->SetActive(false);
}

void UIHUDNotifyText::OnDestroy() { HUDInfo::Instance().OnUIDestroy(); }

void UIHUDNotifyText::Update() {
  float dt = engine().time().deltaTime;
  fLastSpawnEllaps += dt;
  // Spawning comes before animating, so a new row gets its position, scale and alpha in the frame
  // it appears.
  _Spawn();
  _Animate(dt);
  // As the gain text: idle until the next message once the spawn clock stops mattering.
  if (lstMsg.empty() && lstMsgObj.empty() && fLastSpawnEllaps > fMsgInterval) SleepUpdate();
}

void UIHUDNotifyText::_Spawn() {
  // At most one message leaves the queue per frame, and only when more than fMsgInterval has
  // passed since the last. With an interval of 0.5, three messages queued together after a pause
  // appear at once, then after just over 0.5 s and 1 s.
  if (lstMsg.empty() || fLastSpawnEllaps <= fMsgInterval) return;
  MsgSrc src = std::move(lstMsg.front());
  // The message is consumed from here on: if the prefab, the parent or the clone is missing, it is
  // dropped and the interval still starts over.
  lstMsg.pop_front();
  fLastSpawnEllaps = 0;
  engine::GameObject* prefab = goPrefab.Get();
  if (!prefab || !trListParent) return;
  engine::GameObject* go = UICloneUtils::Clone(prefab, trListParent);
  if (!go) return;
  go->transform()->SetLocalPosition({});
  go->transform()->SetLocalRotation(engine::Quaternion());
  go->transform()->SetLocalScale(prefab->transform()->localScale());
  go->SetActive(true);
  MsgObj obj;
  obj.goContainer = go;
  obj.txtMsg = go->GetComponentInChildren<widgets::Label>(true);
  obj.picBG = go->GetComponentInChildren<widgets::Sprite>(true);
  // Kept because _Animate rebuilds the label's colour every frame from this one and the alpha
  // curve.
  obj.cl = src.cl;
  if (widgets::Label* l = obj.txtMsg.Get()) {
    l->SetText(src.msg);
    l->SetColor(src.cl);
  }
  lstMsgObj.push_back(std::move(obj));
}

void UIHUDNotifyText::_Animate(float dt) {
  if (lstMsgObj.empty()) return;
  // Testing the front is enough: rows are appended in spawn order and all age by the same dt, so
  // the front is the oldest. At most one row goes per frame.
  if (lstMsgObj.front().time > fMsgDuration) {
    if (engine::GameObject* go = lstMsgObj.front().goContainer.Get()) engine().Destroy(go);
    lstMsgObj.pop_front();
  }
  size_t n = lstMsgObj.size();
  for (size_t i = 0; i < n; ++i) {
    MsgObj& m = lstMsgObj[i];
    m.time += dt;
    // The age as a fraction of the duration drives both curves: 0.5 s of 2 s gives 0.25. A
    // duration of zero or less uses 1, which avoids the division.
    float f = fMsgDuration > 0 ? m.time / fMsgDuration : 1;
    engine::GameObject* go = m.goContainer.Get();
    // A row whose object is gone still ages and holds its slot until it reaches the front and
    // expires.
    if (!go) continue;
    // The newest row sits at 0 and older ones are pushed along by fSpaceY: three rows with a
    // spacing of 30 lie at 60, 30 and 0.
    go->transform()->SetLocalPosition({0, fSpaceY * static_cast<float>(n - i - 1), 0});
    float s = cvScale.Evaluate(f);
    go->transform()->SetLocalScale({s, s, 1});
    float a = cvAlpha.Evaluate(f);
    // The curve's alpha replaces the message colour's own alpha, which has no effect here.
    if (widgets::Label* l = m.txtMsg.Get()) l->SetColor({m.cl.r, m.cl.g, m.cl.b, a});
    // The background fades with the text but is scaled by fBGAlpha: a curve value of 0.5 with 0.8
    // gives 0.4.
    if (widgets::Sprite* bg = m.picBG.Get()) bg->SetColor({1, 1, 1, a * fBGAlpha});
  }
}

// ---- template fields ---------------------------------------------------------

void UIHUDMsg::RegisterFields(engine::ComponentTypeBuilder<UIHUDMsg>& b) {
  b.Field("goPl", &UIHUDMsg::goPl).Field("txtMsg", &UIHUDMsg::txtMsg).Field("picMsgBG", &UIHUDMsg::picMsgBG);
}
