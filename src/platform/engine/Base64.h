#pragma once
// Standard Base64 with padding (RFC 4648), through nettle: the charge order text handed to
// the channel SDK is carried this way. Decoding refuses anything but complete, padded
// groups of the standard alphabet; it never throws.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);
// Empty when the text is not valid padded Base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
