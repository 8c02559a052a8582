#pragma once
// The program's text boundary. In memory every text is a QString; files and
// stores hold text in the program's code page except where a component needs
// UTF-8. The code page is written as GB18030: a character of GBK keeps its
// GBK code (so every file and store written before stays as it was), any
// other character (rarer characters, phonetic symbols, emoji) gets its
// GB18030 code, so no character is lost. Rules that count "bytes" count the
// bytes of this encoding. The names keep "Cp936", the code page's number.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace qm {

// Decodes code-page bytes as GB18030; a malformed byte becomes U+FFFD.
QString Cp936Decode(QByteArrayView bytes);

// The bytes of an unmarked 8-bit text are text of the code page: every byte
// at or above 0x80 begins a well-formed GB18030 sequence. A file of Chinese
// text with a stray or cut byte here and there (at most one for every hundred
// of its two-high-byte characters) still is; a Western file, whose accented
// letters and quote marks break the code at the next space or line end, is
// not. Pure ASCII is.
bool IsCp936Text(QByteArrayView bytes);

// Decodes Windows-1252, the code page of Western Windows (French, German,
// English with curly quotes), which reads Latin-1 files alike.
QString Cp1252Decode(QByteArrayView bytes);

// Encodes in the code page: GBK codes for GBK characters, GB18030 codes (two
// or four bytes) for every other character. Only a lone surrogate, which is
// no character, becomes "#".
QByteArray Cp936Encode(QStringView text);

// Length of the text in code-page bytes, as Cp936Encode writes it.
int Cp936Length(QStringView text);

// The text as it comes back from a trip through the code page: the same text,
// except that a lone surrogate becomes "#" (what the reader of UTF-16 files
// puts for what the code page cannot hold).
QString Cp936RoundTrip(QStringView text);

// A lead byte of a CP936 double-byte character.
constexpr bool IsCp936LeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// The bytes start with the UTF-16 little-endian mark FF FE.
bool HasUtf16LeBom(QByteArrayView bytes);

// The bytes start with the UTF-8 mark EF BB BF.
bool HasUtf8Bom(QByteArrayView bytes);

// UTF-8 detection of subtitle files: every multi-byte sequence complete and at
// least one byte at or above 0x80. Pure ASCII and empty input are not UTF-8.
bool IsUtf8Text(QByteArrayView bytes);

}  // namespace qm
