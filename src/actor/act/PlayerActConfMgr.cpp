/*
 * Turns act documents into groups of read-only acts and hands them out by group number and act id.
 * A request goes to the group map first; on a miss the group's text is fetched, parsed as XML, and
 * stored under the number in the text's name. Parsing runs from the document through its AnmType
 * elements and their Anm elements down to one reader per event tag, each returning a record by
 * value. The group map is the state shared by loading, reloading and lookup. Groups and acts are
 * held by shared pointers, so clearing or replacing a group leaves acts already handed out intact.
 */
#include "actor/act/PlayerActConfMgr.h"

#include "actor/npc/NPCRoleConf.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "core/ClientSettings.h"
#include "core/FormatError.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "platform/engine/AsciiLower.h"
#include "ui/HUDInfo.h"

namespace {

// The playable classes, whose groups are loaded up front.
constexpr int kPlayerClasses[] = {101, 102, 103, 104};

// A missing attribute reads as empty text. The view points into the XML document, so a record that
// outlives the parse has to copy it into a std::string, as the readers below do.
std::string_view Text(pugi::xml_node el, const char* name) { return el.attribute(name).as_string(); }

// Compares the text itself, so "01" or "true" counts as false. IntOne compares the number read
// instead, so swapping the two can change which spellings switch a flag on.
bool ExactOne(pugi::xml_node el, const char* name) { return Text(el, name) == "1"; }
bool IntOne(pugi::xml_node el, const char* name) { return XmlUtils::XmlGetAttr_Int(el, name, 0) == 1; }

// A frame read below 0.1 (a missing one too) is raised to 0.1, so that events at frame 0
// fire on the first update.
float FrameAtLeast(pugi::xml_node el, const char* name = "frame") {
  // The raise applies to negative frames as well: -3 and 0.04 both become 0.1, while 5 stays 5.
  // Readers that call XmlGetAttr_Float directly keep 0 as 0.
  float f = XmlUtils::XmlGetAttr_Float(el, name, 0);
  return f < 0.1f ? 0.1f : f;
}

std::vector<float> TimeRange(pugi::xml_node el) { return GameUtils::String2FloatList(Text(el, "TimeRange")); }

// Exactly two items, else none.
bool ValidWindow(pugi::xml_node el, float& s, float& e) {
  // On a wrong count s and e stay untouched, which lets callers keep their defaults. The order of
  // the two numbers is not checked.
  auto tr = TimeRange(el);
  if (tr.size() != 2) return false;
  s = tr[0];
  e = tr[1];
  return true;
}

// Exactly two items set the window, else it stays 0..0.
template <class R>
void Window(pugi::xml_node el, R& r) {
  float s = 0, e = 0;
  if (ValidWindow(el, s, e)) {
    r.fStartFrame = s;
    r.fEndFrame = e;
  }
}

// The first two of two or more items, else 0..0.
template <class R>
void WindowFromTwoOrMore(pugi::xml_node el, R& r) {
  // Differs from Window only for longer lists: the numbers 5, 10, 20 give 5..10 here but leave
  // 0..0 there.
  auto tr = TimeRange(el);
  if (tr.size() >= 2) {
    r.fStartFrame = tr[0];
    r.fEndFrame = tr[1];
  }
}

// Here a TimeRange without exactly two numbers costs the whole record: the caller gets none and
// adds nothing to the act. Window, in contrast, keeps the record with 0..0.
template <class R>
std::optional<R> WindowRecord(pugi::xml_node el) {
  R r;
  if (!ValidWindow(el, r.fStartFrame, r.fEndFrame)) return std::nullopt;
  return r;
}

// A list without items gives none, never an empty set, so a set that is present holds at least one
// number. Repeated numbers collapse into one.
std::optional<std::set<int>> IntSet(pugi::xml_node el, const char* name) {
  std::vector<int32_t> items = GameUtils::String2IntList(Text(el, name));
  if (items.empty()) return std::nullopt;
  return std::set<int>(items.begin(), items.end());
}

}  // namespace

PlayerActConfMgr& PlayerActConfMgr::Instance() {
  // The initializer runs once, on the first call, and loads the player groups before the pointer
  // is set. Nothing reached from that load may call Instance() again, because re-entering a
  // static's initialization is undefined.
  static PlayerActConfMgr* s_Instance = [] {
    auto* mgr = new PlayerActConfMgr();  // lives for the whole process
    mgr->LoadMainRoles(false);
    return mgr;
  }();
  return *s_Instance;
}

