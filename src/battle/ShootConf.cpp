/*
 * Turns the XML text of projectile kinds into trees of records and looks them up by id. Reload
 * fetches the text and _InitData walks its Shoot elements; each passes down through _ParseShoot
 * and _ParseShootState to the attack box and action cluster parsers, and a motion reads its own
 * attributes through the virtual ParseXml. The XML document lives only as long as _InitData, so
 * the records keep copies and never nodes. A kind enters the map only after its whole tree is
 * parsed, which keeps half-read records out.
 */
#include "battle/ShootConf.h"

#include <exception>
#include <string>

#include "core/FormatError.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

namespace {

int Int(pugi::xml_node el, const char* name, int def = 0) { return XmlUtils::XmlGetAttr_Int(el, name, def); }
float Float(pugi::xml_node el, const char* name, float def = 0) { return XmlUtils::XmlGetAttr_Float(el, name, def); }
engine::Vector3 Vec3(pugi::xml_node el, const char* name) {
  return GameUtils::String2Vector3(XmlUtils::XmlGetAttr_Text(el, name));
}

// Key points keep document order; a key earlier than the one before is an authoring error.
std::vector<SplineKeyPoint> ReadPoints(pugi::xml_node motion, int nErrText) {
  std::vector<SplineKeyPoint> pts;
  for (pugi::xml_node pt : XmlUtils::XmlGetAllChildElements(motion, "pt")) {
    const engine::Vector3 p = Vec3(pt, "pos");
    SplineKeyPoint k{p.x, p.y, p.z, Float(pt, "f", 0)};
    // The error is only logged and the point is still appended: frames 0, 10, 5 give one message
    // and three points. Equal frames pass without a message.
    if (!pts.empty() && k.w < pts.back().w) LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(nErrText));
    pts.push_back(k);
  }
  return pts;
}

}  // namespace

void ShootMotionConf::ParseXml(pugi::xml_node el) {
  bTurnToMoveDir = XmlUtils::XmlGetAttr_Flag(el, "TurnToMove");
  bKeepHeight = XmlUtils::XmlGetAttr_Flag(el, "KeepHeight");
  bInBounds = XmlUtils::XmlGetAttr_Flag(el, "InBounds");
}

void ShootMotionConf_Curve::ParseXml(pugi::xml_node el) {
  ShootMotionConf::ParseXml(el);
  // Text 116 reports points out of order here and 117 does so for the trackcurve motion, so the
  // two kinds log separate texts.
  arPosTime = ReadPoints(el, 116);
}

void ShootMotionConf_Track::ParseXml(pugi::xml_node el) {
  ShootMotionConf::ParseXml(el);
  fFrame = Float(el, "frame", 0);
  // The only number here that does not default to 0: a track without "speedinit" starts at 1.
  fInitSpeed = Float(el, "speedinit", 1);
  fAccelerate = Float(el, "accelerate", 0);
  fFinalSpeed = Float(el, "speedfinal", 0);
  vTrackOffset = Vec3(el, "trackoffset");
  sTrackTarget = XmlUtils::XmlGetAttr_Text(el, "target");
  bTrackOnce = XmlUtils::XmlGetAttr_Flag(el, "trackonce");
  bMomentum = XmlUtils::XmlGetAttr_Flag(el, "momentum");
}

void ShootMotionConf_TrackCurve::ParseXml(pugi::xml_node el) {
  ShootMotionConf::ParseXml(el);
  const float frame = Float(el, "frame", 0);
  // A positive "frame" selects fixed time: 30 gives true and 30, while a missing attribute gives
  // false and 0. The raw value is stored either way, so test bFixedTime before using fFixedFrame.
  bFixedTime = frame > 0;
  fFixedFrame = frame;
  fSpeed = Float(el, "speed", 0);
  vTrackOffset = Vec3(el, "trackoffset");
  sTrackTarget = XmlUtils::XmlGetAttr_Text(el, "target");
  bTrackOnce = XmlUtils::XmlGetAttr_Flag(el, "trackonce");
  arPosTime = ReadPoints(el, 117);
}

void ShootMotionConf_GenCurve::ParseXml(pugi::xml_node el) {
  ShootMotionConf::ParseXml(el);
  fFrame = Float(el, "frame", 0);
  sFunc = XmlUtils::XmlGetAttr_Text(el, "function");
}

void ShootForceFieldConf::ParseXml(pugi::xml_node el) {
  frame = Float(el, "frame", 0);
  ffconf = std::make_shared<ForceFieldConf>(ForceFieldConf::ParseXml(el));
}

ShootConfMgr& ShootConfMgr::Instance() {
  static ShootConfMgr inst;
  return inst;
}

