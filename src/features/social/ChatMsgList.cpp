/*
 * Appends messages and moves an index to the first visible one, so reading by position is an
 * offset into the stored vector.
 */
#include "features/social/ChatMsgList.h"

void ChatMsgList::Add(const Msg::Chat::Res& msg) {
  mListChat.push_back(msg);
  const int32_t n = static_cast<int32_t>(mListChat.size());
  if (n > nMaxMsgBuf) {
    // At the 101st message the oldest 50 go, leaving 51 stored and a begin index of 1; below that
    // only the index moves.
    if (n > kMaxStored) mListChat.erase(mListChat.begin(), mListChat.begin() + nMaxMsgBuf);
    nBufBeginIndex = static_cast<int32_t>(mListChat.size()) - nMaxMsgBuf;
  } else {
    nBufBeginIndex = 0;
  }
  bHasNew = true;
}

void ChatMsgList::Clear() {
  mListChat.clear();
  nBufBeginIndex = 0;
}

const Msg::Chat::Res* ChatMsgList::GetByIndex(int32_t i) const {
  // The sum is 64-bit so that a large i cannot overflow before the range test.
  const int64_t j = int64_t{i} + nBufBeginIndex;
  if (j < 0 || j >= static_cast<int64_t>(mListChat.size())) return nullptr;
  return &mListChat[static_cast<size_t>(j)];
}