void PlayerActConfMgr::LoadMainRoles(bool bForce) {
  for (int cls : kPlayerClasses) {
    // One bad document costs its own group only.
    try {
      PreloadActConf(std::to_string(cls), bForce);
    } catch (const std::exception& e) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "act group " + std::to_string(cls) + ": " + e.what());
    }
  }
}

void PlayerActConfMgr::LoadAllRoles(bool bForce) {
  std::shared_ptr<const Config::RoleNPC> npcs = NPCRoleConf::Instance().mNPCTypes;
  if (!npcs) return;
  // Each group once, in the order the rows first name it.
  std::vector<int32_t> ids;
  // Many rows can share an act group, so ids are gathered before loading: rows naming 7, 3, 7 load
  // 7 and then 3, once each, even when bForce is set.
  for (const auto& row : npcs->item())
    if (std::find(ids.begin(), ids.end(), row.actid()) == ids.end()) ids.push_back(row.actid());
  for (int32_t id : ids) PreloadActConf(std::to_string(id), bForce);
}

// Without bForce a group already in the map is left alone; with it the text is read again and a
// new group object takes the old one's place. When no text is found nothing is stored, so a later
// call tries again.
void PlayerActConfMgr::PreloadActConf(std::string_view sFile, bool bForce) {
  if (!bForce) {
    // The map is keyed by number, so the name is converted before the test, and a name that is no
    // number counts as 0. _LoadConf takes its key from the text's own name, so the test finds a
    // loaded group only while both names give the same number.
    int32_t n = 0;
    if (!GameUtils::TryParseInt(sFile, n)) n = 0;
    if (m_mapActGroup.count(n)) return;
  }
  if (TextAssetPtr ta = ConfAMgr::Instance().GetConfigText(sFile)) _LoadConf(ta);
}

void PlayerActConfMgr::Reload() {
  // Clearing first also removes groups whose text can no longer be found. Acts held elsewhere live
  // on through their shared pointers. Groups that neither load below covers come back when
  // GetActConf next asks for them.
  m_mapActGroup.clear();
  LoadMainRoles(true);
  LoadAllRoles(true);
}

// A pure lookup that never loads; null means the group is not in the map. GetActConf is the call
// that loads on demand.
PlayerActConfMgr::GroupPtr PlayerActConfMgr::GetActGroup(int nActType) const {
  auto it = m_mapActGroup.find(nActType);
  return it == m_mapActGroup.end() ? nullptr : it->second;
}

// Loads the group on first use. A failed load is logged and not remembered, so each later request
// for that group tries again and warns again. An unknown act id inside a loaded group returns null
// without a log or another load.
PlayerActConfPtr PlayerActConfMgr::GetActConf(int nActType, int nActConfID) {
  GroupPtr g = GetActGroup(nActType);
  if (!g) {
    try {
      PreloadActConf(std::to_string(nActType), false);
    } catch (const std::exception& e) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "act group " + std::to_string(nActType) + ": " + e.what());
    }
    // PreloadActConf reports no result, so the map is asked again to learn whether the group
    // arrived.
    g = GetActGroup(nActType);
  }
  if (!g) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Act Not exist:" + std::to_string(nActType));
    return nullptr;
  }
  auto it = g->m_mapActConf.find(nActConfID);
  return it == g->m_mapActConf.end() ? nullptr : it->second;
}

void PlayerActConfMgr::_LoadConf(const TextAssetPtr& ta) {
  if (!ta) return;
  pugi::xml_document doc;
  // load_buffer parses a private copy, so the shared text asset stays unchanged.
  pugi::xml_parse_result res = doc.load_buffer(ta->text.data(), ta->text.size());
  if (!res) {
    HUDInfo::ShowErrorMsg(ta->name + GameLang::GetText(869) + res.description());
    // After an error pugixml keeps the part of the tree it had parsed. Emptying the document makes
    // the loop below find nothing, so a half-read group is never stored and a group loaded earlier
    // stays in place.
    doc.reset();
  }
  int32_t nGroup = 0;
  if (!GameUtils::TryParseInt(ta->name, nGroup)) nGroup = 0;
  // Every group of the document is read before any is stored, so a failure stores none.
  std::vector<std::shared_ptr<PlayerActConfGroup>> groups;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || std::string_view(n.name()) != "AnmType") continue;
    groups.push_back(_ParseAnmType(n, nGroup));
  }
  // All groups of one document take the number from its name, so with two AnmType elements the
  // later one stays in the map. Assigning replaces only the map's pointer; holders of the old
  // group keep it.
  for (auto& g : groups) {
    g->m_nGroupID = nGroup;
    m_mapActGroup[nGroup] = std::move(g);
  }
}