// Runs while the static in Instance is being initialised, so nothing reached from the parse may
// call Instance again.
ShootConfMgr::ShootConfMgr() { Reload(); }

void ShootConfMgr::Reload() {
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("ShootConf");
  if (text) _InitData(*text);
}

void ShootConfMgr::_InitData(std::string_view text) {
  mapConf.clear();
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) {
    const std::string msg = GameLang::GetText(118) + res.description();
    HUDInfo::ShowErrorMsg(msg);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, msg);
    return;
  }
  for (pugi::xml_node el : XmlUtils::XmlGetAllChildElements(doc, "Shoot")) {
    // A kind with a malformed integer is dropped alone; the others stand.
    try {
      std::shared_ptr<ShootConf> conf = _ParseShoot(el);
      // The move takes effect inside the assignment, after conf->id has been read as the key. Of
      // two kinds with the same id the later one in the text wins, and a kind without an id is
      // stored under 0.
      mapConf[conf->id] = std::move(conf);
    } catch (const std::exception& ex) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("ShootConf: dropped a kind: ") + ex.what());
    }
  }
}

std::shared_ptr<const ShootConf> ShootConfMgr::GetPro(int id) const {
  auto it = mapConf.find(id);
  return it == mapConf.end() ? nullptr : it->second;
}

std::shared_ptr<ShootConf> ShootConfMgr::_ParseShoot(pugi::xml_node el) {
  auto conf = std::make_shared<ShootConf>();
  conf->id = Int(el, "id", 0);
  for (pugi::xml_node st : XmlUtils::XmlGetAllChildElements(el, "State")) {
    // The state is filled in place, and the reference stays valid because nothing is appended
    // while it is parsed. Projectiles later point straight at these elements (mCurStateConf), so
    // the vector must not change once the record is served.
    conf->arShootState.emplace_back();
    _ParseShootState(st, conf->arShootState.back());
  }
  return conf;
}

void ShootConfMgr::_ParseShootState(pugi::xml_node el, ShootStateConf& st) {
  st.id = Int(el, "id", 0);
  st.sEff = XmlUtils::XmlGetAttr_Text(el, "effect");
  st.fCollideRadius = Float(el, "ColliderRadius", 0.25f);
  if (pugi::xml_node m = XmlUtils::XmlGetOneImmChild(el, "Motion")) {
    // A missing or unknown type falls through to the curve motion. Without a Motion element
    // st.motion stays null, so users of the state must allow for that.
    const std::string_view type = XmlUtils::XmlGetAttr_Text(m, "type");
    if (type == "track")
      st.motion = std::make_unique<ShootMotionConf_Track>();
    else if (type == "gencurve")
      st.motion = std::make_unique<ShootMotionConf_GenCurve>();
    else if (type == "trackcurve")
      st.motion = std::make_unique<ShootMotionConf_TrackCurve>();
    else
      st.motion = std::make_unique<ShootMotionConf_Curve>();
    st.motion->ParseXml(m);
  }
  if (pugi::xml_node lag = XmlUtils::XmlGetOneChildElement(el, "HitLag")) {
    // The text gives frames and the record holds seconds, so at a rate of 30 a value of 6 would
    // become 0.2. The other frame values of a state are stored as frames.
    st.hitlag.fDuration = Float(lag, "DurationFrame", 0) / PlayerDef::PLAYER_ANM_FPS;
    st.hitlag.fTimeScale = GameUtils::ClampTimeScale(Float(lag, "TimeScale", 0), "projectile hit lag");
    st.hitlag.bTargetEnable = XmlUtils::XmlGetAttr_Flag(lag, "TargetEnable");
  }
  for (pugi::xml_node b : XmlUtils::XmlGetAllChildElements(el, "AttackBox")) {
    // Only the default constructor draws a new nUniqueID. When the vector grows, its boxes are
    // moved with the number they have.
    st.arAttBox.emplace_back();
    _ParseAttackBox(b, st.arAttBox.back());
  }
  // A missing element leaves the pointer null, while an empty one gives a cluster with empty
  // lists. The same holds for the next three.
  if (pugi::xml_node c = XmlUtils::XmlGetOneImmChild(el, "CollideWall")) st.Action_HitWall = _ParseActionCluster(c);
  if (pugi::xml_node c = XmlUtils::XmlGetOneImmChild(el, "CollideGround")) st.Action_HitGround = _ParseActionCluster(c);
  if (pugi::xml_node c = XmlUtils::XmlGetOneImmChild(el, "TimeEnd")) st.Action_TimeEnd = _ParseActionCluster(c);
  if (pugi::xml_node c = XmlUtils::XmlGetOneImmChild(el, "MotionFail")) st.Action_MotionFail = _ParseActionCluster(c);
  for (pugi::xml_node t : XmlUtils::XmlGetAllChildElements(el, "TimeTrigger")) {
    ShootTimeTriggerActionConf tt;
    tt.frame = Float(t, "frame", 0);
    // The dereference relies on _ParseActionCluster always returning a cluster, even for an
    // element without children.
    tt.ActionClust = std::move(*_ParseActionCluster(t));
    st.arTimeTrigger.push_back(std::move(tt));
  }
  for (pugi::xml_node h : XmlUtils::XmlGetAllChildElements(el, "HitPlayer")) {
    ShootHitTriggerActionConf ht;
    ht.nCount = Int(h, "count", 0);
    ht.ActionClust = std::move(*_ParseActionCluster(h));
    st.arHitTrigger.push_back(std::move(ht));
  }
  for (pugi::xml_node f : XmlUtils::XmlGetAllChildElements(el, "ForceField")) {
    st.arForceField.emplace_back();
    st.arForceField.back().ParseXml(f);
  }
}

