// A generated test in the 测试 page with the real browser engine, loaded
// from the web module as the program loads it (offscreen): the pupil's
// clicks on the option links reach the session, a hostile link is refused,
// and after 交卷 the answer pages show the marks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include "ExerciseTestSupport.h"
#include "TestProgramFolder.h"
#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "app/FrameServices.h"
#include "exercise/ExercisePages.h"
#include "exercise/TestMode.h"
#include "exercise/TestPage.h"
#include "lexicon/Lexicon.h"
#include "lexicon/UserStores.h"
#include "web/WebViews.h"

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kDeadlineMs = 120000;  // the engine starts slowly on a loaded machine

class Frame final : public FrameServices {
 public:
  void StopPractice() override {}
  void ShowComboText(int, const QString&) override {}
  void SetCompactMode(bool) override {}
  bool compactMode() const override { return false; }
};

class TestPageWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_.paths = folder_.paths();
    // The option markers beside the pages, as the data builder draws them.
    const QString test = TestFolder(folder_.paths());
    for (const auto& [colour, fill] : {std::pair{u"black"_s, Qt::black}, {u"green"_s, Qt::green}, {u"red"_s, Qt::red}}) {
      QDir().mkpath(test + colour);
      for (int n = 1; n <= 4; ++n) {
        QImage marker(60, 60, QImage::Format_RGB32);
        marker.fill(fill);
        ASSERT_TRUE(marker.save(test + colour + u"/%1.png"_s.arg(n)));
      }
    }
    QImage blank(8, 8, QImage::Format_RGB32);
    blank.fill(Qt::lightGray);
    ASSERT_TRUE(blank.save(test + u"BlankGray.png"_s));
    page_ = std::make_unique<TestPage>(app_, router_, frame_, lexicon_, stores_);
    page_->resize(1000, 700);
    page_->show();
  }

  // The value of a JavaScript expression in the shown page, read back
  // through the page's title.
  QString Ask(const QString& expression) {
    HtmlView* browser = page_->browser();
    if (browser == nullptr) return u"<no browser>"_s;
    const QString nonce = QString::number(++asked_) + u'|';
    QString answer;
    const bool answered = QTest::qWaitFor(
        [&] {
          browser->RunScript(u"document.title = '%1' + String(%2);"_s.arg(nonce, expression));
          QTest::qWait(50);
          answer = browser->Title();
          return answer.startsWith(nonce);
        },
        kDeadlineMs);
    return answered ? answer.mid(nonce.size()) : u"<no answer>"_s;
  }

  // Waits until the page file shown ends with `name` and has loaded.
  bool WaitForPage(const QString& name) {
    return QTest::qWaitFor(
        [&] {
          return page_->browser() != nullptr && page_->browser()->Url().path().endsWith(name) &&
                 Ask(u"document.readyState"_s) == u"complete"_s;
        },
        kDeadlineMs);
  }

  // A real click in the middle of option `option`'s marker.
  void ClickOption(int option) {
    const QStringList rect =
        Ask(u"(() => { const r = document.querySelector('a[href=\"clickanswer:%1\"] img').getBoundingClientRect();"
            " return Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2); })()"_s.arg(option))
            .split(u',');
    ASSERT_EQ(rect.size(), 2) << rect.join(u',').toStdString();
    QWidget* target = page_->browser()->widget()->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(rect[0].toInt(), rect[1].toInt()));
  }

  test::TestProgramFolder folder_;
  CZAZedIzApp app_;
  CommandRouter router_;
  Frame frame_;
  Lexicon lexicon_{app_};
  UserStores stores_{folder_.paths()};
  std::unique_ptr<TestPage> page_;
  int asked_ = 0;
};

