#pragma once
// The program's text boundary. In memory every text is a QString; files and
// stores hold code page 936 bytes (read as GB18030, written as GBK) except where
// a component needs UTF-8. Rules that count "bytes" count CP936 bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace qm {

// Decodes CP936 bytes as GB18030; a malformed byte becomes U+FFFD.
QString Cp936Decode(QByteArrayView bytes);

// Encodes as GBK; every character GBK cannot represent becomes "#".
QByteArray Cp936Encode(QStringView text);

// Length of the text in CP936 bytes (unrepresentable characters count as the one-byte "#").
int Cp936Length(QStringView text);

// The text as it comes back from a trip through the code page: characters
// the code page cannot hold become "#".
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
