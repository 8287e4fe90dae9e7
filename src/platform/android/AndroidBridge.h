#pragma once
// The bridge to the Android activity: named method calls into the current activity, and
// callbacks that the activity's SDK delivers by method name to a named scene object.
// Headless: every call is recorded (tests read them) and handed to the installed SDK
// stand-in; callbacks are queued and delivered at Pump, once per frame, on the main thread.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace android {

using CallArg = std::variant<std::string, int32_t>;

struct MethodCall {
  std::string name;
  std::vector<CallArg> args;
};

struct Callback {
  std::string object;
  std::string method;
  std::string payload;
};

class Activity {
 public:
  // The activity of the process.
  static Activity& Current();

  // Records the call and hands it to the SDK (when one is installed). An exception of the
  // SDK reaches the caller.
  void CallMethod(const std::string& name, std::vector<CallArg> args = {});
  // Methods that answer a text ("getPackageName"); recorded like the others.
  std::string CallStringMethod(const std::string& name);

  const std::vector<MethodCall>& Calls() const { return mCalls; }
  void ClearCalls() { mCalls.clear(); }

  // The SDK behind the activity: sees each call after it was recorded.
  using Sdk = std::function<void(const MethodCall&)>;
  void SetSdk(Sdk sdk) { mSdk = std::move(sdk); }

  std::string packageName = "com.zorvik.client";

 private:
  std::vector<MethodCall> mCalls;
  Sdk mSdk;
};

// Callbacks by name into named objects ("Platform"): a receiver registers under its object
// name; SendMessage queues, Pump delivers in order. A callback for a name nobody registered
// is dropped at Pump.
class Messages {
 public:
  using Receiver = std::function<void(const std::string& method, const std::string& payload)>;
  static void Register(const std::string& object, Receiver r);
  static void Unregister(const std::string& object);
  static void SendMessage(const std::string& object, const std::string& method, const std::string& payload);
  static void Pump();
  static size_t Pending() { return sQueue.size(); }
  static void Clear();

 private:
  static inline std::map<std::string, Receiver> sReceivers;
  static inline std::deque<Callback> sQueue;
};

}  // namespace android
