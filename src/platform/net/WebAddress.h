#pragma once
// An http or https address taken apart for the HTTP client, and the address a redirect names.
// Both read text from outside (the caller's address, a server's Location) and never throw.
#include <string>

namespace net {

struct WebAddress {
  bool https = false;
  std::string host;  // an IPv6 literal without its brackets
  int port = 0;
  std::string target;  // path and query, at least "/"

  // Empty when `url` is an http or https address with a host, else why it cannot be fetched.
  static std::string Parse(const std::string& url, WebAddress& out);
  // The address a redirect's Location names, read against the address that answered (which
  // Parse accepted); the result is checked like any address.
  static std::string Resolve(const std::string& from, const std::string& location);

  std::string Where() const { return host + ":" + std::to_string(port); }
};

}  // namespace net