// Reads the direct Anm children. The first act with an id is kept and later ones with the same id
// are logged and dropped. An exception from an act is not caught here, so it ends the load of the
// whole document.
std::shared_ptr<PlayerActConfMgr::PlayerActConfGroup> PlayerActConfMgr::_ParseAnmType(pugi::xml_node el, int nGroup) {
  auto g = std::make_shared<PlayerActConfGroup>();
  for (pugi::xml_node n = el.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element || std::string_view(n.name()) != "Anm") continue;
    // The id is known only after parsing, so a duplicate act is read in full before it is dropped,
    // and an error inside it still fails the document.
    std::shared_ptr<PlayerActConf> act = _ParseAnm(n);
    if (g->m_mapActConf.count(act->m_nID)) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, TextFormat::FormatData(GameLang::GetText(871), act->m_nID, nGroup));
      continue;
    }
    g->m_mapActConf.emplace(act->m_nID, std::move(act));
  }
  return g;
}

std::shared_ptr<PlayerActConf> PlayerActConfMgr::_ParseAnm(pugi::xml_node el) {
  auto act = std::make_shared<PlayerActConf>();
  pugi::xml_attribute id = el.attribute("id");
  // Acts are found by id alone, so one without it could not be addressed. The throw passes through
  // _LoadConf before it stores anything, which keeps the group loaded earlier.
  if (!id) throw FormatError("an act without an id");
  act->m_nID = GameUtils::ParseInt(id.value());

  // Event elements are gathered by tag from anywhere below the act, in document order; the
  // walk is iterative so that a deep document cannot exhaust the stack.
  PlayerActConf& a = *act;
  bool bGrab = false;
  pugi::xml_node n = el.first_child();
  // Elements whose tag has no branch add nothing themselves but are still descended into, so
  // events may sit inside grouping elements. The order within each list follows the document. An
  // act without children skips the loop and is returned empty.
  while (n) {
    if (n.type() == pugi::node_element) {
      std::string_view tag = n.name();
      if (tag == "SubAct")
        a.m_arSubAct.push_back(_ParseSubAct(n));
      else if (tag == "StateSwitch")
        a.m_arPlayerStateSwitch.push_back(_ParseStateSwitch(n));
      else if (tag == "AttackBox")
        a.m_arAttackBox.push_back(_ParseAttBox(n));
      else if (tag == "Shoot")
        a.m_arShootConf.push_back(_ParseActShoot(n));
      else if (tag == "ForceField")
        a.m_arFFieldConf.push_back(_ParseForceField(n));
      else if (tag == "Effect")
        a.m_arEffectConf.push_back(_ParseEffect(n));
      else if (tag == "ScreenEffect")
        a.m_arScreenEffectConf.push_back(_ParseScreenEffect(n));
      else if (tag == "UIEffect")
        a.m_arUIEffectConf.push_back(_ParseUIEffect(n));
      else if (tag == "Ustate")
        a.m_arUstateConf.push_back(_ParseUstate(n));
      else if (tag == "SkillUstate")
        a.m_arSkUstateConf.push_back(_ParseSkUstate(n));
      else if (tag == "CamShake") {
        PlayerActCamShake r;
        // The frame belongs to the event record and is read here; conf then reads its own settings
        // from the same element.
        r.fFrame = FrameAtLeast(n);
        r.conf.ParseXml(n);
        a.m_arCamShake.push_back(r);
      } else if (tag == "SlowMotion") {
        PlayerActSlowMotion r;
        r.fFrame = FrameAtLeast(n);
        r.conf.ParseXml(n);
        a.m_arSlowMotion.push_back(r);
      } else if (tag == "Audio") {
        PlayerActAudio r;
        r.fFrame = FrameAtLeast(n);
        r.bPubChannel = IntOne(n, "pubchannel");
        r.nChannel = XmlUtils::XmlGetAttr_Int(n, "channel", 0);
        r.bCanInterupt = IntOne(n, "interupt");
        r.bLoop = IntOne(n, "loop");
        r.conf.ParseXml(n);
        a.m_arAudio.push_back(std::move(r));
      } else if (tag == "Invincipal") {
        // Records that mean nothing without a window go through WindowRecord, so a malformed
        // TimeRange drops the element instead of leaving a 0..0 window.
        if (auto r = WindowRecord<PlayerActInvincipal>(n)) a.m_arInvincipal.push_back(*r);
      } else if (tag == "Bati") {
        if (auto r = WindowRecord<PlayerActBati>(n)) a.m_arBati.push_back(*r);
      } else if (tag == "HideBody") {
        if (auto r = WindowRecord<PlayerActHideBody>(n)) a.arHideBody.push_back(*r);
      } else if (tag == "ChangeShadow") {
        if (auto r = WindowRecord<PlayerActChangeShadow>(n)) {
          // A missing Show means 1, the shadow shown; every number other than 1 gives false.
          r->bShow = XmlUtils::XmlGetAttr_Int(n, "Show", 1) == 1;
          a.arChangeShadow.push_back(*r);
        }
      } else if (tag == "CheckPlayerCollide") {
        if (auto r = WindowRecord<PlayerActCheckPlayerCollide>(n)) {
          // The client defaults are copied into the record at parse time, so an act already loaded
          // keeps the values that held then.
          r->fWidth = XmlUtils::XmlGetAttr_Float(n, "Width", ClientSettings::fActCollideWidth);
          r->fMargin = XmlUtils::XmlGetAttr_Float(n, "Margin", ClientSettings::fActCollideMargin);
          a.m_arCheckCol.push_back(*r);
        }
      } else if (tag == "TargetSelect") {
        PlayerActTargetSelect r;
        r.frame = FrameAtLeast(n);
        r.nMaxNum = XmlUtils::XmlGetAttr_Int(n, "MaxNum", 1);
        r.vRangeCenter = GameUtils::String2Vector2(Text(n, "RangeCenter"));
        r.vRangeExtend = GameUtils::String2Vector2(Text(n, "RangeExtend"));
        r.sOrder = Text(n, "Order");
        a.m_arTargetSel.push_back(std::move(r));
      } else if (tag == "BehitOverride") {
        PlayerActBehitOverride r;
        // Uses Window, so the override is kept with 0..0 when its TimeRange is malformed, unlike
        // the WindowRecord events above.
        Window(n, r);
        r.sFunc = Text(n, "function");
        a.m_arBehitOverride.push_back(std::move(r));
      } else if (tag == "ScriptCall")
        a.m_arScriptCall.push_back(_ParseScriptCall(n));
      else if (tag == "KillSelf") {
        // Only the first KillSelf of an act counts. Its frame, like those of SetFace and Dialog
        // below, is not raised to 0.1.
        if (!a.m_KillSelf) a.m_KillSelf = PlayerActKillSelf{XmlUtils::XmlGetAttr_Float(n, "frame", 0)};
      } else if (tag == "SetFace") {
        PlayerActSetFace r;
        r.frame = XmlUtils::XmlGetAttr_Float(n, "frame", 0);
        r.bNegativeFace = ExactOne(n, "turn");
        r.nFaceAbs = XmlUtils::XmlGetAttr_Int(n, "abs", 0);
        a.arSetFace.push_back(r);
      } else if (tag == "Dialog") {
        a.arDlg.push_back(
            PlayerActDialog{XmlUtils::XmlGetAttr_Float(n, "frame", 0), XmlUtils::XmlGetAttr_Int(n, "idx", 0)});
      } else if (tag == "HidePart")
        a.arHidePart.push_back(_ParseHidePart(n));
      else if (tag == "FreeMove") {
        if (auto r = WindowRecord<PlayerActFreeMove>(n)) {
          // One number applies to both axes, two are x and then z. A SpeedMul of 0.5 gives 0.5 and
          // 0.5; an empty list or three or more numbers leave both at 0.
          auto mul = GameUtils::String2FloatList(Text(n, "SpeedMul"));
          if (mul.size() == 1)
            r->fSpeedMulx = r->fSpeedMulz = mul[0];
          else if (mul.size() == 2) {
            r->fSpeedMulx = mul[0];
            r->fSpeedMulz = mul[1];
          }
          r->bAutoTurn = IntOne(n, "AutoTurn");
          a.m_arFreeMove.push_back(*r);
        }
      } else if (tag == "Ghost")
        a.arGhostConf.push_back(_ParseGhostConf(n));
      else if (tag == "Blur") {
        PlayerActBlurConf r;
        r.ParseXml(n);
        a.arBlurConf.push_back(std::move(r));
      } else if (tag == "Wing") {
        PlayerActWingConf r;
        WindowFromTwoOrMore(n, r);
        r.state = XmlUtils::XmlGetAttr_Int(n, "State", 0);
        a.arWingConf.push_back(r);
      } else if (tag == "ModelEffect") {
        PlayerActModelEffectConf r;
        r.ParseXml(n);
        // The list is created by the first such element. Calling emplace again for a later one
        // would discard the records gathered so far, hence the test; ExitConf follows the same
        // pattern.
        if (!a.arModelEffectConf) a.arModelEffectConf.emplace();
        a.arModelEffectConf->push_back(std::move(r));
      } else if (tag == "ExitConf") {
        if (!a.arExitConf) a.arExitConf.emplace();
        a.arExitConf->push_back(_ParseExitConf(n));
      } else if (tag == "BoundsPush")
        a.arBoundsPush.push_back(_ParseBoundsPushConf(n));
      else if (tag == "Grab" && !bGrab) {
        // The first Grab in document order is the act's grab; the flag turns later ones away.
        a.mGrabConf = _ParseGrabConf(n);
        bGrab = true;
      }
    }
    // Pre-order: down first, then along, then back up until a sibling is found.
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != el && !n.next_sibling()) n = n.parent();
    // The climb must stop at el, or the walk would run on into the next act. For an act holding A,
    // with a child B, and then C, the visit order is A, B, C: from B it climbs to A, whose sibling
    // is C, and from C it climbs to el and ends.
    if (!n || n == el) break;
    n = n.next_sibling();
  }
  return act;
}

