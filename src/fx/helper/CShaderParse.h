#pragma once
// An offline reader of shader source files: the shader's name and the names of its 2D
// texture properties, each once. Not used by the running game. A file that cannot be read
// gives an empty result; malformed text gives what could be read. Any thread.
#include <array>
#include <string>
#include <string_view>
#include <vector>

class CShaderParse {
 public:
  class CInfo {
   public:
    std::string sShaderFileName;
    std::string sShaderName;
    std::vector<std::string> lisTextureProperty;
    const std::string& ShaderFileName() const { return sShaderFileName; }
    const std::string& ShaderName() const { return sShaderName; }
    void AddTextureProperty(const std::string& name);
  };

  static constexpr std::string_view s_sFilter1 = "\r\n\t{}():;,= ";
  static constexpr std::string_view s_sFilter2 = "\r\n\t{():;,= ";
  static const std::array<std::string_view, 17> s_asCommonTextureProperty;

  static CInfo Parse(const std::string& path);
  // The same reading of text already in memory.
  static CInfo ParseText(std::string_view text, std::string fileName = "");
};
