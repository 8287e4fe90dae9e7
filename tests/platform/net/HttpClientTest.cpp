// The HTTP client against a cpp-httplib server on loopback.
#include "support/FreedPort.h"
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/net/HttpClient.h"

namespace {

using namespace std::chrono_literals;
using net::HttpClient;
using net::HttpRequest;

int FreedPort() { return FreedLoopbackPort(); }

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One request per connection, so stopping the server never waits on an idle one.
    mServer.set_keep_alive_max_count(1);
    mServer.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("world", "text/plain");
    });
    mServer.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_param_value("n"), "text/plain");
    });
    mServer.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/octet-stream");
    });
    mServer.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    mServer.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4 << 20, 'x'), "application/octet-stream");
    });
    // 64 MB in chunks, without an announced length; counts what it could hand over.
    mServer.Get("/stream", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
        const std::string chunk(64 << 10, 's');
        while (mStreamed < (int64_t{64} << 20)) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
          mStreamed += static_cast<int64_t>(chunk.size());
        }
        sink.done();
        return true;
      });
    });
    mServer.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      mRelease.wait_for(5s);
      res.set_content("released", "text/plain");
    });
    mPort = mServer.bind_to_any_port("127.0.0.1");
    ASSERT_GT(mPort, 0);
    mThread = std::thread([this] { mServer.listen_after_bind(); });
    while (!mServer.is_running()) std::this_thread::sleep_for(1ms);
  }
  void TearDown() override {
    ReleaseHeld();
    mServer.stop();
    if (mThread.joinable()) mThread.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }
  void ReleaseHeld() {
    if (!mReleased) {
      mReleased = true;
      mReleaseSignal.set_value();
    }
  }

  // Polls like the frame loop until `req` is done (at most ten seconds).
  void PollUntilDone(const HttpRequest& req, std::vector<float>* progress = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!req.IsDone() && std::chrono::steady_clock::now() < deadline) {
      mClient.Poll();
      if (progress) progress->push_back(req.Progress());
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(req.IsDone()) << req.Url();
  }

  httplib::Server mServer;
  std::thread mThread;
  int mPort = 0;
  std::promise<void> mReleaseSignal;
  std::shared_future<void> mRelease = mReleaseSignal.get_future().share();
  bool mReleased = false;
  std::atomic<int64_t> mStreamed{0};
  HttpClient mClient;
};

TEST_F(HttpClientTest, GetReturnsTheBody) {
  auto req = mClient.Get(Url("/hello"));
  EXPECT_FALSE(req->IsDone());
  EXPECT_EQ(req->Url(), Url("/hello"));
  PollUntilDone(*req);
  EXPECT_EQ(req->Error(), "");
  EXPECT_EQ(req->Text(), "world");
  EXPECT_EQ(req->StatusCode(), 200);
  EXPECT_EQ(req->Progress(), 1.0f);
}

TEST_F(HttpClientTest, PostBodyIsEchoed) {
  // The client sends the engine's default form content type, which this server caps at 8 KB.
  std::vector<uint8_t> body(8000);
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7);  // zero bytes included
  auto req = mClient.Post(Url("/echo"), body);
  PollUntilDone(*req);
  EXPECT_EQ(req->Error(), "");
  EXPECT_TRUE(req->Text() == std::string(body.begin(), body.end()));
  EXPECT_EQ(req->UploadProgress(), 1.0f);

  auto empty = mClient.Post(Url("/echo"), {});
  PollUntilDone(*empty);
  EXPECT_EQ(empty->Error(), "");
  EXPECT_EQ(empty->Text(), "");
}