PlayerSubActConf PlayerActConfMgr::_ParseSubAct(pugi::xml_node el) {
  PlayerSubActConf r;
  r.m_nIndex = XmlUtils::XmlGetAttr_Int(el, "id", 0);
  Window(el, r);
  r.m_sAnmClip = Text(el, "AnmClip");
  auto frames = GameUtils::String2FloatList(Text(el, "AnmFrame"));
  // Each number is optional: with only 12 given the clip starts at 12 and the end keeps its
  // default of 99999.
  if (!frames.empty()) r.m_fAnmClipStartFrame = frames[0];
  if (frames.size() >= 2) r.m_fAnmClipEndFrame = frames[1];
  r.m_fAnmClipSpeed = XmlUtils::XmlGetAttr_Float(el, "AnmSpeed", 1);
  r.m_bAnmLoop = ExactOne(el, "AnmLoop");
  std::string_view mode = Text(el, "MoveMode");
  // Matching is case-sensitive, unlike the blur and ghost styles, and any other text means ground.
  r.m_eMoveMode = mode == "fly"           ? ePlayerSubActMoveMode::fly
                  : mode == "fall"        ? ePlayerSubActMoveMode::fall
                  : mode == "groundtrack" ? ePlayerSubActMoveMode::groundtrack
                                          : ePlayerSubActMoveMode::ground;
  r.m_bIsLieState = ExactOne(el, "IsLie");
  r.m_vFallInitSpeed = GameUtils::String2Vector3(Text(el, "FallSpeed"));
  r.m_bWarningBar = ExactOne(el, "WarningBar");
  // The three child elements are optional; without one its field stays null or none, which is how
  // consumers can tell it was not given.
  if (pugi::xml_node m = XmlUtils::XmlGetOneChildElement(el, "Motion"))
    r.m_Motion = PlayerStateActMotionCreator::Parse(m);
  if (pugi::xml_node t = XmlUtils::XmlGetOneChildElement(el, "TrackMove"))
    r.m_Track = PlayerSubActTrackMove{XmlUtils::XmlGetAttr_Float(t, "Speed", 0)};
  if (pugi::xml_node s = XmlUtils::XmlGetOneChildElement(el, "ScriptCallStart"))
    r.m_ScriptCallStart = _ParseScriptCall(s);
  return r;
}

