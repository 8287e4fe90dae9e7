#pragma once
// The voice recorder of the chat form. Stand-in until the chat form lands: only the encoded
// clip it hands to the chat model.
#include <string>

class ChatAudioRecord {
 public:
  struct AudioData {
    float len = 0;   // seconds of encoded audio
    std::string ms;  // the LZF-compressed samples
  };
};
