#pragma once
// The speech voices as the rest of the program sees them: one engine with a
// Chinese and an English voice, each request spoken on the engine's own
// worker, a new request cutting off whatever was still being said. The real
// engine lives with the voices; logic and tests talk to this interface.
//
// All calls come from the user-interface thread. Activities poll IsSpeaking
// from their timers to learn when a text has been said; nothing calls back.

#include <QString>

namespace qm {

class SpeechEngine {
 public:
  virtual ~SpeechEngine() = default;

  // Speaks the text with the Chinese voice and its speed and volume. The text
  // is trimmed first; a text of one character or less is not spoken.
  virtual void SpeakChinese(const QString& text) = 0;

  // Speaks the text with the English voice and its speed and volume; an
  // empty text (after trimming) is not spoken.
  virtual void SpeakEnglish(const QString& text) = 0;

  // True from the moment a Speak call accepted a text until the voice has
  // finished it or was cut off. It turns true inside the Speak call, before
  // the worker starts, so that a poll right after a request never mistakes
  // "not started yet" for "done".
  virtual bool IsSpeaking() const = 0;

  // Cuts off what the voice is saying.
  virtual void Skip() = 0;
};

}  // namespace qm
