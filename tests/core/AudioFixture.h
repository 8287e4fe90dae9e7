/*
 * Writes its clips to disk before the engine starts, then registers the player with that engine
 * and initialises the GameAudio singleton, in that order. Tests create a player and let time pass
 * through Frames. TearDown stops the engine and resets the scene music source, which the singleton
 * would otherwise carry into the next test.
 */
#pragma once
// An engine over a temporary data folder (support/EngineHarness.h) with WAV clips of known
// lengths, and the public audio player made from its start-up template.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/GameAudio.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/Engine.h"
#include "support/EngineHarness.h"

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* c : {"a", "b", "c", "d", "e"}) WriteWav("Audio/" + std::string(c), 5);
    WriteWav("Audio/sfx/a", 2);
    WriteWav("Audio/music/town", 60);
    WriteWav("Audio/music/battle", 30);
    MakeEngine();
  }
  void TearDown() override {
    h.Stop();
    GameAudio::Instance().SetSceneMusicSource({});
  }
  void MakeEngine() {
    h.Start();
    PubAudioPlayer::Register(*eng);
    GameAudio::Instance().Init();
  }
  PubAudioPlayer* CreatePlayer() {
    engine::GameObject* go = eng->Instantiate(eng->resources().LoadTemplate("Prefab/PubAudioPlayer"));
    // Null when the template cannot be instantiated or has no such component.
    return go ? go->GetComponent<PubAudioPlayer>() : nullptr;
  }
  // 8-bit mono at 1000 bytes per second.
  void WriteWav(const std::string& path, int seconds) {
    std::filesystem::path p = dir / "data" / "Resources" / (path + ".wav");
    std::filesystem::create_directories(p.parent_path());
    const uint32_t data = static_cast<uint32_t>(seconds) * 1000;
    // The RIFF size leaves out its own first 8 bytes: 2 seconds give 2000 data bytes and a size of
    // 2036. Unsigned 8-bit silence is 0x80, not 0.
    std::string b = "RIFF" + Le32(36 + data) + "WAVEfmt " + Le32(16) + Le16(1) + Le16(1) + Le32(1000) + Le32(1000) +
                    Le16(1) + Le16(8) + "data" + Le32(data) + std::string(data, '\x80');
    std::ofstream(p, std::ios::binary) << b;
  }
  void Frames(int n, float dt = 0.1f) { h.Frames(n, dt); }

  EngineHarness h{"core_audio"};
  std::filesystem::path dir = h.Dir();
  // A reference, so it follows the harness when that makes or drops its engine; `h` must be
  // declared first.
  std::unique_ptr<engine::Engine>& eng = h.eng;

 private:
  static std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    // Lowest byte first: 1000 is 0x3E8 and becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  }
  static std::string Le16(uint16_t v) { return Le32(v).substr(0, 2); }
};
