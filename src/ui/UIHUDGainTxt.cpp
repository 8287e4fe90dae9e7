/*
 * Turns queued gain messages into animated label clones. ShowMsg only queues and wakes the update;
 * Update moves at most one message from lstMsg into a clone tracked in lstMsgObj, retires the
 * oldest line once it has expired, then animates the rest by age. With both queues empty and the
 * spawn clock run out, it puts itself to sleep.
 */
#include "ui/UIHUDGainTxt.h"

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Label.h"
#include "ui/HUDInfo.h"
#include "ui/UICloneUtils.h"

void UIHUDGainTxt::RegisterFields(engine::ComponentTypeBuilder<UIHUDGainTxt>& b) {
  b.Field("goGainTxtPrefab", &UIHUDGainTxt::goGainTxtPrefab)
      .Field("trGainTxtParent", &UIHUDGainTxt::trGainTxtParent)
      .Field("fMsgInterval", &UIHUDGainTxt::fMsgInterval)
      .Field("fMsgDuration", &UIHUDGainTxt::fMsgDuration)
      .Field("cvMoveY", &UIHUDGainTxt::cvMoveY)
      .Field("cvAlpha", &UIHUDGainTxt::cvAlpha);
}

void UIHUDGainTxt::ShowMsg(std::string_view msg, engine::Color cl, engine::Vector3 vGlobalPos) {
  lstMsg.push_back({std::string(msg), vGlobalPos, cl});
  // Update may have gone to sleep on empty queues; without this the new message would stay queued.
  WakeUpdate();
}

void UIHUDGainTxt::ShowMsg(std::string_view msg, engine::Color cl) {
  if (engine::GameObject* p = trGainTxtParent.Get()) ShowMsg(msg, cl, p->transform()->position());
}

void UIHUDGainTxt::Start() {
  HUDInfo::Instance().OnUIRefresh();
  if (engine::GameObject* p = goGainTxtPrefab.Get()) p->SetActive(false);
}

void UIHUDGainTxt::OnDestroy() { HUDInfo::Instance().OnUIDestroy(); }

void UIHUDGainTxt::Update() {
  const float dt = engine().time().deltaTime;
  fLastSpawnEllaps += dt;
  // The clock starts at 10, well past the interval, so the very first message does not wait.
  if (!lstMsg.empty() && fLastSpawnEllaps > kSpawnInterval) {
    // Taken off the queue before cloning is tried, so a message that cannot be shown does not hold
    // up those behind it.
    MsgSrc src = std::move(lstMsg.front());
    lstMsg.pop_front();
    fLastSpawnEllaps = 0;
    engine::GameObject* prefab = goGainTxtPrefab.Get();
    engine::GameObject* parent = trGainTxtParent.Get();
    if (engine::GameObject* go = prefab && parent ? UICloneUtils::Clone(prefab, parent->transform()) : nullptr) {
      // Only x and y come from the message; z is this widget's own, so all lines share its depth.
      go->transform()->SetPosition({src.globalpos.x, src.globalpos.y, transform()->position().z});
      go->transform()->SetLocalRotation(engine::Quaternion());
      go->transform()->SetLocalScale(prefab->transform()->localScale());
      go->SetActive(true);
      MsgObj obj;
      obj.goContainer = go;
      obj.txtMsg = go->GetComponentInChildren<widgets::Label>(true);
      obj.cl = src.cl;
      if (widgets::Label* l = obj.txtMsg.Get()) {
        l->SetText(src.msg);
        l->SetColor(src.cl);
      }
      // Headless, the log is the screen.
      LogMgr::Log(LogMgr::LOG_UI, "hud: gain " + src.msg);
      lstMsgObj.push_back(std::move(obj));
    }
  }
  // Lines are appended in spawn order and age by the same dt, so testing the front alone finds the
  // oldest.
  if (!lstMsgObj.empty() && lstMsgObj.front().time > fMsgDuration) {
    if (engine::GameObject* go = lstMsgObj.front().goContainer.Get()) engine().Destroy(go);
    lstMsgObj.pop_front();
  }
  for (MsgObj& m : lstMsgObj) {
    m.time += dt;
    // The age as a share of the duration: 1.25 s of 2.5 s gives 0.5. It can pass 1 on a line's
    // last frame, because expiry is tested before ageing.
    const float f = fMsgDuration > 0 ? m.time / fMsgDuration : 1;
    if (widgets::Label* l = m.txtMsg.Get()) {
      l->transform()->SetLocalPosition({0, cvMoveY.Evaluate(f), 0});
      // The curve's alpha replaces the alpha the message came with; only its red, green and blue
      // are used.
      l->SetColor({m.cl.r, m.cl.g, m.cl.b, cvAlpha.Evaluate(f)});
    }
  }
  // Nothing waits or shows, and the spawn clock is past the interval, where it stops
  // mattering: the frame has nothing to do until the next message.
  if (lstMsg.empty() && lstMsgObj.empty() && fLastSpawnEllaps > kSpawnInterval) SleepUpdate();
}
