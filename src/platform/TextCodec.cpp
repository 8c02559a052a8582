#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qm {
namespace {

// Conversion tables, built once from the C library's converters: two-byte
// codes to characters (as GB18030 reads them) and characters to GBK codes.
// Everything else (four-byte GB18030 sequences) goes through iconv itself.
class Cp936Tables {
 public:
  Cp936Tables() : decode_(0x10000, 0), encode_(0x10000, 0) {
    iconv_t toUnicode = iconv_open("UTF-16LE", "GB18030");
    iconv_t gbkToUnicode = iconv_open("UTF-16LE", "GBK");
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        const int code = lead << 8 | trail;
        const char16_t fromGb18030 = DecodeOne(toUnicode, lead, trail);
        if (fromGb18030) decode_[static_cast<size_t>(code)] = fromGb18030;
        const char16_t fromGbk = DecodeOne(gbkToUnicode, lead, trail);
        if (fromGbk && !encode_[fromGbk]) encode_[fromGbk] = static_cast<quint16>(code);
      }
    }
    if (toUnicode != kInvalid) iconv_close(toUnicode);
    if (gbkToUnicode != kInvalid) iconv_close(gbkToUnicode);
  }

  // The character of a two-byte code, or 0 when the code is not valid.
  char16_t decode(unsigned char lead, unsigned char trail) const { return decode_[size_t(lead) << 8 | trail]; }
  // The GBK code of a character, or 0 when GBK cannot hold it.
  quint16 encode(char16_t c) const { return encode_[c]; }

  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

 private:
  static char16_t DecodeOne(iconv_t cd, int lead, int trail) {
    if (cd == kInvalid) return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char16_t out[2] = {0, 0};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 2;
    size_t outLeft = sizeof(out);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return 0;
    if (outLeft != sizeof(out) - 2) return 0;  // not exactly one BMP character
    return out[0];
  }

  std::vector<char16_t> decode_;
  std::vector<quint16> encode_;
};

const Cp936Tables& Tables() {
  static const Cp936Tables tables;
  return tables;
}

// A GB18030 four-byte sequence through iconv; empty when it is not valid.
QString DecodeFourBytes(const char* bytes) {
  thread_local iconv_t cd = iconv_open("UTF-16LE", "GB18030");
  if (cd == Cp936Tables::kInvalid) return QString();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[4];
  std::memcpy(in, bytes, 4);
  char16_t out[4] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = 4;
  size_t outLeft = sizeof(out);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return QString();
  return QString(reinterpret_cast<const QChar*>(out), static_cast<qsizetype>((sizeof(out) - outLeft) / 2));
}

bool IsAscii(QByteArrayView bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

bool IsAscii(QStringView text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

}  // namespace

QString Cp936Decode(QByteArrayView bytes) {
  if (bytes.isEmpty()) return QString();
  if (IsAscii(bytes)) return QString::fromLatin1(bytes.data(), bytes.size());

  const Cp936Tables& tables = Tables();
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  // Every byte gives at most one UTF-16 unit, four-byte sequences two.
  QString out(n, Qt::Uninitialized);
  QChar* o = out.data();
  auto append = [&o](QStringView s) {
    for (QChar c : s) *o++ = c;
  };
  qsizetype i = 0;
  while (i < n) {
    const unsigned char b = d[i];
    if (b < 0x80) {
      *o++ = QChar(b);
      ++i;
      continue;
    }
    if (IsCp936LeadByte(b) && i + 1 < n) {
      const unsigned char t = d[i + 1];
      if (t >= 0x30 && t <= 0x39 && i + 3 < n) {
        const QString four = DecodeFourBytes(reinterpret_cast<const char*>(d + i));
        if (!four.isEmpty()) {
          append(four);
          i += 4;
          continue;
        }
      } else if (const char16_t c = tables.decode(b, t)) {
        *o++ = QChar(c);
        i += 2;
        continue;
      }
    }
    // A malformed or truncated sequence: one replacement character per bad byte.
    *o++ = QChar(0xFFFD);
    ++i;
  }
  out.truncate(o - out.constData());
  return out;
}

QByteArray Cp936Encode(QStringView text) {
  if (text.isEmpty()) return QByteArray();
  if (IsAscii(text)) return text.toLatin1();

  const Cp936Tables& tables = Tables();
  QByteArray out(text.size() * 2, Qt::Uninitialized);
  char* o = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      *o++ = static_cast<char>(c);
    } else if (const quint16 code = tables.encode(c)) {
      *o++ = static_cast<char>(code >> 8);
      *o++ = static_cast<char>(code & 0xFF);
    } else {
      // Not in the code page: "#" stands for the whole character.
      if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
      *o++ = '#';
    }
  }
  out.truncate(o - out.constData());
  return out;
}

int Cp936Length(QStringView text) {
  const Cp936Tables* tables = nullptr;
  int length = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      ++length;
      continue;
    }
    if (!tables) tables = &Tables();
    if (tables->encode(c)) {
      length += 2;
    } else {
      if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
      ++length;
    }
  }
  return length;
}

QString Cp936RoundTrip(QStringView text) {
  if (IsAscii(text)) return text.toString();
  return Cp936Decode(Cp936Encode(text));
}

bool HasUtf16LeBom(QByteArrayView bytes) {
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xFE;
}

bool HasUtf8Bom(QByteArrayView bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
         static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF;
}

bool IsUtf8Text(QByteArrayView bytes) {
  bool sawHighByte = false;
  int pending = 0;  // continuation bytes still expected
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (pending > 0) {
      if (b < 0x80 || b > 0xBF) return false;
      --pending;
      continue;
    }
    if (b < 0x80) continue;
    sawHighByte = true;
    if (b <= 0xBF) return false;  // a continuation byte where a lead byte belongs
    if (b <= 0xDF) pending = 1;
    else if (b <= 0xEF) pending = 2;
    else if (b <= 0xF7) pending = 3;
    else if (b <= 0xFB) pending = 4;
    else if (b <= 0xFD) pending = 5;
    else pending = 4;  // 0xFE, 0xFF
  }
  return sawHighByte && pending == 0;
}

}  // namespace qm
