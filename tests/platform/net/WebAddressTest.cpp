// Taking web addresses apart, and the addresses redirects lead to.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/net/WebAddress.h"
#include "support/Mutate.h"

namespace {

using net::WebAddress;

TEST(WebAddress, ParseTakesHttpAndHttpsAddressesApart) {
  struct Case {
    std::string url;
    bool ok;
    bool https;
    std::string host;
    int port;
    std::string target;
  } cases[] = {
      {"http://127.0.0.1:8080/gate/list?version=3", true, false, "127.0.0.1", 8080, "/gate/list?version=3"},
      {"HTTPS://Example.org", true, true, "Example.org", 443, "/"},
      {"http://host?n=1#part", true, false, "host", 80, "/?n=1"},
      {"http://[::1]:9/x", true, false, "::1", 9, "/x"},
      {"http://host:/x", true, false, "host", 80, "/x"},
      {"http://host:1/", true, false, "host", 1, "/"},
      {"http://host:65535/", true, false, "host", 65535, "/"},
      {"http://host:65536/", false, false, "", 0, ""},
      {"http://host:0/", false, false, "", 0, ""},
      {"http://host:99999999999999999999/", false, false, "", 0, ""},
      {"http://host:8o/", false, false, "", 0, ""},
      {"ftp://host/", false, false, "", 0, ""},
      {"file:///etc/hostname", false, false, "", 0, ""},
      {"host/path", false, false, "", 0, ""},
      {"http:///path", false, false, "", 0, ""},
      {"http://user:pw@host/", false, false, "", 0, ""},
      {"http://[::1/", false, false, "", 0, ""},
      {"http://[::1]x/", false, false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebAddress a;
    // Parse reports failure through its text: empty means success, and only then are the parts in
    // `a` compared.
    const std::string error = WebAddress::Parse(c.url, a);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (!c.ok || !error.empty()) continue;
    EXPECT_EQ(a.https, c.https);
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.port, c.port);
    EXPECT_EQ(a.target, c.target);
  }
}

TEST(WebAddress, ResolveReadsALocationAgainstTheAddressThatAnswered) {
  // The base has a port, a path of several segments and a query, so each row shows how much of it
  // survives. "d" replaces what follows the last slash of the path, "?q=2" keeps the whole path,
  // and "/root" keeps only scheme, host and port.
  const std::string from = "http://127.0.0.1:81/a/b/c?q=1";
  struct Case {
    std::string location, to;
  } cases[] = {
      {"https://other:444/x", "https://other:444/x"},
      {"file:///etc/hostname", "file:///etc/hostname"},
      {"//other/x", "http://other/x"},
      {"/root", "http://127.0.0.1:81/root"},
      {"?q=2", "http://127.0.0.1:81/a/b/c?q=2"},
      {"d", "http://127.0.0.1:81/a/b/d"},
      {"d:e/f", "d:e/f"},      // a scheme of its own, refused later by Parse
      {"./d:e", "http://127.0.0.1:81/a/b/./d:e"},
      {"", "http://127.0.0.1:81/a/b/"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebAddress::Resolve(from, c.location), c.to) << c.location;
  // A base without a path counts as having "/", so the result needs a slash that neither input
  // contains. In the next line the base's own query must be dropped without being taken for part
  // of the host.
  EXPECT_EQ(WebAddress::Resolve("http://h", "x"), "http://h/x");
  EXPECT_EQ(WebAddress::Resolve("http://h?q", "?r"), "http://h/?r");
}

// Mutated addresses and locations never throw, and what Parse accepts is whole.
TEST(WebAddress, MutatedAddressesAreReadSafely) {
  // The fixed seed gives the same random sequence on each run, so a failing round can be repeated
  // as long as Mutate draws only on `rng`.
  std::mt19937 rng(101);
  const std::string seeds[] = {"http://127.0.0.1:8080/gate/list?version=3#x", "https://[::1]:443/a/b?c",
                               "//host:1/p", "/root?q", "rel/path"};
  for (int round = 0; round < 3000; ++round) {
    const std::string& seed = seeds[rng() % std::size(seeds)];
    const std::string text = testsupport::Mutate(seed, rng);
    WebAddress from;
    ASSERT_TRUE(WebAddress::Parse(seeds[0], from).empty());
    // Each text is tried twice, as an address itself and as a redirect location, which gives the
    // relative seeds a way to reach Parse as full addresses.
    for (const std::string& url : {text, WebAddress::Resolve(seeds[0], text)}) {
      WebAddress a;
      // A refusal is a valid outcome for mutated text; the checks below apply only to what was
      // accepted.
      if (!WebAddress::Parse(url, a).empty()) continue;
      SCOPED_TRACE(url);
      EXPECT_FALSE(a.host.empty());
      EXPECT_GE(a.port, 1);
      EXPECT_LE(a.port, 65535);
      // ASSERT rather than EXPECT, because the next line reads the first character.
      ASSERT_FALSE(a.target.empty());
      EXPECT_EQ(a.target[0], '/');
      EXPECT_EQ(a.target.find('#'), std::string::npos);
      // A colon is not in this set, since an accepted IPv6 host such as "::1" contains colons.
      EXPECT_EQ(a.host.find_first_of("/?#@"), std::string::npos);
    }
  }
}

}  // namespace
