/*
 * Records calls into the activity and passes them to an installed SDK function, while messages
 * coming back wait in a queue until Pump hands them to the receiver of their object.
 */
#include "platform/android/AndroidBridge.h"

namespace android {

Activity& Activity::Current() {
  static Activity a;
  return a;
}

void Activity::CallMethod(const std::string& name, std::vector<CallArg> args) {
  mCalls.push_back({name, std::move(args)});
  if (mSdk) {
    // The SDK gets a copy because it may call CallMethod again, and a growing mCalls would move
    // the element a reference points to.
    MethodCall copy = mCalls.back();
    mSdk(copy);
  }
}

std::string Activity::CallStringMethod(const std::string& name) {
  mCalls.push_back({name, {}});
  if (name == "getPackageName") return packageName;
  return {};
}

void Messages::Register(const std::string& object, Receiver r) { sReceivers[object] = std::move(r); }
void Messages::Unregister(const std::string& object) { sReceivers.erase(object); }

void Messages::SendMessage(const std::string& object, const std::string& method, const std::string& payload) {
  sQueue.push_back({object, method, payload});
}

void Messages::Pump() {
  // Only what was queued before this pump: a receiver that queues more waits a frame.
  size_t n = sQueue.size();
  // The test for an empty queue covers a receiver that calls Clear, which leaves n larger than the
  // queue.
  while (n-- > 0 && !sQueue.empty()) {
    Callback cb = std::move(sQueue.front());
    sQueue.pop_front();
    auto it = sReceivers.find(cb.object);
    if (it != sReceivers.end() && it->second) {
      // Called through a copy, so that a receiver can unregister or replace itself without
      // destroying the function that is running.
      Receiver r = it->second;
      r(cb.method, cb.payload);
    }
  }
}

void Messages::Clear() {
  sQueue.clear();
  sReceivers.clear();
}

}  // namespace android
