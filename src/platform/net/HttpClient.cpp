#include "platform/net/HttpClient.h"

#include <fcntl.h>
#include <httplib.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/net/WebAddress.h"

namespace net {

namespace {

constexpr int kMaxRedirects = 10;
// Connecting, and each read or write: a peer that merely stalls is for the caller to give up on.
constexpr time_t kPeerWaitSeconds = 300;
constexpr size_t kSendChunk = 16 << 10;
// What a form post carries when nothing else is said; servers cap such bodies by this type.
constexpr const char* kFormType = "application/x-www-form-urlencoded";
// How long releasing a running request waits for its thread: everything but a name lookup
// ends at once when the socket is shut.
constexpr auto kAbortGrace = std::chrono::milliseconds(200);

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

namespace detail {

// What one request's thread and the main thread share.
struct Transfer {
  std::mutex m;
  std::condition_variable cv;
  std::string body;  // received since the last poll
  uint64_t dlNow = 0, dlTotal = 0, ulNow = 0, ulTotal = 0;
  bool finished = false;
  long status = 0;
  std::string error;
  bool limitExceeded = false;

  std::atomic<bool> aborted{false};
  // A duplicate of the connection's socket: shutting it ends a connect, a handshake or a read
  // at once, and the number cannot be reused by another socket while it is held.
  std::mutex sockMutex;
  int sock = -1;

  ~Transfer() {
    if (sock >= 0) ::close(sock);
  }

  void Watch(int fd) {
    std::lock_guard g(sockMutex);
    if (sock >= 0) ::close(sock);
    sock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (sock >= 0 && aborted) ::shutdown(sock, SHUT_RDWR);
  }
  void Unwatch() {
    std::lock_guard g(sockMutex);
    if (sock >= 0) ::close(sock);
    sock = -1;
  }

  // True when the thread ended within the grace.
  bool Abort() {
    aborted = true;
    {
      std::lock_guard g(sockMutex);
      if (sock >= 0) ::shutdown(sock, SHUT_RDWR);
    }
    std::unique_lock lk(m);
    return cv.wait_for(lk, kAbortGrace, [this] { return finished; });
  }