// A malformed TimeRange keeps the switch with a 0..0 window. The child elements hold the
// conditions; a missing one leaves its fields at their defaults, such as key 0 and no move key.
PlayerStateSwitchConf PlayerActConfMgr::_ParseStateSwitch(pugi::xml_node el) {
  PlayerStateSwitchConf r;
  Window(el, r);
  r.nDestStateParam = XmlUtils::XmlGetAttr_Int(el, "DestStateParam", 0);
  if (pugi::xml_node in = XmlUtils::XmlGetOneChildElement(el, "Input")) {
    r.eSkillInput = XmlUtils::XmlGetAttr_Int(in, "Key", 0);
    r.eMoveInput =
        Text(in, "MoveKey") == "any" ? ePlayerStateSwitchMoveKeyType::any : ePlayerStateSwitchMoveKeyType::none;
    r.nSkillKeyState = XmlUtils::XmlGetAttr_Int(in, "SkillKeyState", 0);
  }
  if (pugi::xml_node hit = XmlUtils::XmlGetOneChildElement(el, "Hit"))
    r.vrHitRange = ValueRange::Parse(Text(hit, "TimeRange"), 0);
  if (pugi::xml_node grab = XmlUtils::XmlGetOneImmChild(el, "Grab"))
    r.nGrabPlayerCount = XmlUtils::XmlGetAttr_Int(grab, "Count", 0);
  if (pugi::xml_node sc = XmlUtils::XmlGetOneImmChild(el, "ScriptCall")) r.ScriptCall = _ParseScriptCall(sc);
  return r;
}

