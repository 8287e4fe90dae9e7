/*
 * Runs tagged web requests from start to announcement on one shared HTTP client. AddRequest and
 * AddRequestBuf start the transfer at once and append the request to lstReq; DoUpdate polls the
 * client and then treats each entry as still running, done, to be repeated or failed for good.
 * Announce tells the listeners and releases the transfer, and a missing transfer is the mark by
 * which DoUpdate erases an entry at the end of its pass.
 */
#include "net/WWWNotifier.h"

#include <algorithm>
#include <chrono>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

namespace {

net::HttpClient& Http() {
  static net::HttpClient client;
  return client;
}

float RealtimeSinceStartup() {
  // Without a current engine, time counts from the first such call, on a steady clock.
  if (engine::Engine* e = engine::Engine::Current()) return static_cast<float>(e->time().realtimeSinceStartup);
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void WWWNotifier::AddListener(Listener* listener) { mListeners.Add(listener); }

void WWWNotifier::RemoveListener(Listener* listener) { mListeners.Remove(listener); }

void WWWNotifier::RemoveAllListener() { mListeners.Clear(); }

void WWWNotifier::Start(WWWRequest& req) {
  req.www = req.sendbuf ? Http().Post(req.sURL, *req.sendbuf) : Http().Get(req.sURL);
  req.fSendStamp = RealtimeSinceStartup();
}

std::shared_ptr<WWWNotifier::WWWRequest> WWWNotifier::AddRequest(const std::string& sURL, const std::string& sTag,
                                                                 const FunctionParamSet* fps) {
  // A failed request waiting for its repeat keeps its transfer and is not announced, so a second
  // call joins it as well. The joined request keeps its own parameters and repeat count; those of
  // the second call are not used.
  for (const auto& r : lstReq) {
    if (r->sURL == sURL && r->sTag == sTag && !r->bAnnounced) {
      if (r->www) return r;
      break;
    }
  }
  auto req = std::make_shared<WWWRequest>();
  req->sURL = sURL;
  req->sTag = sTag;
  if (fps) req->fps = *fps;
  req->nRepeatOnError = fps ? fps->GetI("RepeatOnError", 0) : 0;
  Start(*req);
  lstReq.push_back(req);
  return req;
}

std::shared_ptr<WWWNotifier::WWWRequest> WWWNotifier::AddRequestBuf(const std::string& sURL, const std::string& sTag,
                                                                    std::vector<uint8_t> buf,
                                                                    const FunctionParamSet* fps) {
  auto req = std::make_shared<WWWRequest>();
  req->sURL = sURL;
  req->sTag = sTag;
  if (fps) req->fps = *fps;
  req->sendbuf = std::move(buf);
  req->nRepeatOnError = fps ? fps->GetI("RepeatOnError", 0) : 0;
  Start(*req);
  lstReq.push_back(req);
  return req;
}

void WWWNotifier::Announce(WWWRequest& req, bool done) {
  req.bAnnounced = true;
  req.fRecvStamp = RealtimeSinceStartup();
  // A listener removed by an earlier one during this announcement is not called; a throwing
  // one ends the announcement.
  try {
    mListeners.Notify([&req, done](Listener& l) {
      if (done)
        l.OnWWWDone(req);
      else
        l.OnWWWError(req);
    });
  } catch (...) {
    LogMgr::LogException(std::current_exception());
  }
  // Has to come before the reset: Error() reads the message from the transfer and gives an empty
  // text without one.
  if (!done) LogMgr::LogError(LogMgr::LOG_NETWORK, "WWWFail:" + req.Error());
  req.www.reset();
}

void WWWNotifier::DoUpdate() {
  Http().Poll();
  // Requests appended by listeners during the pass are visited in the same pass.
  for (size_t i = 0; i < lstReq.size(); ++i) {
    // The copied pointer keeps the request alive, and the index stays usable, when a listener's
    // new request makes the vector reallocate.
    const std::shared_ptr<WWWRequest> req = lstReq[i];
    if (!req->www) continue;
    if (req->www->Error().empty()) {
      if (!req->www->IsDone()) continue;
      Announce(*req, true);
    } else if (req->nRepeatOnError > 0) {
      // The second counts from the send, not from the failure: a request that fails 3 s after its
      // send goes out again in the same pass. Start renews the stamp for the next wait. With
      // RepeatOnError 2 a request is sent at most three times.
      if (RealtimeSinceStartup() - req->fSendStamp >= 1.0f) {
        Start(*req);
        req->nRepeatOnError -= 1;
      }
    } else {
      Announce(*req, false);
    }
  }
  std::erase_if(lstReq, [](const std::shared_ptr<WWWRequest>& r) { return !r->www; });
}