  void Append(const char* data, size_t n) {
    std::lock_guard g(m);
    body.append(data, n);
  }
  void Download(uint64_t now, uint64_t total) {
    std::lock_guard g(m);
    dlNow = now;
    dlTotal = total;
  }
  void Upload(uint64_t now, uint64_t total) {
    std::lock_guard g(m);
    ulNow = now;
    ulTotal = total;
  }
  void Restart() {
    std::lock_guard g(m);
    body.clear();
    dlNow = dlTotal = ulNow = ulTotal = 0;
  }
  void Finish(long httpStatus, std::string why, bool overLimit) {
    std::lock_guard g(m);
    status = httpStatus;
    error = std::move(why);
    limitExceeded = overLimit;
    finished = true;
    cv.notify_all();
  }
};

// The requests of one client that its Poll has not yet seen finish.
struct HttpMulti {
  std::vector<HttpRequest::State*> live;
  int running = 0;
  void Remove(HttpRequest::State* s) { live.erase(std::remove(live.begin(), live.end(), s), live.end()); }
};

}  // namespace detail

namespace {

// One request and its answer on one connection: no redirect is followed here.
struct Hop {
  int status = 0;
  std::string reason;
  std::string location;  // set when the answer redirects
  bool overLimit = false;
  httplib::Error error = httplib::Error::Success;
};

Hop GetHop(httplib::ClientImpl& cli, const WebAddress& a, int64_t maxBytes, detail::Transfer& t) {
  Hop h;
  uint64_t received = 0;
  const auto limit = static_cast<uint64_t>(maxBytes);
  auto onResponse = [&](const httplib::Response& res) {
    h.status = res.status;
    h.reason = res.reason;
    if (IsRedirect(res.status) && res.has_header("Location")) {
      h.location = res.get_header_value("Location");
      return false;  // a redirect's own body is not wanted
    }
    if (maxBytes >= 0 && res.has_header("Content-Length")) {
      const std::string length = res.get_header_value("Content-Length");
      char* end = nullptr;
      const unsigned long long announced = std::strtoull(length.c_str(), &end, 10);
      // An announced length above the limit is refused before any of the body is read.
      if (end != length.c_str() && announced > limit) {
        h.overLimit = true;
        return false;
      }
    }
    return !t.aborted;
  };
  auto onBody = [&](const char* data, size_t n) {
    if (t.aborted) return false;
    if (maxBytes >= 0 && received + n > limit) {
      h.overLimit = true;
      return false;
    }
    received += n;
    t.Append(data, n);
    return true;
  };
  auto onProgress = [&](uint64_t now, uint64_t total) {
    t.Download(now, total);
    return !t.aborted;
  };
  const httplib::Result r = cli.Get(a.target, httplib::Headers{}, onResponse, onBody, onProgress);
  h.error = r.error();
  if (r) {
    h.status = r->status;
    h.reason = r->reason;
  }
  return h;
}

Hop PostHop(httplib::ClientImpl& cli, const WebAddress& a, const std::vector<uint8_t>& body, detail::Transfer& t) {
  const char* bytes = reinterpret_cast<const char*>(body.data());
  const size_t size = body.size();
  auto send = [&](size_t offset, size_t length, httplib::DataSink& sink) {
    if (t.aborted) return false;
    const size_t n = std::min(length, kSendChunk);
    if (!sink.write(bytes + offset, n)) return false;
    t.Upload(offset + n, size);
    return true;
  };
  const httplib::Result r = size == 0 ? cli.Post(a.target, httplib::Headers{}, "", 0, kFormType)
                                      : cli.Post(a.target, httplib::Headers{}, size, send, kFormType);
  Hop h;
  h.error = r.error();
  if (r) {
    h.status = r->status;
    h.reason = r->reason;
    if (IsRedirect(r->status) && r->has_header("Location")) {
      h.location = r->get_header_value("Location");
    } else {
      t.Append(r->body.data(), r->body.size());
      t.Download(r->body.size(), r->body.size());
    }
  }
  return h;
}

std::string TransportError(httplib::Error e, const WebAddress& a, const httplib::ClientImpl& cli) {
  switch (e) {
    case httplib::Error::Connection:
      return "could not connect to " + a.Where();
    case httplib::Error::ConnectionTimeout:
      return "connecting to " + a.Where() + " timed out";
    case httplib::Error::Read:
      return "reading from " + a.Where() + " failed";
    case httplib::Error::Write:
      return "sending to " + a.Where() + " failed";
    case httplib::Error::SSLConnection:
      return "TLS handshake with " + a.Where() + " failed";
    case httplib::Error::SSLLoadingCerts:
      return "the system's trusted certificates could not be loaded";
    case httplib::Error::SSLServerVerification: {
      const long why = static_cast<const httplib::SSLClient&>(cli).get_openssl_verify_result();
      return "the certificate of " + a.Where() + " is not trusted: " +
             (why == X509_V_OK ? std::string("it names another host") : X509_verify_cert_error_string(why));
    }
    case httplib::Error::Canceled:
      return "aborted";
    default:
      return httplib::to_string(e) + " (" + a.Where() + ")";
  }
}

// The request's thread: every hop of a request, redirects included, then its outcome.
void RunTransfer(detail::Transfer& t, std::string url, std::optional<std::vector<uint8_t>> post, int64_t maxBytes) {
  long status = 0;
  std::string error;
  bool limitExceeded = false;
  try {
    for (int redirects = 0;; ++redirects) {
      WebAddress a;
      if (std::string bad = WebAddress::Parse(url, a); !bad.empty()) {
        error = std::move(bad);
        break;
      }
      std::unique_ptr<httplib::ClientImpl> cli;
      if (a.https) cli = std::make_unique<httplib::SSLClient>(a.host, a.port);
      else cli = std::make_unique<httplib::ClientImpl>(a.host, a.port);
      if (!cli->is_valid()) {
        error = "TLS could not be set up";
        break;
      }
      cli->set_connection_timeout(kPeerWaitSeconds);
      cli->set_read_timeout(kPeerWaitSeconds);
      cli->set_write_timeout(kPeerWaitSeconds);
      // The address goes out as given, the body as sent, one request per connection.
      cli->set_url_encode(false);
      cli->set_decompress(false);
      cli->set_keep_alive(false);
      cli->set_follow_location(false);
      cli->set_socket_options([&t](socket_t sock) { t.Watch(sock); });
      const Hop h = post ? PostHop(*cli, a, *post, t) : GetHop(*cli, a, maxBytes, t);
      t.Unwatch();
      status = h.status;
      if (t.aborted) {
        error = "aborted";
        break;
      }
      if (!h.location.empty()) {
        if (redirects == kMaxRedirects) {
          error = "more than " + std::to_string(kMaxRedirects) + " redirects";
          break;
        }
        url = WebAddress::Resolve(url, h.location);
        // A form answered by "see elsewhere" is not sent again.
        if (h.status == 301 || h.status == 302 || h.status == 303) post.reset();
        t.Restart();
        continue;
      }
      // An error answer cut at the limit is reported by its status.
      if (h.overLimit && h.status < 400) {
        limitExceeded = true;
        error = "body longer than " + std::to_string(maxBytes) + " bytes";
      } else if (h.error != httplib::Error::Success && !h.overLimit) {
        error = TransportError(h.error, a, *cli);
      } else if (h.status >= 400) {
        error = std::to_string(h.status);
        if (!h.reason.empty()) error += " " + h.reason;
      }
      break;
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  t.Finish(status, std::move(error), limitExceeded);
}

}  // namespace

struct HttpRequest::State {
  std::shared_ptr<detail::HttpMulti> multi;
  std::shared_ptr<detail::Transfer> transfer;
  std::thread worker;
  bool listed = false;
  bool done = false;
  std::string url;
  std::string text;
  std::string error;
  long status = 0;
  bool limitExceeded = false;
  uint64_t dlNow = 0, dlTotal = 0, ulNow = 0, ulTotal = 0;

  ~State() {
    if (listed) multi->Remove(this);
    if (worker.joinable()) {
      // A thread stuck in a name lookup finishes on its own; it holds what it uses.
      if (transfer->Abort()) worker.join();
      else worker.detach();
    }
  }

  // Takes what arrived since the last call; true once the transfer has finished.
  bool Collect() {
    detail::Transfer& t = *transfer;
    {
      std::lock_guard g(t.m);
      if (text.empty()) text.swap(t.body);
      else text += t.body;
      t.body.clear();
      dlNow = t.dlNow;
      dlTotal = t.dlTotal;
      ulNow = t.ulNow;
      ulTotal = t.ulTotal;
      if (!t.finished) return false;
      status = t.status;
      error = std::move(t.error);
      limitExceeded = t.limitExceeded;
    }
    worker.join();
    transfer.reset();
    done = true;
    return true;
  }
};

HttpRequest::HttpRequest(std::unique_ptr<State> state) : mState(std::move(state)) {}
HttpRequest::~HttpRequest() = default;

const std::string& HttpRequest::Url() const { return mState->url; }
bool HttpRequest::IsDone() const { return mState->done; }
const std::string& HttpRequest::Error() const { return mState->error; }
const std::string& HttpRequest::Text() const { return mState->text; }
long HttpRequest::StatusCode() const { return mState->status; }

float HttpRequest::Progress() const {
  if (mState->done) return 1.0f;
  if (mState->dlTotal == 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(mState->dlNow) / static_cast<float>(mState->dlTotal));
}

bool HttpRequest::LimitExceeded() const { return mState->limitExceeded; }

float HttpRequest::UploadProgress() const {
  if (mState->done) return 1.0f;
  if (mState->ulTotal == 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(mState->ulNow) / static_cast<float>(mState->ulTotal));
}

HttpClient::HttpClient() : mMulti(std::make_shared<detail::HttpMulti>()) {}
HttpClient::~HttpClient() = default;

std::unique_ptr<HttpRequest> HttpClient::Get(const std::string& url, int64_t maxBytes) {
  return Start(url, nullptr, maxBytes);
}

std::unique_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::vector<uint8_t> body) {
  return Start(url, &body, -1);
}

std::unique_ptr<HttpRequest> HttpClient::Start(const std::string& url, std::vector<uint8_t>* body, int64_t maxBytes) {
  auto s = std::make_unique<HttpRequest::State>();
  s->multi = mMulti;
  s->url = url;
  s->transfer = std::make_shared<detail::Transfer>();
  std::optional<std::vector<uint8_t>> post;
  if (body) post = std::move(*body);
  try {
    s->worker = std::thread([t = s->transfer, url, post = std::move(post), maxBytes]() mutable {
      RunTransfer(*t, std::move(url), std::move(post), maxBytes);
    });
  } catch (const std::system_error& e) {
    s->transfer.reset();
    s->done = true;
    s->error = std::string("no thread for the request: ") + e.what();
    return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(s)));
  }
  s->listed = true;
  mMulti->live.push_back(s.get());
  return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(s)));
}

void HttpClient::Poll() {
  // Called every frame; an idle client has no transfer most of its life.
  if (mMulti->live.empty()) {
    mMulti->running = 0;
    return;
  }
  std::vector<HttpRequest::State*>& live = mMulti->live;
  for (size_t i = 0; i < live.size();) {
    if (live[i]->Collect()) {
      live[i]->listed = false;
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  mMulti->running = static_cast<int>(live.size());
}

int HttpClient::Running() const { return mMulti->running; }

}  // namespace net
