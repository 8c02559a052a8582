#pragma once
// The real window with the sample lesson open on 口语, a file standing in
// for the pupil's microphone (QM_AUDIO_INPUT, inherited by the recogniser).

#include <gtest/gtest.h>

#include <QTest>

#include "LessonFixture.h"
#include "Waits.h"
#include "WindowFixture.h"
#include "player/LessonMode.h"

namespace qm::test {

class SpeakingWindowFixture : public WindowFixture {
 protected:
  // Makes the sample lesson; a fixture adds what the pupil says and
  // passes it to ListenTo.
  void PrepareFolder() override {
    media_ = MakeLesson(folder_);
    ASSERT_FALSE(media_.isEmpty()) << "ffmpeg made no lesson";
  }
  void ListenTo(const QString& wav) { qputenv("QM_AUDIO_INPUT", (QStringLiteral("file:") + wav).toUtf8()); }
  void TearDown() override {
    qunsetenv("QM_AUDIO_INPUT");
    WindowFixture::TearDown();
  }

  // Starts the window, opens the lesson and chooses 口语.
  void OpenLessonOnSpeaking() {
    StartUp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    ASSERT_TRUE(window_->lessonMode().OpenLesson(media_));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return app_.VocabReady == 1 && app_.playScript.sentences.fgnSentences.size() == 2; },
        kRealComponentWaitMs));
    ASSERT_TRUE(window_->ChooseModeCategory(7));
  }

  QString media_;
};

}  // namespace qm::test