void ShootConfMgr::_ParseAttackBox(pugi::xml_node el, ShootAttackBoxConf& box) {
  const std::string_view dir = XmlUtils::XmlGetAttr_Text(el, "Dir");
  // A missing or unknown "Dir" gives speed_face, which has no word of its own in this chain.
  box.eDir = dir == "start"    ? ShootAttackBoxConf::eDirType::start_face
             : dir == "speed"  ? ShootAttackBoxConf::eDirType::speed
             : dir == "expand" ? ShootAttackBoxConf::eDirType::expand
                               : ShootAttackBoxConf::eDirType::speed_face;
  const std::vector<float> range = GameUtils::String2FloatList(XmlUtils::XmlGetAttr_Text(el, "TimeRange"));
  // Exactly two values are taken: 5 and 12 give start 5 and end 12, while one or three values
  // leave both at 0.
  if (range.size() == 2) {
    box.fStartFrame = range[0];
    box.fEndFrame = range[1];
  }
  const int canHit = Int(el, "CanHit", 0);
  // 1 and 2 widen the filter; a missing attribute or another number, such as 3, means enemies
  // only.
  box.mTargType = canHit == 1   ? PlayerDef::eTargFilter::noself
                  : canHit == 2 ? PlayerDef::eTargFilter::all
                                : PlayerDef::eTargFilter::enemy;
  if (pugi::xml_node b = XmlUtils::XmlGetOneImmChild(el, "Box")) box.m_Box.ParseXml(b);
}

std::unique_ptr<ShootActionClust> ShootConfMgr::_ParseActionCluster(pugi::xml_node el) {
  auto c = std::make_unique<ShootActionClust>();
  for (pugi::xml_node a : XmlUtils::XmlGetAllChildElements(el, "Action"))
    c->arAction.push_back({std::string(XmlUtils::XmlGetAttr_Text(a, "type")), Int(a, "id", 0), std::string(XmlUtils::XmlGetAttr_Text(a, "content"))});
  for (pugi::xml_node e : XmlUtils::XmlGetAllChildElements(el, "Effect")) c->arEffConf.push_back({std::string(XmlUtils::XmlGetAttr_Text(e, "file"))});
  for (pugi::xml_node a : XmlUtils::XmlGetAllChildElements(el, "Audio")) {
    c->arAudio.emplace_back();
    c->arAudio.back().ParseXml(a);
  }
  if (pugi::xml_node s = XmlUtils::XmlGetOneChildElement(el, "SelectTarget")) {
    c->SelTarg = std::make_unique<ShootSelectTarget>();
    // Only the exact word "random" changes the order; other text, or none, sorts by nearest.
    c->SelTarg->eSort = XmlUtils::XmlGetAttr_Text(s, "Sort") == "random" ? PlayerDef::eTargetSort::eRandom : PlayerDef::eTargetSort::eNearest;
    c->SelTarg->fRadius = Float(s, "Radius", 0);
  }
  // The braces follow the member order of ShootCreateShoot, so "Dir" ends up in vLookAt.
  for (pugi::xml_node s : XmlUtils::XmlGetAllChildElements(el, "CreateShoot")) c->arCreateShoot.push_back({Int(s, "id", 0), Vec3(s, "Offset"), Vec3(s, "Dir")});
  for (pugi::xml_node s : XmlUtils::XmlGetAllChildElements(el, "ScriptCall")) c->arCallScript.push_back({std::string(XmlUtils::XmlGetAttr_Text(s, "function"))});
  for (pugi::xml_node b : XmlUtils::XmlGetAllChildElements(el, "Blur")) {
    c->aBlur.emplace_back();
    c->aBlur.back().ParseXml(b);
  }
  return c;
}