TEST_F(TestPageWebTest, APupilAnswersAGeneratedTestByClicksAndSubmitsIt) {
  for (int& on : app_.settings.testQuestionTypes) on = 0;
  app_.settings.testQuestionTypes[0] = 1;
  TestMode& mode = page_->mode();
  mode.wordList = [] { return QStringList{u"apple"_s, u"pear"_s, u"don't"_s}; };
  mode.makeWordData = [] {
    auto data = std::make_unique<test::FakeWordData>();
    data->words[u"apple"_s] = test::WithMeaning(u"苹果"_s);
    data->words[u"pear"_s] = test::WithMeaning(u"梨"_s);
    data->words[u"don't"_s] = test::WithMeaning(u"不要 <b>"_s);
    data->gradeLists = {{u"cat"_s, u"dog"_s, u"pen"_s, u"book"_s}};
    return std::unique_ptr<TestWordData>(std::move(data));
  };
  ASSERT_TRUE(router_.run(kCmdTestGenerate));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !mode.generating(); }, kDeadlineMs));
  TestSession& session = page_->session();
  ASSERT_EQ(session.questionCount(), 3);
  ASSERT_NE(page_->browser(), nullptr) << "the web module did not load";
  ASSERT_EQ(page_->tree()->topLevelItemCount(), 3);
  EXPECT_EQ(page_->tree()->topLevelItem(2)->text(0), u"第3题"_s);

  ASSERT_TRUE(WaitForPage(u"TestQst1.html"_s));
  // The code page 936 text reads as written; the meaning is text, not markup.
  EXPECT_EQ(Ask(u"document.body.innerText.indexOf('请选择合适的单词') >= 0"_s), u"true"_s);

  // A hostile link is refused and the page stays.
  const int refused = page_->linksRefused();
  page_->browser()->RunScript(u"location.href = 'clickanswer:1;alert(1)';"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page_->linksRefused() > refused; }, kDeadlineMs));
  page_->browser()->RunScript(u"location.href = 'clickanswer:99';"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page_->linksRefused() > refused + 1; }, kDeadlineMs));
  EXPECT_TRUE(session.tables().pupilOptions[0].isEmpty());
  EXPECT_TRUE(page_->browser()->Url().path().endsWith(u"TestQst1.html"_s));

  // Question 1 right, question 2 wrong, question 3 right, by clicks.
  const auto correct = [&](int n) { return session.tables().correctOptions[n - 1].toInt(); };
  const int wrong2 = correct(2) % 4 + 1;
  ClickOption(correct(1));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.tables().pupilOptions[0].isEmpty(); }, kDeadlineMs))
      << "the click never reached the test";
  EXPECT_EQ(session.tables().pupilOptions[0], QString::number(correct(1)));
  ASSERT_TRUE(WaitForPage(u"TestQst2.html"_s));
  ClickOption(wrong2);
  ASSERT_TRUE(WaitForPage(u"TestQst3.html"_s));
  ClickOption(correct(3));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.tables().pupilOptions[2].isEmpty(); }, kDeadlineMs));
  EXPECT_EQ(page_->linksTaken(), 3);

  ASSERT_TRUE(router_.run(kCmdTestSubmit));
  EXPECT_TRUE(session.review());
  EXPECT_TRUE(session.resultText().startsWith(u"【测试】共3题，对2题，得66分，用时:"_s)) << session.resultText().toStdString();
  EXPECT_TRUE(stores_.StudyLogText().contains(u"共3题，对2题，得66分"_s));
  ASSERT_TRUE(WaitForPage(u"TestQst3Answer.html"_s));
  EXPECT_EQ(Ask(u"document.querySelectorAll('a[href^=\"clickanswer:\"]').length"_s), u"0"_s);

  // The wrong question in review: the right option green, the choice red.
  session.ShowQuestion(2);
  ASSERT_TRUE(WaitForPage(u"TestQst2Answer.html"_s));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return Ask(u"document.getElementById('%1').src"_s.arg(correct(2))).endsWith(u"green//%1.png"_s.arg(correct(2))); },
      kDeadlineMs));
  EXPECT_TRUE(Ask(u"document.getElementById('%1').src"_s.arg(wrong2)).endsWith(u"red//%1.png"_s.arg(wrong2)));
  EXPECT_EQ(Ask(u"document.getElementById('%1').naturalWidth"_s.arg(wrong2)), u"60"_s) << "the red marker is found";

  // A word selected in an answer page is looked up when the button is released.
  QStringList looked;
  session.lookUpSelection = [&](const QString& text) { looked.append(text); };
  ASSERT_EQ(Ask(u"(() => { const options = document.querySelectorAll('p'); const word = options[options.length - 1];"
                " const range = document.createRange(); range.selectNodeContents(word);"
                " window.getSelection().removeAllRanges(); window.getSelection().addRange(range);"
                " return window.getSelection().toString().trim().length > 0; })()"_s),
            u"true"_s);
  QTest::mouseRelease(page_->browser()->widget()->focusProxy(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !looked.isEmpty(); }, kDeadlineMs)) << "the selection was never looked up";
  EXPECT_FALSE(looked.first().isEmpty());

  // 重做: only question 2 again.
  ASSERT_TRUE(router_.run(kCmdTestRedo));
  EXPECT_FALSE(session.review());
  EXPECT_EQ(page_->tree()->topLevelItemCount(), 1);
  ASSERT_TRUE(WaitForPage(u"TestQst2.html"_s));
  ClickOption(correct(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.tables().pupilOptions[1].isEmpty(); }, kDeadlineMs));
  EXPECT_EQ(session.tables().pupilOptions[1], QString::number(correct(2)));
}

// Letter pictures written for the word halves, as the image store gives them.
class PictureWordData final : public TestWordData {
 public:
  QString Meaning(const QString&) override { return {}; }
  bool HasRecording(const QString&) override { return false; }
  QString EnglishExplanation(const QString&) override { return {}; }
  QStringList Synonyms(const QString&) override { return {}; }
  QStringList Antonyms(const QString&) override { return {}; }
  QString Sentence(const QString&) override { return {}; }
  bool WriteLetterPicture(const QString&, const QString& file) override {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage letter(40, 60, QImage::Format_RGB32);
    letter.fill(Qt::darkCyan);
    return letter.save(file);
  }
};

TEST_F(TestPageWebTest, EveryPictureOfAHalvesQuestionIsFoundBesideItsPage) {
  for (int& on : app_.settings.testQuestionTypes) on = 0;
  app_.settings.testQuestionTypes[6] = 1;  // 词语搭配
  TestMode& mode = page_->mode();
  mode.wordList = [] { return QStringList{u"apple"_s}; };
  mode.makeWordData = [] { return std::unique_ptr<TestWordData>(std::make_unique<PictureWordData>()); };
  ASSERT_TRUE(router_.run(kCmdTestGenerate));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !mode.generating(); }, kDeadlineMs));
  ASSERT_EQ(page_->session().questionCount(), 1);
  ASSERT_TRUE(WaitForPage(u"TestQst1.html"_s));
  // The shown half (3 letters), the four halves of 2 letters, the markers, the spacers.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return Ask(u"Array.from(document.images).every(i => i.complete && i.naturalWidth > 0) + ':' + document.images.length"_s) ==
               u"true:18"_s;
      },
      kDeadlineMs))
      << Ask(u"Array.from(document.images).filter(i => !(i.complete && i.naturalWidth > 0)).map(i => i.src).join(' ')"_s)
             .toStdString();
}

}  // namespace
}  // namespace qm

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