TEST_F(HttpClientTest, FailuresCarryAnErrorText) {
  const int deadPort = FreedPort();
  struct Case {
    std::string url;
    std::string error;  // expected text, or a part of it for the transport's own messages
    bool exact;
  };
  const Case cases[] = {
      {Url("/fail"), "500 Internal Server Error", true},
      {Url("/missing"), "404 Not Found", true},
      {"http://127.0.0.1:" + std::to_string(deadPort) + "/x", "onnect", false},
      {"nonsense://what", "rotocol", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto req = mClient.Get(c.url);
    PollUntilDone(*req);
    if (c.exact) {
      EXPECT_EQ(req->Error(), c.error);
    } else {
      EXPECT_NE(req->Error().find(c.error), std::string::npos) << req->Error();
    }
  }
}

// A poll returns while the server has not answered yet; the answer arrives in a later poll.
TEST_F(HttpClientTest, PollNeverWaitsForTheServer) {
  auto req = mClient.Get(Url("/held"));
  for (int i = 0; i < 20; ++i) {
    mClient.Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_FALSE(req->IsDone());
  EXPECT_EQ(mClient.Running(), 1);
  ReleaseHeld();
  PollUntilDone(*req);
  EXPECT_EQ(req->Text(), "released");
  EXPECT_EQ(mClient.Running(), 0);
}

TEST_F(HttpClientTest, ConcurrentRequestsEachGetTheirOwnAnswer) {
  std::vector<std::unique_ptr<HttpRequest>> reqs;
  for (int i = 0; i < 24; ++i) reqs.push_back(mClient.Get(Url("/query?n=" + std::to_string(i))));
  for (int i = 0; i < 24; ++i) {
    PollUntilDone(*reqs[i]);
    EXPECT_EQ(reqs[i]->Text(), std::to_string(i));
  }
}

TEST_F(HttpClientTest, ProgressRisesToOne) {
  std::vector<float> progress;
  auto req = mClient.Get(Url("/big"));
  PollUntilDone(*req, &progress);
  EXPECT_EQ(req->Text().size(), size_t{4} << 20);
  ASSERT_FALSE(progress.empty());
  for (size_t i = 1; i < progress.size(); ++i) {
    EXPECT_GE(progress[i], progress[i - 1]);
    EXPECT_LE(progress[i], 1.0f);
  }
  EXPECT_EQ(progress.back(), 1.0f);
}

// A body limit stops the transfer once the body would pass it: an announced longer body
// before any of it is read, a streamed one as soon as it grows past the limit.
TEST_F(HttpClientTest, ABodyLongerThanTheLimitIsStoppedAtTheLimit) {
  struct Case {
    const char* path;
    int64_t limit;
    bool exceeded;
    std::string error;  // when not exceeded
    size_t keptAtMost;
  } cases[] = {
      {"/hello", 5, false, "", 5},
      {"/hello", 4, true, "", 4},
      {"/big", 1000, true, "", 0},       // announced 4 MB: refused at the header
      {"/stream", 1000, true, "", 1000},  // no length announced: cut in the body
      {"/missing", 0, false, "404 Not Found", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
    auto req = mClient.Get(Url(c.path), c.limit);
    PollUntilDone(*req);
    EXPECT_EQ(req->LimitExceeded(), c.exceeded);
    if (c.exceeded) EXPECT_EQ(req->Error(), "body longer than " + std::to_string(c.limit) + " bytes");
    else EXPECT_EQ(req->Error(), c.error);
    EXPECT_LE(req->Text().size(), c.keptAtMost);
  }
  // The streaming server was stopped long before its 64 MB (what the socket buffers took).
  EXPECT_LT(mStreamed.load(), int64_t{16} << 20);
}

// Releasing a request in flight aborts it; the client goes on, and a request may outlive
// its client.
TEST_F(HttpClientTest, ReleasingRequestsInFlightIsSafe) {
  auto held = mClient.Get(Url("/held"));
  mClient.Poll();
  held.reset();
  auto next = mClient.Get(Url("/hello"));
  PollUntilDone(*next);
  EXPECT_EQ(next->Text(), "world");

  std::unique_ptr<HttpRequest> orphan;
  {
    HttpClient shortLived;
    orphan = shortLived.Get(Url("/hello"));
    shortLived.Poll();
  }
  EXPECT_FALSE(orphan->IsDone());
  orphan.reset();
}

// Only web addresses are fetched: a file or ftp address given, or reached by a redirect, fails
// without reading anything.
TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
  mServer.Get("/tofile", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
  for (const std::string& url : {std::string("file:///etc/hostname"), "ftp://127.0.0.1:" + std::to_string(mPort) + "/",
                                Url("/tofile")}) {
    auto req = mClient.Get(url);
    PollUntilDone(*req);
    EXPECT_FALSE(req->Error().empty()) << url;
    EXPECT_EQ(req->Text(), "") << url;
  }
}

// Redirects are followed, wherever their Location points on the web, up to ten of them; a
// form answered by 303 is not sent again, one answered by 307 is.
TEST_F(HttpClientTest, RedirectsAreFollowedUpToTen) {
  mServer.Get(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    const int left = std::stoi(req.matches[1]);
    if (left == 0) res.set_content("end", "text/plain");
    else res.set_redirect("/chain/" + std::to_string(left - 1));
  });
  mServer.Get("/absolute", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/hello")); });
  mServer.Get("/dir/relative", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("there"); });
  mServer.Get("/dir/there", [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
  mServer.Get("/ask", [](const httplib::Request& req, httplib::Response& res) {
    if (req.has_param("n")) res.set_content(req.get_param_value("n"), "text/plain");
    else res.set_redirect("?n=7", 301);
  });
  mServer.Post("/seeother", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello", 303); });
  mServer.Post("/again", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo", 307); });
  mServer.Get("/again", [](const httplib::Request&, httplib::Response& res) { res.set_content("not posted", "text/plain"); });
  struct Case {
    std::string path;
    bool post;
    std::string text;  // empty: the request fails
  } cases[] = {
      {"/chain/10", false, "end"},
      {"/chain/11", false, ""},
      {"/absolute", false, "world"},
      {"/dir/relative", false, "here"},
      {"/ask", false, "7"},
      {"/seeother", true, "world"},
      {"/again", true, "form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto req = c.post ? mClient.Post(Url(c.path), {'f', 'o', 'r', 'm'}) : mClient.Get(Url(c.path));
    PollUntilDone(*req);
    EXPECT_EQ(req->Text(), c.text);
    EXPECT_EQ(req->Error().empty(), !c.text.empty()) << req->Error();
  }
}

// A key and a certificate signed by itself, for a TLS server on loopback.
struct SelfSigned {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_RSA_gen(2048), &EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&X509_free)> cert{X509_new(), &X509_free};
  SelfSigned() {
    X509* c = cert.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), 1);
    X509_gmtime_adj(X509_getm_notBefore(c), 0);
    X509_gmtime_adj(X509_getm_notAfter(c), 3600);
    X509_set_pubkey(c, key.get());
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(c, name);
    X509_sign(c, key.get(), EVP_sha256());
  }
};

// An https address is spoken over TLS, and a peer whose certificate nobody vouches for is
// refused before anything is asked of it.
TEST(HttpsClientTest, AnHttpsPeerWithoutATrustedCertificateIsRefused) {
  SelfSigned id;
  ASSERT_TRUE(id.key && id.cert);
  httplib::SSLServer server(id.cert.get(), id.key.get());
  ASSERT_TRUE(server.is_valid());
  std::atomic<int> served{0};
  server.Get("/update/", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content("Game.Start = nil", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread t([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
  HttpClient client;
  auto req = client.Get("https://127.0.0.1:" + std::to_string(port) + "/update/");
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!req->IsDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  server.stop();
  t.join();
  ASSERT_TRUE(req->IsDone());
  EXPECT_NE(req->Error().find("certificate"), std::string::npos) << req->Error();
  EXPECT_EQ(req->Text(), "");
  EXPECT_EQ(served.load(), 0);
}

}  // namespace
