#pragma once
// The process-wide queue of web requests: callers start a GET or POST with a tag, the
// queue is polled once per frame (DoUpdate, the last step of Client.Update), and every
// completion or final failure is announced to all listeners, which read the answer inside
// the announcement: the transfer is released right after. A failed request with repeats
// left is sent again, each time at least 1 s (real time) after the previous send.
// Main thread only; the transfers run in the platform's HTTP client.
//
// A request that is being announced no longer counts as in flight: a listener that asks
// again for the same URL and tag gets a new request instead of the finishing one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FunctionParamSet.h"
#include "core/ListenerList.h"
#include "platform/net/HttpClient.h"

class WWWNotifier {
 public:
  class WWWRequest {
   public:
    std::string sURL;
    std::string sTag;
    std::unique_ptr<net::HttpRequest> www;  // none once announced
    std::optional<FunctionParamSet> fps;
    std::optional<std::vector<uint8_t>> sendbuf;  // the POST body; none for a GET
    float fSendStamp = 0;
    float fRecvStamp = 0;
    int32_t nRepeatOnError = 0;

    bool IsDone() const { return !www || www->IsDone(); }
    std::string Error() const { return www ? www->Error() : std::string(); }
    std::string RecvText() const { return www ? www->Text() : std::string(); }

   private:
    friend class WWWNotifier;
    bool bAnnounced = false;
  };

  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnWWWDone(WWWRequest& req) = 0;
    virtual void OnWWWError(WWWRequest& req) = 0;
  };

  static void AddListener(Listener* listener);
  static void RemoveListener(Listener* listener);
  static void RemoveAllListener();

  // Starts a GET, or returns the request in flight with the same URL and tag.
  static std::shared_ptr<WWWRequest> AddRequest(const std::string& sURL, const std::string& sTag,
                                                const FunctionParamSet* fps = nullptr);
  // Starts a POST of `buf`; every call starts a new request.
  static std::shared_ptr<WWWRequest> AddRequestBuf(const std::string& sURL, const std::string& sTag,
                                                   std::vector<uint8_t> buf, const FunctionParamSet* fps = nullptr);
  static void DoUpdate();

  static inline std::vector<std::shared_ptr<WWWRequest>> lstReq;
  // The listeners in registration order (entries removed during an announcement read as null).
  static const std::vector<Listener*>& lstListener() { return mListeners.Items(); }

 private:
  static inline ListenerList<Listener> mListeners;

  static void Start(WWWRequest& req);
  static void Announce(WWWRequest& req, bool done);
};
