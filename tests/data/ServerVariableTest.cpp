/*
 * Follows server variables and set-event answers from a decoded message to the stored record and
 * the registered listeners, and pins how the messages look as bytes. The fixture empties two
 * shared singletons around each test and points the shop flag at a log which the recorders also
 * write to, so one vector comparison checks content and order together. Tests enter through
 * DataMsgHandler or call the manager directly, then read back the store, the listener list and the
 * log. The parser and wire tests at the end use no listeners and compare fields and serialized
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/def/RecordParser.h"
#include "ConfTestSupport.h"
#include "Msg/GetTimer.pb.h"
#include "Msg/LoadVariables.pb.h"
#include "Msg/SaveVariable.pb.h"
#include "Msg/SetContainers.pb.h"
#include "data/ProtoUtils.h"
#include "data/ServerVariableMgr.h"
#include "data/SetEventNotifier.h"

namespace {

using conftest::ConfTest;

// Arguments left at zero add no bytes when serialized: WireForms expects Var(804001, 3) to hold
// the index and val_i alone.
Def::Variable Var(int idx, int val_i, int64_t val_i64 = 0, int stamp = 0) {
  Def::Variable v;
  v.set_idx(idx);
  v.set_val_i(val_i);
  v.set_val_i64(val_i64);
  v.set_stamp(stamp);
  return v;
}

// One object serves both listener interfaces, and the log is held by reference so that several
// recorders interleave in one sequence. The managers keep raw pointers to recorders that are
// locals of a test, so nothing may notify between the end of a test body and TearDown.
struct Recorder : ServerVariableMgr::Listener, SetEventNotifier::Listener {
  Recorder(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
  void OnVariableUpdate(const Def::Variable& v) override {
    log.push_back(name + ":" + std::to_string(v.idx()) + "=" + std::to_string(v.val_i()));
    // The hook runs after the entry is logged, so a hook that throws or removes a listener still
    // leaves proof of the call.
    if (onCall) onCall();
  }
  void OnSetEvent(const Msg::SetEvent::Res& r) override {
    log.push_back(name + ":evt" + std::to_string(r.evt()) + "/" + std::to_string(r.code()));
    if (onCall) onCall();
  }
  std::string name;
  std::vector<std::string>& log;
  std::function<void()> onCall;
};

class VariableTest : public ConfTest {
 protected:
  void SetUp() override {
    ConfTest::SetUp();
    vm.mapVars.clear();
    vm.RemoveAllListener();
    sen.RemoveAllListener();
    // The lambda captures the fixture, so TearDown has to clear this static hook before the log is
    // gone.
    ServerVariableMgr::RaiseShopUpdateFlag = [this] { log.push_back("shop"); };
  }
  void TearDown() override {
    vm.mapVars.clear();
    vm.RemoveAllListener();
    sen.RemoveAllListener();
    ServerVariableMgr::RaiseShopUpdateFlag = {};
    ConfTest::TearDown();
  }
  ServerVariableMgr& vm = ServerVariableMgr::Instance();
  SetEventNotifier& sen = SetEventNotifier::Instance();
  std::vector<std::string> log;
};

TEST_F(VariableTest, LastRecordPerIndexWinsAndListenersHearEachInOrder) {
  Recorder a("a", log), b("b", log);
  vm.AddListener(&a);
  vm.AddListener(&b);
  vm.AddListener(&a);  // added twice: called twice
  Msg::GetVariables::Res res;
  *res.add_var() = Var(805002, 1, 0, 11);
  *res.add_var() = Var(805002, 2, 77, 22);
  DataMsgHandler::_GetVariables(res);
  // Two records times three registrations give six entries, and the whole list hears the first
  // record before the second is announced.
  EXPECT_EQ(log, (std::vector<std::string>{"a:805002=1", "b:805002=1", "a:805002=1", "a:805002=2", "b:805002=2", "a:805002=2"}));
  EXPECT_EQ(vm.GetVal(805002, -1), 2);
  EXPECT_EQ(vm.GetLongVal(805002, -1), 77);
  EXPECT_EQ(vm.GetStamp(805002, -1), 22);
  // An index with no record returns the caller's fallback, here -9.
  EXPECT_EQ(vm.GetStamp(805003, -9), -9);
  EXPECT_EQ(vm.GetLongVal(805003, -9), -9);
  EXPECT_EQ(vm.GetByIndex(805003), nullptr);
  // A newer record replaces the old one whole.
  Def::Variable named = Var(805002, 0);
  named.set_name("n");
  vm.AddUpdate(named);
  // The earlier record held 77 here. Zero, rather than 77 or the fallback -1, shows that fields
  // are not merged and that a stored zero counts as a value.
  EXPECT_EQ(vm.GetLongVal(805002, -1), 0);
  EXPECT_EQ(vm.GetByIndex(805002)->name(), "n");
}

TEST_F(VariableTest, ShopFlagAfterListenersForShopIndexesOnly) {
  Recorder a("a", log);
  vm.AddListener(&a);
  // 804000 and 804004 lie just outside the range that raises the flag, so both ends are checked.
  for (int idx : {804001, 804002, 804003, 804004, 804000}) vm.AddUpdate(Var(idx, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"a:804001=0", "shop", "a:804002=0", "shop", "a:804003=0", "shop", "a:804004=0",
                                           "a:804000=0"}));
}

// The record itself is well formed, so the nonzero code alone keeps it out of the store.
TEST_F(VariableTest, ErrorCodeStoresNothing) {
  Msg::GetVariables::Res res;
  res.set_code(10060001);
  *res.add_var() = Var(1, 1);
  DataMsgHandler::_GetVariables(res);
  EXPECT_EQ(errorCodes, std::vector<std::string>{"T1064:10060001"});
  EXPECT_EQ(vm.GetByIndex(1), nullptr);
}

TEST_F(VariableTest, RemovalDuringANoticeIsSafe) {
  Recorder a("a", log), b("b", log), c("c", log);
  for (auto* l : {&a, &b, &c}) vm.AddListener(l);
  // The first listener removes the second while the list is being walked. The second must be
  // skipped in that same notice and the third still reached; at the next update the hook removes
  // an entry that is already absent.
  a.onCall = [&] { vm.RemoveListener(&b); };
  vm.AddUpdate(Var(1, 1));
  vm.AddUpdate(Var(1, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"a:1=1", "c:1=1", "a:1=2", "c:1=2"}));
  EXPECT_EQ(vm.lstListener().size(), 2u);
  vm.RemoveListener(&b);  // absent: nothing
  vm.RemoveListener(&a);
  EXPECT_EQ(vm.lstListener(), std::vector<ServerVariableMgr::Listener*>{&c});
}

TEST_F(VariableTest, ThrowingListenerStopsTheNotice) {
  Recorder a("a", log), b("b", log);
  vm.AddListener(&a);
  vm.AddListener(&b);
  a.onCall = [] { throw std::runtime_error("listener failed"); };
  // The exception leaves through AddUpdate. The second listener hears nothing and no "shop" entry
  // follows, although 804001 raises that flag, yet the value reads 5 because it is stored before
  // the notice.
  EXPECT_THROW(vm.AddUpdate(Var(804001, 5)), std::runtime_error);
  EXPECT_EQ(log, std::vector<std::string>{"a:804001=5"});
  EXPECT_EQ(vm.GetVal(804001, 0), 5);
  a.onCall = {};
  vm.RemoveListener(&a);  // the list is usable after the failure
  vm.AddUpdate(Var(2, 2));
  EXPECT_EQ(log.back(), "b:2=2");
}

TEST_F(VariableTest, SetEventReachesListenersOnceEachAfterTheErrorText) {
  Recorder a("a", log), b("b", log);
  sen.AddListener(&a);
  sen.AddListener(&a);
  sen.AddListener(&b);
  // Three additions leave two entries: this notifier ignores a repeated listener, while the
  // variable manager calls it twice.
  EXPECT_EQ(sen.lstListener().size(), 2u);
  int hidden = 0;
  DataMsgHandler::HideWaitBlock = [&] { ++hidden; };
  DataMsgHandler::OnRecvErrorCode = [&](const std::string& ctx, int32_t code) { log.push_back("err[" + ctx + "]" + std::to_string(code)); };
  Msg::SetEvent::Res res;
  res.set_evt(206102);
  res.set_code(10500001);
  DataMsgHandler::_HandleSetEvent(res);
  res.set_code(0);
  a.onCall = [&] { sen.RemoveListener(&b); };
  DataMsgHandler::_HandleSetEvent(res);
  EXPECT_EQ(hidden, 2);
  // Code 0 adds no error line but still reaches the listeners. The second recorder is missing from
  // the last notice because the first removed it during that call. The wait block is hidden for
  // the failure and the success alike.
  EXPECT_EQ(log, (std::vector<std::string>{"err[]10500001", "a:evt206102/10500001", "b:evt206102/10500001", "a:evt206102/0"}));
  EXPECT_EQ(sen.lstListener().size(), 1u);
}

TEST_F(VariableTest, SetEventParsers) {
  Msg::SetEvent::Res r;
  r.set_evt(100710);
  r.set_arg_str("1.2.3.4:5");
  r.mutable_event()->set_arg_64(9);
  // 0x20 is number 4 with a varint, 0x01 its value. Equal bytes after parsing show the unknown
  // field was dropped rather than carried along.
  std::string bytes = r.SerializeAsString() + std::string("\x20\x01", 2);  // undeclared number 4
  Msg::SetEvent::Res back = ProtoUtils::SetEventRes_ParseBuf(bytes);
  EXPECT_EQ(back.SerializeAsString(), r.SerializeAsString());
  // 0x32 opens number 6 as a length-delimited field and 0x09 promises nine bytes that do not
  // follow, so the parse must fail.
  EXPECT_THROW(ProtoUtils::SetEventRes_ParseBuf(std::string("\x32\x09", 2)), std::runtime_error);

  // The 64-bit number arrives as a JSON string and the unknown key "extra" is ignored.
  Msg::SetEvent::Res j = ProtoUtils::SetEventRes_ParseJson(R"({"evt": 206102, "argStr": "a:1", "event": {"arg64": "7"}, "extra": 1})");
  EXPECT_EQ(j.evt(), 206102);
  EXPECT_EQ(j.arg_str(), "a:1");
  EXPECT_EQ(j.event().arg_64(), 7);
  EXPECT_EQ(ProtoUtils::SetEventRes_ParseJson("{}").evt(), 0);
  EXPECT_THROW(ProtoUtils::SetEventRes_ParseJson("{"), std::runtime_error);
}

// The variable messages share one record but number its list differently.
TEST(VariableMessages, WireForms) {
  Def::Variable v = Var(804001, 3);
  // 0x10 is number 2 and 0x28 number 5, both varints. A1 89 31 gives 33 + 9*128 + 49*16384 =
  // 804001.
  EXPECT_EQ(v.SerializeAsString(), std::string("\x10\xA1\x89\x31\x28\x03", 6));
  Msg::GetVariables::Res g;
  *g.add_var() = v;
  Msg::LoadVariables::Res l;
  *l.add_var() = v;
  Msg::SaveVariable::Req s;
  *s.add_var() = v;
  // The leading 0x06 is the length of the record. The tags put before it below, 0x22, 0x1A and
  // 0x12, are numbers 4, 3 and 2 of the same length-delimited kind.
  std::string body("\x06\x10\xA1\x89\x31\x28\x03", 7);
  EXPECT_EQ(g.SerializeAsString(), "\x22" + body);
  EXPECT_EQ(l.SerializeAsString(), "\x1A" + body);
  EXPECT_EQ(s.SerializeAsString(), "\x12" + body);
  // The list under number 3 is undeclared in GetVariables.Res and is dropped.
  Msg::GetVariables::Res wrong;
  ASSERT_TRUE(RecordParser::ParseFrom(wrong, l.SerializeAsString()));
  EXPECT_EQ(wrong.var_size(), 0);
  EXPECT_EQ(wrong.ByteSizeLong(), 0u);

  Msg::GetTimer::Req tq;
  tq.set_idx(5);
  EXPECT_EQ(tq.SerializeAsString(), std::string("\x10\x05", 2));
  Msg::GetTimer::Res tr;
  tr.set_idx(5);
  tr.set_stamp(300);
  // AC 02 is the varint for 300: 44 + 2*128.
  EXPECT_EQ(tr.SerializeAsString(), std::string("\x18\x05\x20\xAC\x02", 5));
  Msg::SetContainers::Res sc;
  sc.set_role(7);
  auto* c = sc.add_ctner();
  c->set_oper(1);
  c->set_cid(2);
  EXPECT_EQ(sc.SerializeAsString(), std::string("\x18\x07\x22\x04\x08\x01\x10\x02", 8));
  EXPECT_EQ(Msg::Container::descriptor()->full_name(), "Msg.Container");
}

}  // namespace
