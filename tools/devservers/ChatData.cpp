/*
 * Keeps voice clips in one process-wide store and answers three kinds of request from it and from
 * a mail counter. A chat frame with a clip is unpacked, stored and announced by id only; the bytes
 * travel later, when a device asks for that id. A bug report gets its acknowledgement first, then
 * both mails in one message. The lock guards the store and the counters and is let go before
 * anything is sent.
 */
#include "ChatData.h"

#include <lzf.h>

#include <ctime>
#include <map>
#include <mutex>

#include "Def/Common.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/GetAudio.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/OperMail.pb.h"
#include "ScriptedAccount.h"
#include "support/TestGameServer.h"

namespace devservers {
namespace {

constexpr size_t kMaxClipBytes = 22050 * 10;
// The last of these types marks the operators' reply; the other two must both match before a mail
// is taken as a bug report.
constexpr int32_t kEVENT_MAIL_SEND = 103001, kMAIL_BUG_ADVICE = 100, kMAIL_OPERATORS = 9001;

struct Clip {
  std::string packed, raw;
  int32_t len = 0;
};
// Shared by every device's session: a clip one sends, another fetches.
std::mutex gMu;
std::map<int64_t, Clip> gClips;
int64_t gNextClip = 7000;
int64_t gNextMail = 88000;

// Raises the counter before use, so the first clip gets 7001 and an id is not given out twice
// while the process runs.
int64_t Store(Clip c) {
  std::lock_guard<std::mutex> lk(gMu);
  gClips[++gNextClip] = std::move(c);
  return gNextClip;
}

Msg::Chat::Res Voice(const Def::RoleTip& from, int32_t channel, int32_t len, int64_t id) {
  Msg::Chat::Res res;
  *res.mutable_src_role() = from;
  res.set_channel(channel);
  res.set_audio_len(len);
  res.set_audio_id(id);
  res.set_stamp(static_cast<int32_t>(std::time(nullptr)));
  return res;
}

}  // namespace

// Returns a copy made under the lock, so the caller holds no reference into the shared map.
std::string ChatVoice::Unpacked(int64_t id) {
  std::lock_guard<std::mutex> lk(gMu);
  auto it = gClips.find(id);
  return it == gClips.end() ? std::string() : it->second.raw;
}

bool ChatVoice::Answer(testnet::TestGameServer& gs, const testnet::ClientFrame& f, const Def::RoleTip& sender,
                       const RelayFn& relay) {
  if (f.name == "Msg.Chat.Req") {
    Msg::Chat::Req req;
    // Returning false for a chat without a clip lets plain text reach the later chat handlers.
    if (!req.ParseFromString(f.body) || req.audio_buf().empty()) return false;
    std::string raw(kMaxClipBytes, '\0');
    const unsigned int n = lzf_decompress(req.audio_buf().data(), static_cast<unsigned int>(req.audio_buf().size()),
                                          raw.data(), static_cast<unsigned int>(raw.size()));
    // liblzf returns 0 both for broken data and for output larger than the buffer, so this one
    // test covers the size limit too.
    if (n == 0) {
      Msg::Chat::Res refused;
      refused.set_code(kRC_CHAT_OVEN_LENGTH);
      gs.Send("Msg.Chat.Res", refused);
      return true;
    }
    raw.resize(n);
    const int64_t id = Store({req.audio_buf(), raw, req.audio_len()});
    relay("Msg.Chat.Res", Voice(sender, req.channel(), req.audio_len(), id).SerializeAsString());
    // The second account heard it and says it back.
    Def::RoleTip mira;
    mira.set_id(kScriptedId);
    mira.set_name(kScriptedName);
    mira.set_cls(kScriptedClass);
    mira.set_lvl(kScriptedLevel);
    // The echo is stored as a clip of its own, so the two voice lines have different ids.
    const int64_t back = Store({req.audio_buf(), raw, req.audio_len()});
    gs.Send("Msg.Chat.Res", Voice(mira, req.channel(), req.audio_len(), back));
    return true;
  }
  if (f.name == "Msg.GetAudio.Req") {
    Msg::GetAudio::Req req;
    req.ParseFromString(f.body);
    Msg::GetAudio::Res res;
    {
      std::lock_guard<std::mutex> lk(gMu);
      auto it = gClips.find(req.audio_id());
      if (it == gClips.end()) {
        res.set_code(kRC_AUDIO_NOT_FOUND);
      } else {
        res.set_audio_len(it->second.len);
        res.set_audio_buf(it->second.packed);
      }
    }
    gs.Send("Msg.GetAudio.Res", res);
    return true;
  }
  if (f.name == "Msg.OperMail.Req") {
    Msg::OperMail::Req req;
    if (!req.ParseFromString(f.body) || req.oper() != kEVENT_MAIL_SEND || req.mail().type() != kMAIL_BUG_ADVICE)
      return false;
    Msg::OperMail::Res res;
    res.set_oper(req.oper());
    gs.Send("Msg.OperMail.Res", res);
    Msg::GetMails::Res mails;
    const int32_t now = static_cast<int32_t>(std::time(nullptr));
    Def::Mail* copy = mails.add_mail();
    *copy = req.mail();
    copy->set_to_id(req.mail().from_id());
    copy->set_stamp(now);
    Def::Mail* answer = mails.add_mail();
    answer->set_type(kMAIL_OPERATORS);
    answer->set_from_id(1);
    answer->set_from_name("GM");
    answer->set_to_id(req.mail().from_id());
    answer->set_title(req.mail().title());
    answer->set_data(kOperatorsAnswer);
    // One second after the copy, so sorting by stamp puts the reply behind the report.
    answer->set_stamp(now + 1);
    {
      std::lock_guard<std::mutex> lk(gMu);
      // Sessions run on their own threads and share this counter; the first report's mails get
      // 88001 and 88002.
      copy->set_id(++gNextMail);
      answer->set_id(++gNextMail);
    }
    gs.Send("Msg.GetMails.Res", mails);
    return true;
  }
  return false;
}

}  // namespace devservers
