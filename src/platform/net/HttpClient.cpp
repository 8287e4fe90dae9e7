#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>
#include <string_view>

namespace net {

namespace detail {
struct HttpMulti {
  CURLM* handle = nullptr;
  int running = 0;
  int attached = 0;  // easy handles in the multi: with none, a poll has nothing to drive
  HttpMulti() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    handle = curl_multi_init();
    if (!handle) throw std::runtime_error("curl_multi_init failed");
  }
  ~HttpMulti() { curl_multi_cleanup(handle); }
};
}  // namespace detail

struct HttpRequest::State {
  std::shared_ptr<detail::HttpMulti> multi;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  bool inMulti = false;
  bool done = false;
  std::string url;
  std::vector<uint8_t> body;
  bool post = false;
  std::string text;
  std::string error;
  std::string reason;
  long status = 0;
  int64_t maxBytes = -1;
  bool limitExceeded = false;
  curl_off_t dlNow = 0, dlTotal = 0, ulNow = 0, ulTotal = 0;
  char errbuf[CURL_ERROR_SIZE] = {};

  ~State() {
    if (inMulti) {
      curl_multi_remove_handle(multi->handle, easy);
      --multi->attached;
    }
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  void Finish(CURLcode result) {
    done = true;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // An error answer cut at the limit is reported by its status.
    const bool overLimit = limitExceeded || result == CURLE_FILESIZE_EXCEEDED;
    limitExceeded = overLimit && status < 400;
    if (limitExceeded) {
      error = "body longer than " + std::to_string(maxBytes) + " bytes";
    } else if (result != CURLE_OK && !overLimit) {
      error = errbuf[0] ? errbuf : curl_easy_strerror(result);
    } else if (status >= 400) {
      error = std::to_string(status);
      if (!reason.empty()) error += " " + reason;
    }
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* s = static_cast<State*>(self);
    const size_t n = size * count;
    if (s->maxBytes >= 0 && s->text.size() + n > static_cast<uint64_t>(s->maxBytes)) {
      s->limitExceeded = true;
      return 0;  // a short count makes curl stop the transfer
    }
    s->text.append(data, n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      // "HTTP/1.1 500 Internal Server Error\r\n": keep the reason of the last status line.
      auto& reason = static_cast<State*>(self)->reason;
      reason.clear();
      const size_t code = line.find(' ');
      const size_t text = code == line.npos ? line.npos : line.find(' ', code + 1);
      if (text != line.npos) {
        std::string_view r = line.substr(text + 1);
        while (!r.empty() && (r.back() == '\r' || r.back() == '\n')) r.remove_suffix(1);
        reason = r;
      }
    }
    return size * count;
  }

  static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                        curl_off_t ulNow) {
    auto* s = static_cast<State*>(self);
    s->dlTotal = dlTotal;
    s->dlNow = dlNow;
    s->ulTotal = ulTotal;
    s->ulNow = ulNow;
    return 0;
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
  if (mState->dlTotal <= 0) return 0.0f;
  return static_cast<float>(mState->dlNow) / static_cast<float>(mState->dlTotal);
}

bool HttpRequest::LimitExceeded() const { return mState->limitExceeded; }

float HttpRequest::UploadProgress() const {
  if (mState->done) return 1.0f;
  if (mState->ulTotal <= 0) return 0.0f;
  return static_cast<float>(mState->ulNow) / static_cast<float>(mState->ulTotal);
}

HttpClient::HttpClient() : mMulti(std::make_shared<detail::HttpMulti>()) {}
HttpClient::~HttpClient() = default;

std::unique_ptr<HttpRequest> HttpClient::Get(const std::string& url, int64_t maxBytes) {
  return Start(url, nullptr, maxBytes);
}

std::unique_ptr<HttpRequest> HttpClient::Post(const std::string& url, std::vector<uint8_t> body) {
  return Start(url, &body, -1);
}

std::unique_ptr<HttpRequest> HttpClient::Start(const std::string& url, const std::vector<uint8_t>* body,
                                               int64_t maxBytes) {
  auto s = std::make_unique<HttpRequest::State>();
  s->multi = mMulti;
  s->url = url;
  s->maxBytes = maxBytes;
  s->easy = curl_easy_init();
  if (!s->easy) {
    s->done = true;
    s->error = "curl_easy_init failed";
    return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(s)));
  }
  HttpRequest::State* st = s.get();
  CURL* e = s->easy;
  curl_easy_setopt(e, CURLOPT_URL, s->url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, st);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s->errbuf);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Web addresses only, as given and through redirects: no file, ftp or other scheme. An https
  // peer's certificate is checked (libcurl's default, never turned off here).
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpRequest::State::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, st);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpRequest::State::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, st);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &HttpRequest::State::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, st);
  // An announced length above the limit is refused before any of the body is read.
  if (maxBytes >= 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  if (body) {
    s->post = true;
    s->body = *body;
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, s->body.empty() ? "" : reinterpret_cast<const char*>(s->body.data()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s->body.size()));
    // No "Expect: 100-continue" round trip before the body.
    s->headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, s->headers);
  }
  const CURLMcode added = curl_multi_add_handle(mMulti->handle, e);
  if (added != CURLM_OK) {
    s->done = true;
    s->error = curl_multi_strerror(added);
  } else {
    s->inMulti = true;
    ++mMulti->attached;
  }
  return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(s)));
}

void HttpClient::Poll() {
  // Called every frame; an idle client has no transfer most of its life.
  if (mMulti->attached == 0) {
    mMulti->running = 0;
    return;
  }
  curl_multi_perform(mMulti->handle, &mMulti->running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(mMulti->handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    HttpRequest::State* s = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &s);
    const CURLcode result = msg->data.result;
    curl_multi_remove_handle(mMulti->handle, msg->easy_handle);
    if (s) {
      --mMulti->attached;
      s->inMulti = false;
      s->Finish(result);
    }
  }
}

int HttpClient::Running() const { return mMulti->running; }

}  // namespace net