PlayerActAttackBoxConf PlayerActConfMgr::_ParseAttBox(pugi::xml_node el) {
  // The constructor draws the box's unique id here. Copying or moving the record into the act's
  // list keeps that id, while parsing the same document again yields new ones.
  PlayerActAttackBoxConf r;
  Window(el, r);
  // The attribute gives frames per hit and the field stores the inverse: 5 becomes 0.2. The
  // default of 0.001 gives 1000, the same as the field's own default.
  r.m_fHitPerFrame = 1.0f / XmlUtils::XmlGetAttr_Float(el, "FramePerHit", 0.001f);
  r.m_nMaxHitLimitTime = XmlUtils::XmlGetAttr_Int(el, "MaxHitLimitTime", 999);
  r.nCollisionTag = XmlUtils::XmlGetAttr_Int(el, "Tag", 0);
  if (pugi::xml_node box = XmlUtils::XmlGetOneChildElement(el, "Box")) r.m_Box.ParseXml(box);
  if (pugi::xml_node lag = XmlUtils::XmlGetOneChildElement(el, "HitLag")) {
    // The element's presence alone creates the record: an empty HitLag yields a lag of duration 0
    // that targets both sides (1) with a ForceToFrame of -1.
    PlayerActHitLagConf h;
    h.fDurationFrame = XmlUtils::XmlGetAttr_Float(lag, "DurationFrame", 0);
    h.fTimeScale = XmlUtils::XmlGetAttr_Float(lag, "TimeScale", 0);
    h.fForceToFrame = XmlUtils::XmlGetAttr_Float(lag, "ForceToFrame", -1);
    h.fForceRevertFrame = XmlUtils::XmlGetAttr_Float(lag, "ForceRevertFrame", 0);
    h.nTargetEnable = XmlUtils::XmlGetAttr_Int(lag, "TargetEnable", 1);
    r.m_HitLagConf = h;
  }
  if (pugi::xml_node shake = XmlUtils::XmlGetOneChildElement(el, "HitShake")) {
    PlayerActHitShake s;
    s.fDurationFrame = XmlUtils::XmlGetAttr_Float(shake, "DurationFrame", 0);
    s.x = XmlUtils::XmlGetAttr_Float(shake, "x", 0);
    s.y = XmlUtils::XmlGetAttr_Float(shake, "y", 0);
    r.m_HitShakeConf = s;
  }
  return r;
}

PlayerActShootConf PlayerActConfMgr::_ParseActShoot(pugi::xml_node el) {
  PlayerActShootConf r;
  r.frame = FrameAtLeast(el);
  r.nShootID = XmlUtils::XmlGetAttr_Int(el, "ShootID", 0);
  r.sBindTag = Text(el, "EmitBoneTag");
  r.sBindBone = Text(el, "EmitBone");
  r.vOffset = GameUtils::String2Vector3(Text(el, "Offset"));
  r.vDir = GameUtils::String2Vector3(Text(el, "Dir"));
  std::string_view type = Text(el, "TargetType");
  if (type == "select") {
    r.eTargetType = eShootTargetTypeConf::target_select;
    // TargetIndex is read only for "select"; with any other type nTargetSel stays 0. An unknown or
    // missing type leaves the target type at none.
    r.nTargetSel = XmlUtils::XmlGetAttr_Int(el, "TargetIndex", 0);
  } else if (type == "last_hit") {
    r.eTargetType = eShootTargetTypeConf::last_hit;
  }
  return r;
}

