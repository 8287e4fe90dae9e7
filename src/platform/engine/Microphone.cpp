/*
 * Keeps one recording state for the whole process and fills a clip from the injected source when
 * the recording ends. Start only makes the clip and notes the time; the source is asked once, in
 * Finish, which End and IsRecording reach. No timer runs, so a recording whose time is up is
 * closed by the next IsRecording call.
 */
#include "platform/engine/Microphone.h"

#include "platform/engine/Engine.h"

namespace engine {

namespace {
struct MicState {
  Microphone::SampleSource source;
  std::string device;
  std::shared_ptr<SampleClip> clip;
  bool recording = false;
  double startedAt = 0;
  int starts = 0;
};
MicState& M() {
  static MicState s;
  return s;
}
// Without an engine the clock reads 0, so a recording begun that way ends only through End.
double Now() {
  Engine* e = Engine::Current();
  return e ? e->time().realtimeSinceStartup : 0;
}
bool Known(const std::string& device) { return M().source && (device.empty() || device == M().device); }
void Finish() {
  MicState& m = M();
  if (!m.recording) return;
  // Cleared before the source runs, so a second Finish, even from inside the source, returns at
  // once.
  m.recording = false;
  if (!m.clip || !m.source) return;
  std::vector<float> got = m.source(m.clip->frequency, m.clip->samples);
  if (got.size() > static_cast<size_t>(m.clip->samples)) got.resize(static_cast<size_t>(m.clip->samples));
  m.clip->SetData(got, 0);
}
}  // namespace

void Microphone::SetSource(SampleSource src, std::string device) {
  M().source = std::move(src);
  M().device = std::move(device);
}

void Microphone::ResetSource() { M() = MicState{}; }

std::vector<std::string> Microphone::devices() {
  if (!M().source) return {};
  return {M().device};
}

std::shared_ptr<SampleClip> Microphone::Start(const std::string& device, bool, int lengthSec, int frequency) {
  if (!Known(device) || lengthSec <= 0 || frequency <= 0) return nullptr;
  MicState& m = M();
  m.clip = SampleClip::Create("Microphone", lengthSec * frequency, 1, frequency);
  m.recording = m.clip != nullptr;
  m.startedAt = Now();
  ++m.starts;
  return m.clip;
}

void Microphone::End(const std::string& device) {
  if (Known(device)) Finish();
}

bool Microphone::IsRecording(const std::string& device) {
  MicState& m = M();
  if (!Known(device) || !m.recording) return false;
  if (m.clip && Now() - m.startedAt >= static_cast<double>(m.clip->length)) Finish();
  return m.recording;
}

int Microphone::startCount() { return M().starts; }

}  // namespace engine
