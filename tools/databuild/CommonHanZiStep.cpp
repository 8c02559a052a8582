#include "CommonHanZiStep.h"

#include "platform/TextCodec.h"
#include "platform/TextFile.h"

namespace qm::databuild {

QStringList Gb2312LevelOneCharacters() {
  // Level 1 occupies lead bytes B0 to D7 with trail bytes A1 to FE; row D7
  // ends at F9. The code page converter turns each code into its character.
  QStringList characters;
  for (int lead = 0xB0; lead <= 0xD7; ++lead) {
    const int lastTrail = lead == 0xD7 ? 0xF9 : 0xFE;
    for (int trail = 0xA1; trail <= lastTrail; ++trail) {
      const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const QString character = Cp936Decode(QByteArrayView(code, 2));
      if (character.size() == 1 && character[0] != QChar(0xFFFD)) characters.append(character);
    }
  }
  return characters;
}

bool WriteCommonHanZi(const QString& programFolder) {
  return WriteFileAtomically(programFolder + QStringLiteral("/AppData/Common/CommonHanZi.data"),
                             JoinCp936Lines(Gb2312LevelOneCharacters(), "\r\n"));
}

}  // namespace qm::databuild
