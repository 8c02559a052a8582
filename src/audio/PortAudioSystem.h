#pragma once
// PortAudio, shared by the speech output and the microphone. The library is
// initialised once per process, at the first use (never at start-up: opening
// the sound server can take a while), and never terminated while a stream
// may still exist.

#include "audio/AudioInput.h"

namespace qm {

// Initialises PortAudio on the first call; true when it is ready.
bool InitialisePortAudio();

class PortAudioSystem final : public AudioSystem {
 public:
  int InputDeviceCount() override;
  std::unique_ptr<AudioInput> MakeInput() override;
};

}  // namespace qm
