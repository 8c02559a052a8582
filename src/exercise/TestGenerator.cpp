/*
 * Generates a multiple-choice English test as pairs of HTML question and answer pages. Run resets
 * the shared tables, copies the test pictures and prepares the filler pools. It then tries each
 * enabled question type from 1 to 8, in order, on every requested word. Generate builds a Page for
 * one type and word. Count then writes the page pair and records the correct option, sound text
 * and page number in the tables and in questions_, and it checks for cancellation and the question
 * limit. Either check can return Stop, which ends the run with outcome_ set. Type 7 also produces
 * type 9, which asks for the back half of the same word.
 */
#include "exercise/TestGenerator.h"

#include <QRegularExpression>

#include <algorithm>

#include "app/AppPaths.h"
#include "exercise/ExercisePages.h"
#include "platform/Random.h"
#include "platform/TextChannel.h"

namespace qm {
namespace {

const QString kChooseWord = QStringLiteral("请选择合适的单词：");
const QString kChooseSynonym =
    QStringLiteral("请选择单词的<font color=\"RGB(0,139,139)\"><strong>近义词</strong></font>：");
const QString kChooseAntonym =
    QStringLiteral("请选择单词的<font color=\"RGB(0,139,139)\"><strong>反义词</strong></font>：");
const QString kChooseLetters = QStringLiteral("请选择单词的字母组成：");
const QString kChooseFront = QStringLiteral("请选择<font color=\"RGB(0,139,139)\"><strong>前</strong></font>半部分：");
const QString kChooseBack = QStringLiteral("请选择<font color=\"RGB(0,139,139)\"><strong>后</strong></font>半部分：");

const QString kRule = QStringLiteral("<hr color=Gray size=2> \n");
const QString kTable = QStringLiteral("<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\">\n");

// Only ASCII letters count, and empty text is refused.
bool IsPlainLetters(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
  return true;
}

bool SameWord(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool ContainsWord(const QStringList& list, const QString& word) {
  for (const QString& entry : list)
    if (SameWord(entry, word)) return true;
  return false;
}

// The paragraph style: the question page writes a space after each
// semicolon, the answer page none.
QString Paragraph(int pixels, bool answer) {
  const QString gap = answer ? QString() : QStringLiteral(" ");
  // %1 appears three times, so the gap goes after three of the semicolons; %2 is the font size in
  // pixels.
  return QStringLiteral("<p style=\"font-family:微软雅黑;%1font-size:%2px;%1color:RGB(85,85,85);%1font-weight:normal;\"> \n")
      .arg(gap)
      .arg(pixels);
}

// The values of a synonym or antonym line, one word each.
QStringList RelationWords(const QStringList& values, const QString& word) {
  // Splits on ASCII and full-width commas and semicolons, slashes and whitespace, e.g. "big,
  // large；huge" gives big, large and huge.
  static const QRegularExpression separators(QStringLiteral("[,，;；/\\s]+"));
  // A candidate must start with a letter and may then hold only letters, apostrophes and hyphens.
  // The tested word and repeats (compared without case) are skipped as well.
  static const QRegularExpression oneWord(QStringLiteral("^[A-Za-z][A-Za-z'-]*$"));
  QStringList words;
  for (const QString& value : values)
    for (const QString& part : value.split(separators, Qt::SkipEmptyParts)) {
      const QString candidate = part.trimmed();
      if (oneWord.match(candidate).hasMatch() && !SameWord(candidate, word) && !ContainsWord(words, candidate))
        words.append(candidate);
    }
  return words;
}

}  // namespace

void TestTables::Reset() {
  // Each table is emptied and regrown to kTestTableSlots empty strings, so Count can assign by
  // slot index without growing the lists.
  for (QStringList* table : {&correctOptions, &pupilOptions, &soundTexts, &pageNumbers}) {
    table->clear();
    table->resize(kTestTableSlots);
  }
  questionCount = 0;
}

QHash<QString, QStringList> ParseSimilarWords(const QStringList& lines) {
  QHash<QString, QStringList> similar;
  // Lines pair up as a word followed by its list, and an odd last line is ignored.
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const QString word = lines[i].trimmed().toLower();
    if (word.isEmpty()) continue;
    QString list = lines[i + 1];
    // Full-width commas count as commas, e.g. "big，large" gives big and large.
    list.replace(u'\uFF0C', u',');
    QStringList words;
    for (const QString& entry : list.split(u',', Qt::SkipEmptyParts))
      if (!entry.trimmed().isEmpty()) words.append(entry.trimmed());
    // A later pair for the same lowered word replaces the earlier list.
    similar.insert(word, words);
  }
  return similar;
}

QString ExplanationWithoutNumbering(const QString& explanation) {
  QString text = explanation;
  // Removes every "2." to "6." wherever it occurs, then simplified() collapses the leftover
  // whitespace, e.g. "1. big 2. large" becomes "1. big large".
  for (int n = 2; n <= 6; ++n) text.remove(QStringLiteral("%1.").arg(n));
  return text.simplified();
}

QString WithWordsBlanked(const QString& text, const QStringList& words) {
  QStringList alternatives;
  for (const QString& word : words)
    if (!word.trimmed().isEmpty()) alternatives.append(QRegularExpression::escape(word.trimmed()));
  if (alternatives.isEmpty()) return text;
  // The longest first, so that a phrase goes whole.
  std::sort(alternatives.begin(), alternatives.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  const QRegularExpression whole(QStringLiteral("(?<![A-Za-z'])(?:%1)(?![A-Za-z'])").arg(alternatives.join(u'|')),
                                 QRegularExpression::CaseInsensitiveOption);
  QString blanked = text;
  // Every match becomes six underscores.
  blanked.replace(whole, QStringLiteral("______"));
  return blanked;
}

QString SentenceWithBlank(const QString& sentence, const QString& word) {
  if (word.trimmed().isEmpty()) return QString();
  const QString blanked = WithWordsBlanked(sentence, {word});
  // Unchanged text means the word was not found as a whole word, and the sentence is not used.
  return blanked == sentence ? QString() : blanked.trimmed();
}

bool SplitWordHalves(const QString& word, QString* first, QString* second) {
  // Words under four characters, or holding anything but letters, are not split. For odd lengths
  // the front half is the shorter, e.g. "apple" gives "ap" and "ple".
  if (word.size() < 4 || !IsPlainLetters(word)) return false;
  const qsizetype middle = word.size() / 2;
  *first = word.left(middle);
  *second = word.mid(middle);
  return true;
}

// One question in the form WritePages and Count need it; options and optionHtml are ordered by
// option number, 1 to 4.
struct TestGenerator::Page {
  // Question type, from 1 to 9.
  int type = 0;
  QString word;
  // The correct option, from 1 to 4.
  int correct = 0;
  QStringList options;      // as text
  QStringList optionHtml;   // as the page shows them
  QString prompt;           // page text; empty for the sound question
  QString shown;            // page text of the second paragraph
  QString soundCell;        // in place of the prompt: the sound question's cell
  QString answer;           // page text after "正确答案："
  QString soundText;
};

TestGenerator::TestGenerator(const AppPaths& paths, TestWordData& data, Random& random, TextChannel& channel,
                             const QHash<QString, QStringList>& similarWords)
    : paths_(paths),
      data_(data),
      random_(random),
      channel_(channel),
      similarWords_(similarWords),
      fillers_(data, random) {}

TestGenerator::Outcome TestGenerator::Run(const TestRequest& request, const std::atomic<bool>& cancel) {
  request_ = request;
  cancel_ = &cancel;
  tables_.Reset();
  questions_.clear();
  outcome_ = Outcome::Finished;
  // The pictures are copied before any page is written; the result is not checked, so the run goes
  // on after a failed copy.
  PrepareTestFolder(paths_);
  // The test words decide which grade lists the pupil has met, and the pupil's pool holds both the
  // test words and the candidate words.
  fillers_.Prepare(data_.GradeWordLists(), request_.words, request_.words + request_.candidateWords);
  // Type 7 writes the type 9 question of the same word after its own.
  for (const int type : {1, 2, 3, 4, 5, 6, 7, 8}) {
    // types is indexed by type minus one. Type 7 also runs when only type 9 (index 8) is on, and
    // then only its back-half branch produces a page.
    const bool on = request_.types[type - 1] || (type == 7 && request_.types[8]);
    if (!on) continue;
    // This check runs only between types; within a type, Count stops the run.
    if (tables_.questionCount >= kTestQuestionLimit) break;
    for (const QString& word : request_.words)
      if (Generate(type, word) == Step::Stop) return outcome_;
  }
  return outcome_;
}

int TestGenerator::DrawCorrectOption() {
  const qint64 n = tables_.questionCount;
  // Reseeds through SeedFromClock with the square of the current question count, then Draw % 4 + 1
  // gives an option from 1 to 4.
  random_.SeedFromClock(n * n);
  return random_.Draw() % 4 + 1;
}

QStringList TestGenerator::DistractorWords(const QString& word, const QStringList& exclude, int hidden) {
  QStringList taken;
  // Candidates are trimmed and compared without case against the word, the exclude list and the
  // words already taken.
  const auto usable = [&](const QString& candidate) {
    const QString trimmed = candidate.trimmed();
    return !trimmed.isEmpty() && !SameWord(trimmed, word) && !ContainsWord(exclude, trimmed) &&
           !ContainsWord(taken, trimmed);
  };
  const auto take = [&](const QString& candidate) {
    if (taken.size() < 4 && usable(candidate)) taken.append(candidate.trimmed());
  };
  const qint64 n = tables_.questionCount;
  // An even question count draws first from the similar-word list of the lowered word. An odd
  // count makes up to 100 random draws from the test words instead, reseeding for each.
  if (n % 2 == 0) {
    for (const QString& similar : similarWords_.value(word.toLower())) take(similar);
  } else if (!request_.words.isEmpty()) {
    for (qint64 attempt = 0; attempt < 100 && taken.size() < 4; ++attempt) {
      random_.SeedFromClock((attempt + n) * (attempt + n));
      take(request_.words[random_.Draw() % request_.words.size()]);
    }
  }
  // Candidate words of the same length as the word come next, in list order, still capped at four.
  for (const QString& candidate : request_.candidateWords)
    if (candidate.size() == word.size()) take(candidate);
  if (taken.size() >= 4) return taken;
  // Short of four: the grade words fill the places still shown, and the
  // hidden place holds nothing, so that no word found is wasted on it.
  const int shown = hidden > 0 ? 3 : 4;
  for (const QString& filler : fillers_.Draw(word, shown - static_cast<int>(taken.size()), usable)) take(filler);
  if (hidden > 0 && taken.size() == 3) taken.insert(hidden - 1, QString());
  return taken;
}

QString TestGenerator::LetterSet(const QString& letters) {
  QString shuffled = letters;
  // Fisher–Yates shuffle: each position i swaps with a position drawn from 0 to i.
  for (qsizetype i = shuffled.size() - 1; i > 0; --i)
    std::swap(shuffled[i], shuffled[random_.Draw() % (i + 1)]);
  QStringList spaced;
  for (const QChar c : shuffled) spaced.append(QString(c));
  // The letters come out space-separated, e.g. "cat" may show as "t a c".
  return spaced.join(u' ');
}

QStringList TestGenerator::LetterSetOptions(const QString& word, int correct) {
  const QString letters = word.toLower();
  // sorted strips spaces and sorts the letters, so two options with the same letters in any order
  // count as one.
  const auto sorted = [](QString text) {
    text.remove(u' ');
    std::sort(text.begin(), text.end());
    return text;
  };
  QStringList sets;       // the letters of each option, sorted
  QStringList options;
  const auto take = [&](const QString& variant) {
    if (variant.isEmpty() || sets.contains(sorted(variant))) return;
    sets.append(sorted(variant));
    options.append(LetterSet(variant));
  };
  // The word's own letters are taken first, so any later variant with the same letters is refused.
  take(letters);
  // A letter changed, one left out, one added: never the word's own letters.
  for (int attempt = 0; attempt < 200 && options.size() < 4; ++attempt) {
    QString variant = letters;
    // at indexes the lowered word. Attempts cycle through replacing, removing and inserting a
    // random lowercase letter there, and a replacement by the same letter is refused by take.
    const int at = random_.Draw() % static_cast<int>(letters.size());
    const QChar other(u'a' + random_.Draw() % 26);
    switch (attempt % 3) {
      case 0: variant[at] = other; break;
      case 1: variant.remove(at, 1); break;
      default: variant.insert(at, other); break;
    }
    take(variant);
  }
  // After 200 attempts without four different letter sets, the question is skipped.
  if (options.size() < 4) return {};
  // The word's letters go to the correct position.
  QStringList placed = options.mid(1);
  // E.g. with correct 3, variants v1 v2 v3 become v1 v2 word v3.
  placed.insert(correct - 1, options.first());
  return placed;
}

QStringList TestGenerator::HalfOptions(const QString& half, bool front, int correct, const QString& word) {
  QStringList others;
  const auto take = [&](const QString& candidate) {
    if (others.size() < 3 && IsPlainLetters(candidate) && !SameWord(candidate, half) && !ContainsWord(others, candidate))
      others.append(candidate.toLower());
  };
  // A distractor word longer than the half gives its own front or back piece of the same length,
  // e.g. the half "ap" and the word "table" give "ta".
  for (const QString& other : DistractorWords(word, {}))
    if (other.size() > half.size()) take(front ? other.left(half.size()) : other.right(half.size()));
  for (int attempt = 0; attempt < 200 && others.size() < 3; ++attempt) {
    QString variant = half.toLower();
    // Random one-letter changes of the half fill whatever places are still open.
    variant[random_.Draw() % static_cast<int>(variant.size())] = QChar(u'a' + random_.Draw() % 26);
    take(variant);
  }
  if (others.size() < 3) return {};
  // The half keeps its own case at the correct position, while the other options are lowercase.
  others.insert(correct - 1, half);
  return others;
}

QString TestGenerator::LetterPictures(const QString& text, int number, int cell) {
  QString html;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The placeholders take the question number, the cell (0 for the shown half, 1 to 4 for the
    // options) and the letter's position counted from 1.
    QString file = paths_.testPicturePattern;
    file.replace(QStringLiteral("TestNo"), QString::number(number))
        .replace(QStringLiteral("TestQst"), QString::number(cell))
        .replace(QStringLiteral("TempPngNo"), QString::number(i + 1));
    // A letter missing from the store shows as a broken picture with the
    // letter as its text.
    data_.WriteLetterPicture(QString(text[i]), file);
    // Only the file name goes into src, read from the png folder beside the page; the file name
    // and the alt letter both go through PageText.
    html += QStringLiteral("<img src=\".\\png\\%1\" alt=\"%2\" height=60px />")
                .arg(PageText(file.mid(file.lastIndexOf(u'/') + 1)), PageText(QString(text[i])));
  }
  return html;
}

TestGenerator::Step TestGenerator::Generate(int type, const QString& word) {
  // Cancellation is checked before each word and type, and again in Count after each recorded
  // question.
  if (cancel_->load()) {
    channel_.ShowNotice(1, QStringLiteral("已经取消生成试题。"), 5);
    outcome_ = Outcome::Cancelled;
    return Step::Stop;
  }
  Page page;
  page.type = type;
  page.word = word;
  // wordOptions draws the correct place, asks DistractorWords to leave that place empty, then
  // fills all four options. It returns false when fewer than four distractors come back, and the
  // word is skipped for this type.
  const auto wordOptions = [&](const QString& right, const QStringList& exclude) {
    page.correct = DrawCorrectOption();
    const QStringList others = DistractorWords(word, exclude, page.correct);
    if (others.size() < 4) return false;
    for (int k = 1; k <= 4; ++k) page.options.append(k == page.correct ? right : others[k - 1]);
    for (const QString& option : page.options) page.optionHtml.append(PageText(option));
    page.answer = PageText(right);
    return true;
  };

  switch (type) {
    case 1: {
      const QString meaning = data_.Meaning(word);
      if (meaning.trimmed().isEmpty() || !wordOptions(word, {})) return Step::Next;
      page.prompt = kChooseWord;
      page.shown = PageText(meaning);
      break;
    }
    case 2: {
      // Only a word with a recording gets a sound question; its cell is an audio link whose
      // address holds the word percent-encoded.
      if (!data_.HasRecording(word) || !wordOptions(word, {})) return Step::Next;
      page.soundCell = kTable + QStringLiteral("<tr>\n<td><a href=\"%1\"><img id =\"audio\" src=\".\\Audio.png\" "
                                               "width=60px height=60px /></a></td>\n</tr>\n</table>\n")
                                    .arg(PageText(PlayAudioAddress(word)));
      // Stored in the soundTexts table by Count.
      page.soundText = word;
      break;
    }
    case 3: {
      // The explanation is the senses the dictionary shows first (chosen
      // once by the data builder), with the word and its forms left out.
      const QString explanation = ExplanationWithoutNumbering(data_.EnglishExplanation(word));
      if (explanation.isEmpty() || !wordOptions(word, {})) return Step::Next;
      page.prompt = kChooseWord;
      // The word and its forms are blanked so that the explanation does not give the answer away.
      page.shown = PageText(WithWordsBlanked(explanation, QStringList{word} + data_.Forms(word)));
      break;
    }
    case 4:
    case 5: {
      const QStringList related = RelationWords(type == 4 ? data_.Synonyms(word) : data_.Antonyms(word), word);
      // Another synonym (antonym) among the distractors would be a second
      // right answer.
      if (related.isEmpty() || !wordOptions(related.first(), related)) return Step::Next;
      page.prompt = type == 4 ? kChooseSynonym : kChooseAntonym;
      page.shown = PageText(word);
      break;
    }
    case 6: {
      // A letter-set question needs a word of plain letters at least two characters long.
      if (!IsPlainLetters(word) || word.size() < 2) return Step::Next;
      page.correct = DrawCorrectOption();
      page.options = LetterSetOptions(word, page.correct);
      if (page.options.isEmpty()) return Step::Next;
      for (const QString& option : page.options) page.optionHtml.append(PageText(option));
      page.prompt = kChooseLetters;
      page.shown = PageText(word);
      page.answer = PageText(page.options[page.correct - 1]);
      break;
    }
    case 7: {
      QString first;
      QString second;
      if (!SplitWordHalves(word, &first, &second)) return Step::Next;
      // The front half asked (type 7), then the back half (type 9).
      for (const bool front : {true, false}) {
        if (!request_.types[front ? 6 : 8]) continue;
        Page half;
        half.type = front ? 7 : 9;
        half.word = word;
        // at is the number Count will give this page, so the picture files carry it. It is read
        // inside the loop because Count for the front half raises questionCount.
        const int at = tables_.questionCount + 1;
        half.correct = DrawCorrectOption();
        half.options = HalfOptions(front ? first : second, front, half.correct, word);
        // A half without three distinct distractors is left out, while the other half can still be
        // asked.
        if (half.options.isEmpty()) continue;
        for (int k = 1; k <= 4; ++k) half.optionHtml.append(LetterPictures(half.options[k - 1], at, k));
        half.prompt = front ? kChooseFront : kChooseBack;
        half.shown = LetterPictures(front ? second : first, at, 0);
        // The answer line shows the correct option as letter pictures.
        half.answer = half.optionHtml[half.correct - 1];
        if (Count(half) == Step::Stop) return Step::Stop;
      }
      // Type 7 counts its halves itself and never reaches the Count at the end.
      return Step::Next;
    }
    case 8: {
      const QString blanked = SentenceWithBlank(data_.Sentence(word), word);
      if (blanked.isEmpty() || !wordOptions(word, {})) return Step::Next;
      page.prompt = kChooseWord;
      page.shown = PageText(blanked);
      break;
    }
    default: return Step::Next;
  }
  return Count(page);
}

bool TestGenerator::WritePages(const Page& page) {
  // The next number, which is the same one Count will give this question.
  const int number = tables_.questionCount + 1;
  for (const bool answer : {false, true}) {
    QString html = PageHead(answer ? PageKind::TestAnswer : PageKind::TestQuestion);
    // The sound question puts its audio cell in place of both prompt paragraphs.
    if (!page.soundCell.isEmpty()) {
      html += page.soundCell + kRule;
    } else {
      html += Paragraph(50, answer) + page.prompt + u'\n' + QStringLiteral("<br>\n</p>\n") + kRule;
      html += Paragraph(40, answer) + page.shown + u'\n' + QStringLiteral("</p>\n") + kRule;
    }
    html += kTable;
    // Two rows of options, 1 and 2 then 3 and 4, with a gray spacer row between them and a spacer
    // cell after each odd option.
    for (int row = 0; row < 2; ++row) {
      if (row == 1)
        html += QStringLiteral("<tr>\n<td><img src=\".\\BlankGray.png\" height=10px /></td>\n</tr>\n");
      html += QStringLiteral("<tr>\n");
      for (int k = row * 2 + 1; k <= row * 2 + 2; ++k) {
        // Each marker's id is its option number, the id SwapImageScript takes to recolour it.
        const QString marker = QStringLiteral("<img id =\"%1\" src=\".\\black\\%1.png\" width=60px height=60px />").arg(k);
        // Only the question page wraps the markers in clickanswer:k links; on the answer page they
        // are not links.
        html += answer ? QStringLiteral("<td>%1</td>\n").arg(marker)
                       : QStringLiteral("<td><a href=\"clickanswer:%1\">%2</a></td>\n").arg(k).arg(marker);
        html += QStringLiteral("<td>") + Paragraph(60, answer) + QStringLiteral("&nbsp;") + page.optionHtml[k - 1] +
                QStringLiteral("</p></td>\n");
        if (k % 2 == 1) html += QStringLiteral("<td><img src=\".\\BlankGray.png\" width=56px /></td>\n");
      }
      html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    if (answer) html += QStringLiteral("正确答案：<font color=\"RGB(0,100,0)\">%1</font> \n").arg(page.answer);
    html += PageEnd();
    // A failed write returns at once, so no answer page is written after a failed question page.
    if (!WritePage(TestPagePath(paths_, number, answer), html)) return false;
  }
  return true;
}

TestGenerator::Step TestGenerator::Count(const Page& page) {
  if (!WritePages(page)) return Step::Next;  // a question that cannot be written is left out
  // slot is zero-based and the stored page number is slot plus one, e.g. the third question fills
  // slot 2 with page 3.
  const int slot = tables_.questionCount;
  tables_.correctOptions[slot] = QString::number(page.correct);
  tables_.soundTexts[slot] = page.soundText;
  tables_.pageNumbers[slot] = QString::number(slot + 1);
  ++tables_.questionCount;
  // questions_ keeps the type, word, correct option and option texts for each counted question.
  questions_.push_back({slot + 1, page.type, page.word, page.correct, page.options});
  channel_.ShowNotice(3, QStringLiteral("正在生成第%1道试题").arg(tables_.questionCount), 3);
  if (cancel_->load()) {
    channel_.ShowNotice(1, QStringLiteral("已经取消生成试题。"), 5);
    outcome_ = Outcome::Cancelled;
    return Step::Stop;
  }
  // Stops only once questionCount exceeds kTestQuestionLimit, after this question's pages are
  // written and recorded.
  if (tables_.questionCount > kTestQuestionLimit) {
    channel_.ShowNotice(1, QStringLiteral("生成的试题已经太多。"), 5);
    outcome_ = Outcome::TooMany;
    return Step::Stop;
  }
  return Step::Next;
}

}  // namespace qm