PlayerActForceFieldConf PlayerActConfMgr::_ParseForceField(pugi::xml_node el) {
  // This frame is not raised to 0.1, so a missing one stays 0. The field's own settings come from
  // the same element.
  return PlayerActForceFieldConf{XmlUtils::XmlGetAttr_Float(el, "frame", 0), ForceFieldConf::ParseXml(el)};
}

PlayerActEffectConf PlayerActConfMgr::_ParseEffect(pugi::xml_node el) {
  PlayerActEffectConf r;
  r.fFrame = FrameAtLeast(el);
  r.sEffectPrefab = Text(el, "Effect");
  r.sBindTag = Text(el, "BindBone");
  r.m_bHitStop = IntOne(el, "HitStop");
  r.nBindPos = XmlUtils::XmlGetAttr_Int(el, "BindPos", -1);
  r.m_vOffset = GameUtils::String2Vector3(Text(el, "Offset"));
  r.nHideFromOther = XmlUtils::XmlGetAttr_Int(el, "HideFromOther", 0);
  return r;
}

PlayerActScreenEffectConf PlayerActConfMgr::_ParseScreenEffect(pugi::xml_node el) {
  // The values fill the struct by position, so their order must follow its field declarations. The
  // explicit std::string is required because a string_view does not convert implicitly.
  return PlayerActScreenEffectConf{FrameAtLeast(el), std::string(Text(el, "Effect")),
                                   XmlUtils::XmlGetAttr_Int(el, "HideFromOther", 0)};
}

PlayerActUIEffectConf PlayerActConfMgr::_ParseUIEffect(pugi::xml_node el) {
  return PlayerActUIEffectConf{FrameAtLeast(el), std::string(Text(el, "Effect")),
                               XmlUtils::XmlGetAttr_Int(el, "HideFromOther", 0)};
}

PlayerActUstate PlayerActConfMgr::_ParseUstate(pugi::xml_node el) {
  PlayerActUstate r;
  r.fFrame = FrameAtLeast(el);
  r.nID = XmlUtils::XmlGetAttr_Int(el, "id", 0);
  r.fDuration = XmlUtils::XmlGetAttr_Float(el, "Duration", 0);
  // A missing Strength means 1, while a missing Duration means 0.
  r.fStrength = XmlUtils::XmlGetAttr_Float(el, "Strength", 1);
  return r;
}

PlayerActSkillUstate PlayerActConfMgr::_ParseSkUstate(pugi::xml_node el) {
  return PlayerActSkillUstate{FrameAtLeast(el), XmlUtils::XmlGetAttr_Int(el, "id", 0)};
}

PlayerActScriptCallConf PlayerActConfMgr::_ParseScriptCall(pugi::xml_node el) {
  // Also serves the calls nested in sub-acts, state switches and exit rules, so those get the 0.1
  // minimum frame too, even when they give no frame.
  return PlayerActScriptCallConf{FrameAtLeast(el), std::string(Text(el, "function")), std::string(Text(el, "param"))};
}

PlayerActHidePart PlayerActConfMgr::_ParseHidePart(pugi::xml_node el) {
  PlayerActHidePart r;
  Window(el, r);
  r.sPart = Text(el, "part");
  return r;
}

PlayerGhostConf PlayerActConfMgr::_ParseGhostConf(pugi::xml_node el) {
  PlayerGhostConf r;
  r.fFrame = FrameAtLeast(el);
  PlayerGhostStartParam& g = r.gsp;
  // Style and HidePart ignore case. Any style but "alphacolor", a missing one included, selects
  // the textured variant, and an unknown part hides nothing.
  g.eStyle = engine::AsciiLower(Text(el, "Style")) == "alphacolor" ? PlayerGhostStartParam::S_ALPHA_COLOR
                                                      : PlayerGhostStartParam::S_ALPHA_COLOR_TEX;
  std::string hide = engine::AsciiLower(Text(el, "HidePart"));
  g.eHide = hide == "body" ? PlayerGhostStartParam::HP_BODY
                           : (hide == "weapon" ? PlayerGhostStartParam::HP_WEAPON : PlayerGhostStartParam::HP_NONE);
  g.cStart = GameUtils::StringHex2Color(Text(el, "ColorStart"));
  g.cEnd = GameUtils::StringHex2Color(Text(el, "ColorEnd"));
  g.fLifeTime = XmlUtils::XmlGetAttr_Float(el, "LifeTime", 0);
  g.fScaleStart = XmlUtils::XmlGetAttr_Float(el, "ScaleStart", 1);
  g.fScaleEnd = XmlUtils::XmlGetAttr_Float(el, "ScaleEnd", 1);
  g.sAnm = Text(el, "AnmOverride");
  g.fAnmFrame = XmlUtils::XmlGetAttr_Float(el, "AnmFrameOverride", 0);
  g.vOffset = GameUtils::String2Vector3(Text(el, "Offset"));
  g.bFollowMove = ExactOne(el, "FollowMove");
  return r;
}

