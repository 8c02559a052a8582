#pragma once
// Speech voices for logic tests: every accepted request is kept, and the
// speaking flag is the test's to clear when "the voice has finished".

#include <QString>

#include <vector>

#include "speech/SpeechEngine.h"

namespace qm::test {

class FakeSpeechEngine final : public SpeechEngine {
 public:
  struct Request {
    QString language;  // "chn" or "eng"
    QString text;
  };

  void SpeakChinese(const QString& text) override { take(QStringLiteral("chn"), text); }
  void SpeakEnglish(const QString& text) override { take(QStringLiteral("eng"), text); }
  bool IsSpeaking() const override { return speaking; }
  void Skip() override {
    speaking = false;
    ++skips;
  }

  std::vector<Request> requests;
  bool speaking = false;
  int skips = 0;

 private:
  void take(const QString& language, const QString& text) {
    requests.push_back({language, text});
    speaking = true;  // a new request cuts off the one before
  }
};

}  // namespace qm::test
