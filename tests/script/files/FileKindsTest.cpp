// Classification of library files by their extension.

#include <gtest/gtest.h>

#include "script/FileKinds.h"

namespace qm {
namespace {

// Any extension outside the listed groups gives kind 9. Matching is on the whole extension, so
// ".mp4x", ".m" and a bare "." are not taken for ".mp4". ".wma" is kind 1 while ".aac" and ".mpeg"
// are kind 9.
TEST(GetFileKind, EveryKnownExtension) {
  struct Kind {
    int kind;
    std::vector<const char*> extensions;
  };
  const std::vector<Kind> kinds = {
      {1, {".avi", ".mkv", ".rm", ".rmvb", ".mp4", ".mov", ".flv", ".mpg", ".mpe", ".3gp", ".wma", ".wmv", ".asf",
           ".m4v", ".f4v", ".ts", ".m2ts", ".dat", ".vob", ".media"}},
      {2, {".mp3", ".wav", ".ogg", ".ape", ".acc", ".m4a", ".flac"}},
      {3, {".script", ".jar", ".srt", ".ass", ".ssa", ".lrc", ".mysub"}},
      {6, {".swf"}},
      {7, {".exe"}},
      {9, {".txt", ".aac", ".mpeg", ".pdf", ".sub", ".vtt", ".", ".mp4x", ".m"}},
  };
  for (const Kind& k : kinds) {
    for (const char* ext : k.extensions) {
      // The folder has a space and non-ASCII characters, to show that only the tail after the last
      // point is read.
      const QString path = QStringLiteral("/home/pupil/我的资料库/Unit 1/Lesson 1") + QString::fromLatin1(ext);
      EXPECT_EQ(GetFileKind(path), k.kind) << ext;
      // Only the subtitle and script kind is offered to the subtitle search.
      EXPECT_EQ(IsSubtitleExtension(path), k.kind == 3) << ext;
    }
  }
}

// Upper and mixed case are lowered before matching, and only the text after the last point of the
// file name counts. A name whose only point comes first, like ".mp4", has no extension; a point in
// a folder name is ignored; an empty path is kind 9.
TEST(GetFileKind, NamesAndCases) {
  struct Case {
    const char* path;
    int kind;
  };
  const std::vector<Case> cases = {
      {"/lib/LESSON.MP4", 1},
      {"/lib/Song.Mp3", 2},
      {"/lib/Lesson.SRT", 3},
      {"/lib/game.SWF", 6},
      {"/lib/setup.EXE", 7},
      {"/lib/archive.tar.mp4", 1},          // the last point counts
      {"/lib/movie.mp4.part", 9},
      {"/lib/README", 9},                   // no point
      {"/lib/.mp4", 9},                     // the only point leads the name
      {"/lib/.hidden.mp4", 1},
      {"/lib/Unit.1/lesson", 9},            // a point in the folder only
      {"/lib/Unit.mp4/lesson", 9},
      {"lesson.wma", 1},
      {"", 9},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileKind(QString::fromUtf8(c.path)), c.kind) << c.path;
}

// The extension argument includes its point, so "srt" never matches "lesson.srt". When the path
// has no point, the whole lower-cased path is compared, so "SCRIPT" matches "script".
TEST(HasExtension, ComparesTheLowerCasedTailFromTheLastPoint) {
  struct Case {
    const char* path;
    const char16_t* extension;
    bool has;
  };
  const std::vector<Case> cases = {
      {"/lib/lesson.srt", u".srt", true},
      {"/lib/lesson.SRT", u".srt", true},
      {"/lib/lesson.srt.bak", u".srt", false},
      {"/lib/lesson.eng.srt", u".srt", true},
      {"/lib/lesson.srt", u".ass", false},
      {"/lib/lesson.srt", u"srt", false},
      {"/lib/lessonsrt", u".srt", false},
      {"/lib.d/lesson", u".srt", false},
      {"/lib/lesson.mysub", u".mysub", true},
      {"script", u"script", true},  // no point: the whole path is compared
      {"SCRIPT", u"script", true},
      {"script", u".script", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HasExtension(QString::fromUtf8(c.path), QStringView(c.extension)), c.has)
        << c.path << " " << QString::fromUtf16(c.extension).toStdString();
}

// ".sub" and ".vtt" are not among the subtitle extensions, and a file named "srt" without a point
// is not one either.
TEST(IsSubtitleExtension, IgnoresCaseAndNeedsThePoint) {
  struct Case {
    const char* path;
    bool subtitle;
  };
  const std::vector<Case> cases = {
      {"/lib/a.SRT", true}, {"/lib/a.Ass", true},  {"/lib/a.SSA", true},   {"/lib/a.LRC", true},
      {"/lib/a.Script", true}, {"/lib/a.JAR", true}, {"/lib/a.MySub", true}, {"/lib/srt", false},
      {"/lib/a.srt.txt", false}, {"/lib/a.sub", false}, {"/lib/a.vtt", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSubtitleExtension(QString::fromUtf8(c.path)), c.subtitle) << c.path;
}

}  // namespace
}  // namespace qm
