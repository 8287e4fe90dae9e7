/*
 * Reads three kinds of act records from their XML elements and samples a grab's control track at a
 * given frame. The ParseXml methods overwrite the record they are called on and give a missing
 * number or flag its default. The sampling is a pure function of its arguments, so it can be
 * called for any frame in any order.
 */
#include "actor/act/PlayerActConf.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "core/GameUtils.h"
#include "core/XmlUtils.h"
#include "platform/engine/AsciiLower.h"

void AttackBoxConf::ParseXml(pugi::xml_node el) {
  m_nHitProID = XmlUtils::XmlGetAttr_Int(el, "HitPro", 0);
  m_v3Inf = GameUtils::String2Vector3(el.attribute("Min").as_string());
  m_v3Sup = GameUtils::String2Vector3(el.attribute("Max").as_string());
}

void PlayerActModelEffectConf::ParseXml(pugi::xml_node el) {
  sName = el.attribute("name").as_string();
  // Fewer than two numbers leave the record's window as it was, 0..0 in a fresh one.
  auto tr = GameUtils::String2FloatList(el.attribute("TimeRange").as_string());
  if (tr.size() >= 2) {
    fStartFrame = tr[0];
    fEndFrame = tr[1];
  }
}

void PlayerActBlurConf::ParseXml(pugi::xml_node el) {
  const std::string mode = engine::AsciiLower(el.attribute("Mode").as_string());
  // The text is lowercased first, so "Radial_In" matches; unknown or missing text gives none.
  eMode = mode == "radial_in"    ? eBlurMode::radial_in
          : mode == "radial_out" ? eBlurMode::radial_out
          : mode == "horizontal" ? eBlurMode::horizontal
                                 : eBlurMode::none;
  fFrame = XmlUtils::XmlGetAttr_Float(el, "frame", 0);
  fBlurRange = XmlUtils::XmlGetAttr_Float(el, "BlurRange", 1);
  fTimeLengthIn = XmlUtils::XmlGetAttr_Float(el, "TimeIn", 0);
  fTimeLengthOut = XmlUtils::XmlGetAttr_Float(el, "TimeOut", 0);
  bIsFollow = XmlUtils::XmlGetAttr_Int(el, "IsFollow", 0) == 1;
  sTargetBindPt = el.attribute("TargetBindPt").as_string();
}

void PlayerActGrabConf::GetPosAndStatesByFrame(const std::vector<PlayerActGrabControlFrameConf>& arFrame, float fFrame,
                                               engine::Vector3& vOffset, int& nStateParam, int& nSubAct,
                                               float& fSubActFrame, bool& bInvertFace) {
  vOffset = {};
  nStateParam = 0;
  nSubAct = 0;
  fSubActFrame = 0;
  bInvertFace = false;
  if (arFrame.empty()) return;
  auto take = [&](const PlayerActGrabControlFrameConf& c) {
    vOffset = c.vOffset;
    nStateParam = c.nStateParam;
    nSubAct = c.nSubAct;
    fSubActFrame = c.fSubActFrame;
    bInvertFace = c.bInvertFace;
  };
  if (fFrame < arFrame.front().frame) {
    take(arFrame.front());
    return;
  }
  // Scanning from the back finds the last entry at or before fFrame, so of entries sharing a frame
  // the last one wins.
  for (size_t i = arFrame.size(); i-- > 0;) {
    const auto& c = arFrame[i];
    if (c.frame > fFrame) continue;
    take(c);
    if (i + 1 < arFrame.size()) {
      const auto& next = arFrame[i + 1];
      // The scan has already passed next, so its frame lies beyond fFrame and span is positive.
      // With entries at 10 and 20 and fFrame 15, t is 0.5 and the offset lies halfway; the last
      // entry has no next and keeps its own offset.
      float span = next.frame - c.frame;
      float t = span != 0 ? (fFrame - c.frame) / span : 1.0f;
      t = std::clamp(t, 0.0f, 1.0f);
      vOffset = engine::Vector3::Lerp(c.vOffset, next.vOffset, t);
    }
    return;
  }
  take(arFrame.back());
}
