/*
 * Drives one clip from the microphone to packed data: BeginRecord opens it, Update adds up the
 * time while it runs, and EndRecord hands its samples to ChatAudioRecordCompress and keeps the
 * result in mAudioData. CancelRecord drops the clip, so an EndRecord after it finds nothing to
 * encode.
 */
#include "features/social/ChatAudioRecord.h"

#include <vector>

#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "features/social/ChatAudioRecordCompress.h"
#include "features/social/ChatDef.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Microphone.h"
#include "ui/HUDInfo.h"

void ChatAudioRecord::BeginRecord() {
  if (engine::Microphone::devices().empty()) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(337));
    return;
  }
  mCurAudioLen = 0;
  mAudioClip = engine::Microphone::Start("", false, kRecordSeconds, ChatDef::AUDIO_SAMPLE_FREQ);
}

void ChatAudioRecord::CancelRecord() {
  engine::Microphone::End("");
  mAudioClip.reset();
  mCurAudioLen = 0;
}

bool ChatAudioRecord::IsRecording() const { return engine::Microphone::IsRecording(""); }

void ChatAudioRecord::EndRecord() {
  engine::Microphone::End("");
  if (!mAudioClip) return;
  // Sized for the whole clip, however early the recording ended; the compressor trims the quiet
  // ends.
  std::vector<float> samples(static_cast<size_t>(mAudioClip->samples) * static_cast<size_t>(mAudioClip->channels));
  mAudioClip->GetData(samples, 0);
  AudioData ad;
  int n = 0;
  if (!ChatAudioRecordCompress::CompressAudioRaw(samples, ad.ms, n)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(338));
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(339));
    // Drops the result of an earlier recording, which could otherwise be taken for this one.
    mAudioData.reset();
    return;
  }
  // Counts only the samples kept after trimming, so it can be less than mCurAudioLen: 44100
  // samples at 22050 Hz give 2 s.
  ad.len = static_cast<float>(n) / static_cast<float>(ChatDef::AUDIO_SAMPLE_FREQ);
  mAudioData = std::move(ad);
}

void ChatAudioRecord::Update() {
  if (mAudioClip && IsRecording()) mCurAudioLen += engine().time().deltaTime;
}

void ChatAudioRecord::OnDisable() {
  if (IsRecording()) engine::Microphone::End("");
}
