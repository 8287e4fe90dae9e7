/*
 * Describes the social managers to Lua as classes whose methods are small lambdas around the C++
 * calls. Records leave as tables through Row and Rows and come back through ScriptRecord, which
 * fills a fresh message, so a script works on copies and not on the managers' own records. Mail
 * lists are the exception: they go out as objects, either the manager's own list or a newly built
 * one. DescribeClasses is the entry point and runs the friend, mail and guild parts after the team
 * and chat classes.
 */
#include "features/social/SocialManagersLua.h"

#include <limits>
#include <optional>
#include <stdexcept>

#include "features/social/ChatMgr.h"
#include "features/social/FriendManager.h"
#include "features/social/GuildManager.h"
#include "features/social/MailManager.h"
#include "features/social/TeamMgr.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"
#include "script/ProtoLua.h"

namespace {

using ConfRowLua::Row;
using ConfRowLua::Rows;

// A record a script hands back: its table filled into the message (nil for none).
template <class M>
std::optional<M> ScriptRecord(const lua::LuaValue& v) {
  // Nil means "no record" and is a normal answer, while any other value that is not a table is a
  // script mistake and raises an error.
  if (v.IsNil()) return std::nullopt;
  if (!v.IsTable()) throw std::invalid_argument("a record table is expected");
  M m;
  ProtoLua::FromLua(v.ToTable(), m);
  return m;
}

// The stored mail a script's copy names, so that a request reads the current status; the
// copy itself when the mailbox no longer holds that id.
std::optional<Def::Mail> StoredMail(MailManager& mgr, const lua::LuaValue& v, MailPtr& keep) {
  std::optional<Def::Mail> copy = ScriptRecord<Def::Mail>(v);
  // FindByID goes by the id alone, so the other fields of the script's table play no part in
  // finding the stored mail. A nil argument leaves keep untouched.
  if (copy) keep = mgr.FindByID(copy->id());
  return copy;
}

// Calls send with the stored mail if there is one, else with the script's copy, else with null
// when the script passed nil. Both records are owned by locals of this function, so the pointer
// must not be kept after send returns.
template <class F>
void WithMail(MailManager& mgr, const lua::LuaValue& v, F send) {
  MailPtr stored;
  const std::optional<Def::Mail> copy = StoredMail(mgr, v, stored);
  send(stored ? stored.get() : copy ? &*copy : nullptr);
}

// Moves a filtered list into shared ownership, so that the object given to Lua does not depend on
// a local of the call that built it.
std::shared_ptr<MailList> SharedMailList(MailList l) { return std::make_shared<MailList>(std::move(l)); }

// Describes the friend list. Lookups return a row for one role, requests are passed straight on to
// the manager, and the methods that take a relation rebuild it from the script's table first.
void DescribeFriends() {
  using F = FriendManager;
  lua::Class<F>("FriendManager")
      .ReadOnly("lstFriends", [](F& m) { return Rows(m.lstFriends); })
      .ReadOnly("recordStamp", [](F& m) { return m.recordStamp; })
      .Method("GetFriendCount", [](F& m) { return int64_t(m.GetFriend().size()); })
      // Without an id the whole list, with one the relation about that role.
      .Method("GetFriend",
              [](F& m, lua::LuaValues id) -> lua::LuaValue {
                // The variable argument list lets one Lua name serve both C++ forms; an explicit
                // nil counts the same as a missing id.
                if (id.empty() || id[0].IsNil()) return Rows(m.lstFriends);
                return Row(m.GetFriend(id[0].ToInt64()));
              })
      .Method("GetFriendId",
              [](F&, lua::LuaValue fr) {
                const auto b = ScriptRecord<Def::Buddy>(fr);
                // A nil relation answers 0 instead of raising an error.
                return b ? F::GetFriendId(*b) : int64_t{0};
              })
      .Method("GetBlackFriend", [](F& m, int64_t id) { return Row(m.GetBlackFriend(id)); })
      .Method("IsInBlackList", [](F& m, int64_t id) { return m.IsInBlackList(id); })
      .Method("GetFriendsByStatus", [](F& m, int32_t stt) { return Rows(m.GetFriendsByStatus(stt)); })
      // A script's records are copies: one relation id is one record.
      .Method("CompareCombat",
              [](F&, lua::LuaValue a, lua::LuaValue b) {
                const auto ra = ScriptRecord<Def::Buddy>(a), rb = ScriptRecord<Def::Buddy>(b);
                // The two rebuilt records have different addresses even when they describe the
                // same relation, so sameness has to be decided by id before the pointers go to
                // CompareCombat. Two copies of relation 7 thus compare as 0. A nil argument skips
                // this test and is passed on as null.
                if (ra && rb && ra->id() == rb->id()) return 0;
                return F::CompareCombat(ra ? &*ra : nullptr, rb ? &*rb : nullptr);
              })
      .Method("ReqAddNewFriend", [](F& m, int64_t id, std::string name) { m.ReqAddNewFriend(id, name); })
      .Method("ReqDelFriend", [](F& m, int64_t id) { m.ReqDelFriend(id); })
      .Method("ReqRefuseAddFriend", [](F& m, int64_t id) { m.ReqRefuseAddFriend(id); })
      .Method("ReqAgreeAddFriend", [](F& m, int64_t id) { m.ReqAgreeAddFriend(id); });
}

// Describes the mail list first and then the mail manager, whose list members are handed out as
// objects of that class.
void DescribeMail() {
  using L = MailList;
  lua::Class<L>("MailList")
      .ReadOnly("lstMail", [](L& l) { return Rows(l.lstMail); })
      // Both negative: the list itself, as the filter's contract says.
      .Method("GetByTypeAndStatus",
              [](L& l, int32_t tpMin, int32_t tpMax, int32_t st) -> lua::LuaValue {
                // A script that sorts or extends the result changes this very list in that case.
                // With a status of 0 or more, or an upper type of 0 or more, it gets a separate
                // list whose order it can change without touching this one.
                if (tpMax < 0 && st < 0) return lua::LuaValue::Object(&l);
                return lua::LuaValue::Object(SharedMailList(l.GetByTypeAndStatus(tpMin, tpMax, st)));
              })
      .Method("GetByType",
              [](L& l, int32_t tpMin, int32_t tpMax) -> lua::LuaValue {
                // The same rule without a status: a negative upper type alone selects the list
                // itself, and any other value builds a new list.
                if (tpMax < 0) return lua::LuaValue::Object(&l);
                return lua::LuaValue::Object(SharedMailList(l.GetByType(tpMin, tpMax)));
              })
      .Method("GetNewMails", [](L& l) { return SharedMailList(l.GetNewMails()); })
      .Method("GetReadedMails", [](L& l) { return SharedMailList(l.GetReadedMails()); })
      .Method("GetAllAvaliableMails", [](L& l) { return SharedMailList(l.GetAllAvaliableMails()); })
      .Method("GetMailByReadAndItem",
              [](L& l, int32_t nIsNew, int32_t nCanExtract) {
                return SharedMailList(l.GetMailByReadAndItem(nIsNew, nCanExtract));
              })
      .Method("GetANewMail", [](L& l) { return Row(l.GetANewMail()); })
      .Method("GetAExtractableMail", [](L& l) { return Row(l.GetAExtractableMail()); })
      .Method("FindByID", [](L& l, int64_t id) { return Row(l.FindByID(id)); })
      .Method("SortByTime", [](L& l) { l.SortByTime(); })
      .Method("AddList", [](L& l, L* other) {
        // A nil argument arrives as null and adds nothing.
        if (other) l.AddList(*other);
      });
  using M = MailManager;
  // Builds the Lua form of a mail predicate: the script's table is rebuilt as a mail and tested,
  // and nil answers false. The function pointer is captured by value because the returned lambda
  // is called long after this helper has gone out of scope.
  const auto test = [](bool (*pred)(const Def::Mail&)) {
    return [pred](M&, lua::LuaValue ml) {
      const auto m = ScriptRecord<Def::Mail>(ml);
      return m && pred(*m);
    };
  };
  // The normal and special lists are given by address, so a script sees the manager's own lists
  // and sorting one there reorders it for C++ readers too. The three requests go through WithMail
  // to act on the stored mail where possible.
  lua::Class<M>("MailManager")
      .ReadOnly("mNormalMails", [](M& m) { return &m.mNormalMails; })
      .Method("GetSpecialMailList", [](M& m) { return &m.GetSpecialMailList(); })
      .Method("FindByID", [](M& m, int64_t id) { return Row(m.FindByID(id)); })
      .Method("IsInvalidMail", test(&M::IsInvalidMail))
      .Method("IsNewMail", test(&M::IsNewMail))
      .Method("MailHasItem", test(&M::MailHasItem))
      .Method("MailCanExtractItem", test(&M::MailCanExtractItem))
      .Method("MailToString",
              [](M&, lua::LuaValue ml) {
                const auto m = ScriptRecord<Def::Mail>(ml);
                // Nil gives an empty text.
                return m ? M::MailToString(*m) : std::string();
              })
      .Method("MarkMailRead",
              [](M& m, lua::LuaValue ml) { WithMail(m, ml, [&](const Def::Mail* p) { m.MarkMailRead(p); }); })
      .Method("SendGetMailItem",
              [](M& m, lua::LuaValue ml) { WithMail(m, ml, [&](const Def::Mail* p) { m.SendGetMailItem(p); }); })
      .Method("SendDelMail",
              [](M& m, lua::LuaValue ml) { WithMail(m, ml, [&](const Def::Mail* p) { m.SendDelMail(p); }); })
      .Method("CheckRewardByMailType", [](M& m, int32_t type) { return m.CheckRewardByMailType(type); });
}

// Describes the guild manager: scene numbers, guild and member lookups, counters, dungeon state
// and requests. Methods that need no instance data ignore the manager argument and call the static
// function.
void DescribeGuild() {
  using G = GuildManager;
  lua::Class<G>("GuildManager")
      .ReadOnly("nLobbySceneId", [](G& m) { return m.nLobbySceneId; })
      .ReadOnly("nGuildSceneId", [](G& m) { return m.nGuildSceneId; })
      .ReadOnly("nGuildDungeonSceneId", [](G& m) { return m.nGuildDungeonSceneId; })
      .ReadOnly("nGuildWarSceneId", [](G& m) { return m.nGuildWarSceneId; })
      .ReadOnly("nGuildWarLine", [](G& m) { return m.nGuildWarLine; })
      .ReadOnly("CurGuild", [](G& m) { return Row(m.CurGuild()); })
      .Property(
          "lstGuild", [](G& m) { return Rows(m.lstGuild()); },
          [](G& m, lua::LuaTable t) {
            // The new list is built completely before it is handed over, so an entry that is not a
            // table raises an error while the manager still holds its old guilds. Nil entries are
            // skipped, and an invalid table results in an empty list.
            std::vector<Def::Guild> guilds;
            if (t.IsValid())
              for (int64_t i = 1, n = t.Length(); i <= n; ++i)
                if (auto g = ScriptRecord<Def::Guild>(t.Get(i))) guilds.push_back(std::move(*g));
            m.lstGuild(std::move(guilds));
          })
      // Lua numbers do not tell a 64-bit id from a guild number: the id is tried first.
      .Method("FindByID",
              [](G& m, int64_t id) {
                const Def::Guild* g = m.FindByID(id);
                // The range check keeps the cast from cutting a large id down to some other
                // guild's number: 4294967338 would become 42. An id of 42 itself is looked up as a
                // 64-bit id first and as a number only if that finds nothing.
                if (!g && id >= std::numeric_limits<int32_t>::min() && id <= std::numeric_limits<int32_t>::max())
                  g = m.FindByID(int32_t(id));
                // Both lookups may fail, so Row receives null here for an unknown guild.
                return Row(g);
              })
      .Method("FindMemberByID", [](G& m, int64_t id) { return Row(m.FindMemberByID(id)); })
      .Method("GetGuildCounter", [](G& m, int32_t type) { return Row(m.GetGuildCounter(type)); })
      .Method("GetCounterNum", [](G& m, int32_t type, int32_t def) { return m.GetCounterNum(type, def); })
      .Method("GetGuildMemberCounter",
              [](G& m, int64_t memb, int32_t type) { return Row(m.GetGuildMemberCounter(memb, type)); })
      .Method("GetGuildMemberCounterValue", [](G& m, int64_t memb, int32_t type,
                                               int32_t def) { return m.GetGuildMemberCounterValue(memb, type, def); })
      .Method("GetGuildSelfMemberCounter", [](G& m, int32_t type) { return Row(m.GetGuildSelfMemberCounter(type)); })
      .Method("GetGuildSelfMemberCounterValue",
              [](G& m, int32_t type, int32_t def) { return m.GetGuildSelfMemberCounterValue(type, def); })
      .Method("GetGuildTitleByMember",
              [](G&, lua::LuaValue member) {
                const auto mb = ScriptRecord<Def::Member>(member);
                // Nil is passed on as null, leaving the answer for "no member" to
                // GetGuildTitleByMember.
                return G::GetGuildTitleByMember(mb ? &*mb : nullptr);
              })
      .Method("GetGuildTitle", [](G& m) { return m.GetGuildTitle(); })
      .Method("GetGuildExp",
              [](G&, lua::LuaValue guild) {
                const auto g = ScriptRecord<Def::Guild>(guild);
                // Nil counts as a guild without experience and answers 0.
                return g ? G::GetGuildExp(*g) : 0;
              })
      .Method("GetGuildDungeonKey", [](G& m) { return m.GetGuildDungeonKey(); })
      .Method("IsGuildDungeonStartOn", [](G& m) { return m.IsGuildDungeonStartOn(); })
      .Method("IsGuildDungeonEnded", [](G& m) { return m.IsGuildDungeonEnded(); })
      .Method("GetGuildDungeonCountDown", [](G& m) { return m.GetGuildDungeonCountDown(); })
      .Method("GetGuildPVECounter",
              [](G&, int32_t index) -> lua::LuaValue {
                // The counter is a plain C++ struct and no message, so it is copied field by field
                // into a new table.
                const G::GuildPVECounter c = G::GetGuildPVECounter(index);
                lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
                // When no table can be created the script gets an empty value, so callers have to
                // test the result before indexing it.
                if (!t.IsValid()) return {};
                t.Set("nProcess", c.nProcess);
                t.Set("nReward", c.nReward);
                return t;
              })
      .Method("IsPVEPassed", [](G& m, int32_t index) { return m.IsPVEPassed(index); })
      .Method("IsPVEAPassed", [](G& m) { return m.IsPVEAPassed(); })
      .Method("IsPVEBPassed", [](G& m) { return m.IsPVEBPassed(); })
      .Method("IsPVECPassed", [](G& m) { return m.IsPVECPassed(); })
      .Method("GetGuildUstate",
              [](G&, int32_t id) -> lua::LuaValue {
                lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
                if (!t.IsValid()) return {};
                // Each text becomes a key of the table, so the script looks values up by text and
                // has no order to rely on; a text that came twice would keep the later value.
                for (const auto& [text, value] : G::GetGuildUstate(id)) t.Set(text, value);
                return t;
              })
      .Method("SendOperGuild", [](G& m, int32_t oper) { m.SendOperGuild(oper); })
      .Method("SendMatch", [](G&, int32_t mode) { G::SendMatch(mode); })
      .Method("SendCancelMatch", [](G&, int32_t mode) { G::SendCancelMatch(mode); });
}

}  // namespace

