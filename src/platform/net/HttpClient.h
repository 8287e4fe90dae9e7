#pragma once
// The engine's web request facility: HTTP GET and POST, each request carried by cpp-httplib on
// a thread of its own. Poll never blocks: the owner calls it once per frame and then reads
// each request's state, which changes only in Poll. Main thread only. Addresses are http or
// https (also through redirects); any other scheme fails. An https peer must show a
// certificate the system trusts for its name.
//
// A request finishes with an error text when the transfer fails (for example a refused
// connection) or the server answers with status 400 or above ("<status> <reason>"); otherwise
// its error text stays empty. Releasing (destroying) a request aborts it if it is still
// running; requests may outlive their client.
//
// A GET may carry a body limit: a response announcing a longer body, or one whose body
// grows past the limit, is stopped at once (nothing beyond the limit is kept) and finishes
// with an error text and LimitExceeded() true.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace net {

class HttpClient;
namespace detail {
struct HttpMulti;
struct Transfer;
}  // namespace detail

class HttpRequest {
 public:
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& Url() const;
  bool IsDone() const;
  // Empty while running and after success.
  const std::string& Error() const;
  // Response body received so far.
  const std::string& Text() const;
  // HTTP status of the last response, 0 when none arrived.
  long StatusCode() const;
  // Fractions in [0, 1]: received of the announced length, sent of the body; 1 once done.
  float Progress() const;
  float UploadProgress() const;
  // The body was longer than the request's limit.
  bool LimitExceeded() const;

 private:
  friend class HttpClient;
  friend struct detail::HttpMulti;
  struct State;
  explicit HttpRequest(std::unique_ptr<State> state);
  std::unique_ptr<State> mState;
};

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // maxBytes < 0: no limit.
  std::unique_ptr<HttpRequest> Get(const std::string& url, int64_t maxBytes = -1);
  std::unique_ptr<HttpRequest> Post(const std::string& url, std::vector<uint8_t> body);
  // Takes what every transfer received since the last poll, without waiting, and marks
  // finished ones.
  void Poll();
  // Transfers still running.
  int Running() const;

 private:
  std::unique_ptr<HttpRequest> Start(const std::string& url, std::vector<uint8_t>* body, int64_t maxBytes);
  std::shared_ptr<detail::HttpMulti> mMulti;
};

}  // namespace net
