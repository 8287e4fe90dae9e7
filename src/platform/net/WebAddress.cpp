/*
 * Splits an http or https address into the parts a request needs, and turns a redirect's location
 * into a full address. Parse cuts from left to right: scheme, authority, host and port, then
 * target. It reports failure through its returned text and fills `out` as it goes, so after an
 * error `out` may be partly written. Resolve only joins text; its result has to go through Parse
 * like an address from the caller.
 */
#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/engine/AsciiLower.h"

namespace net {

std::string WebAddress::Parse(const std::string& url, WebAddress& out) {
  const size_t sep = url.find("://");
  if (sep == std::string::npos) return "no protocol in address \"" + url + "\"";
  const std::string scheme = engine::AsciiLower(std::string_view(url).substr(0, sep));
  if (scheme != "http" && scheme != "https") return "protocol \"" + scheme + "\" not supported";
  out.https = scheme == "https";
  const size_t hostAt = sep + 3;
  const size_t end = std::min(url.find_first_of("/?#", hostAt), url.size());
  const std::string_view authority = std::string_view(url).substr(hostAt, end - hostAt);
  if (authority.find('@') != std::string_view::npos) return "user names in addresses are not supported";
  std::string_view host = authority, port;
  // The colons inside an IPv6 literal are not port separators, so the port is looked for only
  // after the closing bracket.
  if (authority.starts_with('[')) {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return "bad host in address \"" + url + "\"";
    host = authority.substr(1, close - 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return "bad host in address \"" + url + "\"";
    if (!rest.empty()) port = rest.substr(1);
  } else if (const size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return "no host in address \"" + url + "\"";
  out.host = host;
  out.port = out.https ? 443 : 80;
  // "host:" with nothing after the colon keeps the scheme's default port.
  if (!port.empty()) {
    int n = 0;
    for (char c : port) {
      // Testing n before it grows stops a long run of digits from overflowing the int.
      if (!std::isdigit(static_cast<unsigned char>(c)) || n > 65535) return "bad port in address \"" + url + "\"";
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 65535) return "bad port in address \"" + url + "\"";
    out.port = n;
  }
  out.target = url.substr(end);
  if (const size_t hash = out.target.find('#'); hash != std::string::npos) out.target.resize(hash);
  if (out.target.empty() || out.target[0] == '?') out.target.insert(0, "/");
  return {};
}

std::string WebAddress::Resolve(const std::string& from, const std::string& location) {
  const size_t colon = location.find(':');
  // A colon counts as the end of a scheme only when scheme characters alone precede it: "a/b:c"
  // stays relative because of its slash.
  if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(location[0])) &&
      std::all_of(location.begin(), location.begin() + static_cast<std::ptrdiff_t>(colon),
                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }))
    return location;  // absolute; its scheme is checked like any address's
  const size_t sep = from.find("://");
  // Relies on `from` containing "://"; `sep` is not checked here.
  const size_t pathAt = std::min(from.find_first_of("/?#", sep + 3), from.size());
  if (location.starts_with("//")) return from.substr(0, sep + 1) + location;
  const std::string origin = from.substr(0, pathAt);
  if (location.starts_with('/')) return origin + location;
  const size_t pathEnd = std::min(from.find_first_of("?#", pathAt), from.size());
  std::string path = from.substr(pathAt, pathEnd - pathAt);
  if (path.empty()) path = "/";
  if (location.starts_with('?')) return origin + path + location;
  return origin + path.substr(0, path.rfind('/') + 1) + location;
}

}  // namespace net