PlayerActStateExitConf PlayerActConfMgr::_ParseExitConf(pugi::xml_node el) {
  PlayerActStateExitConf r;
  // Takes the first two numbers of a longer TimeRange; with fewer than two the rule is kept with a
  // 0..0 window. The two state filters are independent, and each is none when its list has no
  // items.
  WindowFromTwoOrMore(el, r);
  r.mapAllowStateParams = IntSet(el, "DestState");
  r.mapDisallowStateParams = IntSet(el, "NoDestState");
  if (pugi::xml_node sc = XmlUtils::XmlGetOneChildElement(el, "ScriptCall")) r.mScriptCall = _ParseScriptCall(sc);
  return r;
}

PlayerBoundsPushConf PlayerActConfMgr::_ParseBoundsPushConf(pugi::xml_node el) {
  PlayerBoundsPushConf r;
  r.fFrame = FrameAtLeast(el);
  r.fPushX = XmlUtils::XmlGetAttr_Float(el, "x", 0);
  r.fPushZ = XmlUtils::XmlGetAttr_Float(el, "z", 0);
  r.nPushXFaceType = XmlUtils::XmlGetAttr_Int(el, "facetype", 0);
  return r;
}

PlayerActGrabConf PlayerActConfMgr::_ParseGrabConf(pugi::xml_node el) {
  PlayerActGrabConf r;
  Window(el, r);
  // Looks at direct children only. Control entries keep document order and are not sorted, so the
  // document has to list them by ascending frame for GetPosAndStatesByFrame to blend properly. Of
  // several GrabEnd or GrabInterrupt elements the first counts.
  for (pugi::xml_node n = el.first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    std::string_view tag = n.name();
    if (tag == "GrabControl")
      r.arFrame.push_back(_ParseGrabCtrl(n));
    else if (tag == "GrabDamage")
      r.arDamage.push_back(_ParseGrabDamage(n));
    else if (tag == "GrabEnd" && !r.mEndConf)
      r.mEndConf = _ParseGrabEnd(n);
    else if (tag == "GrabInterrupt" && !r.mInterruptConf)
      r.mInterruptConf = _ParseGrabEnd(n);
  }
  return r;
}

PlayerActGrabControlFrameConf PlayerActConfMgr::_ParseGrabCtrl(pugi::xml_node el) {
  PlayerActGrabControlFrameConf r;
  r.frame = XmlUtils::XmlGetAttr_Float(el, "frame", 0);
  r.nStateParam = XmlUtils::XmlGetAttr_Int(el, "Act", 0);
  r.nSubAct = XmlUtils::XmlGetAttr_Int(el, "SubAct", 0);
  // XML names are case-sensitive: "Frame" here is the frame to jump to within the sub-act, while
  // "frame" above places the entry on the grab's time track.
  r.fSubActFrame = XmlUtils::XmlGetAttr_Float(el, "Frame", 0);
  r.vOffset = GameUtils::String2Vector3(Text(el, "Offset"));
  r.bInvertFace = ExactOne(el, "InvertFace");
  return r;
}

PlayerActGrabDamageConf PlayerActConfMgr::_ParseGrabDamage(pugi::xml_node el) {
  return PlayerActGrabDamageConf{XmlUtils::XmlGetAttr_Float(el, "frame", 0), XmlUtils::XmlGetAttr_Int(el, "HitPro", 0)};
}

PlayerActGrabEndConf PlayerActConfMgr::_ParseGrabEnd(pugi::xml_node el) {
  // Shared by GrabEnd and GrabInterrupt, which carry the same two attributes.
  return PlayerActGrabEndConf{XmlUtils::XmlGetAttr_Int(el, "HitPro", 0), ExactOne(el, "InvertFace")};
}