// Safe to call repeatedly: the static flag lets only the first call describe the classes.
void SocialManagersLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a nested call would return at once.
  done = true;
  // Only the match type and the two matchmaking requests are offered to scripts; the other team
  // requests stay in C++.
  lua::Class<TeamMgr>("TeamMgr")
      .ReadOnly("curMatchType", [](TeamMgr& m) { return int32_t(m.curMatchType); })
      .Method("SendBeginMatch", [](TeamMgr& m, int32_t idx) { m.SendBeginMatch(idx); })
      .Method("SendAbortMatch", [](TeamMgr& m) { m.SendAbortMatch(); });
  // A script's chat line is only chat: a "/" line would run as a command, "//" ones as Lua.
  lua::Class<ChatMgr>("ChatMgr")
      .Method("SendChat",
              [](ChatMgr& m, std::string msg, int32_t ch) {
                // rfind with position 0 looks at the first character only: "/x" is refused, "a/b"
                // passes, and so does an empty line.
                if (msg.rfind('/', 0) == 0) throw std::invalid_argument("a line beginning with \"/\" is refused");
                m.SendChat(msg, ch);
              })
      .Method("CheckHasNewChat", [](ChatMgr& m) { return m.CheckHasNewChat(); });
  DescribeFriends();
  DescribeMail();
  DescribeGuild();
}
