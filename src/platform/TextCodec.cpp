#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace qm {
namespace {

// Conversion tables, built once from the C library's converters: two-byte
// codes to characters (as GB18030 reads them) and characters to their GBK
// codes. Everything else (GB18030 codes of characters outside GBK) goes
// through iconv itself.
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
    // Private-use characters that older GB18030 gave two-byte codes, which
    // now (and in the C library) stand for the standard characters they were
    // placeholders for (A6D9: U+E78D then, U+FE10 now). The C library has no
    // code for them any more; they keep their old code and read back as the
    // standard character, the same glyph.
    static constexpr std::pair<char16_t, quint16> kPlaceholders[] = {
        {0xE78D, 0xA6D9}, {0xE78E, 0xA6DA}, {0xE78F, 0xA6DB}, {0xE790, 0xA6DC}, {0xE791, 0xA6DD},
        {0xE792, 0xA6DE}, {0xE793, 0xA6DF}, {0xE794, 0xA6EC}, {0xE795, 0xA6ED}, {0xE796, 0xA6F3},
        {0xE816, 0xFE51}, {0xE817, 0xFE52}, {0xE818, 0xFE53}, {0xE81E, 0xFE59}, {0xE826, 0xFE61},
        {0xE82B, 0xFE66}, {0xE82C, 0xFE67}, {0xE831, 0xFE6C}, {0xE832, 0xFE6D}, {0xE83B, 0xFE76},
        {0xE843, 0xFE7E}, {0xE854, 0xFE90}, {0xE855, 0xFE91}, {0xE864, 0xFEA0},
    };
    for (const auto& [c, code] : kPlaceholders)
      if (!encode_[c]) encode_[c] = code;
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

// One GB18030 sequence of two or four bytes through iconv (the four-byte
// codes, and the few two-byte codes of characters beyond the BMP); empty when
// it is not one valid character.
QString DecodeSequence(const char* bytes, int length) {
  thread_local iconv_t cd = iconv_open("UTF-16LE", "GB18030");
  if (cd == Cp936Tables::kInvalid) return QString();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[4];
  std::memcpy(in, bytes, static_cast<size_t>(length));
  char16_t out[4] = {};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  size_t inLeft = static_cast<size_t>(length);
  size_t outLeft = sizeof(out);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return QString();
  return QString(reinterpret_cast<const QChar*>(out), static_cast<qsizetype>((sizeof(out) - outLeft) / 2));
}

// The GB18030 code of one character outside GBK (a BMP character or a
// surrogate pair) through iconv; empty when the converter refuses it.
QByteArray EncodeOutsideGbk(QStringView character) {
  thread_local iconv_t cd = iconv_open("GB18030", "UTF-16LE");
  if (cd == Cp936Tables::kInvalid) return QByteArray();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char16_t in[2] = {};
  std::memcpy(in, character.utf16(), static_cast<size_t>(character.size()) * sizeof(char16_t));
  char out[8];
  char* inPtr = reinterpret_cast<char*>(in);
  char* outPtr = out;
  size_t inLeft = static_cast<size_t>(character.size()) * sizeof(char16_t);
  size_t outLeft = sizeof(out);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return QByteArray();
  return QByteArray(out, static_cast<qsizetype>(sizeof(out) - outLeft));
}

// One character at text[i] (two units for a surrogate pair) in the code
// page: its GBK code, else its GB18030 code; "#" only for a lone surrogate,
// which is no character at all. `units` is set to the units consumed.
template <typename Append>
void EncodeOne(const Cp936Tables& tables, QStringView text, qsizetype i, qsizetype& units, Append append) {
  const char16_t c = text[i].unicode();
  units = 1;
  if (const quint16 code = tables.encode(c)) {
    const char two[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    append(QByteArrayView(two, 2));
    return;
  }
  if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) units = 2;
  const QByteArray code = QChar::isSurrogate(c) && units == 1 ? QByteArray() : EncodeOutsideGbk(text.mid(i, units));
  append(code.isEmpty() ? QByteArrayView("#") : QByteArrayView(code));
}

// Decodes the multi-byte sequence that starts at d[i] (a byte at or above
// 0x80) into out, which has room for two units, and sets units to the units
// written. Returns the bytes the sequence takes: 2 or 4, or 0 when the byte
// begins no valid sequence.
qsizetype DecodeMultiByte(const Cp936Tables& tables, const unsigned char* d, qsizetype n, qsizetype i, QChar* out,
                          int& units) {
  units = 0;
  const unsigned char b = d[i];
  if (!IsCp936LeadByte(b) || i + 1 >= n) return 0;
  const unsigned char t = d[i + 1];
  auto take = [&](QStringView text, qsizetype length) {
    for (QChar c : text) out[units++] = c;
    return length;
  };
  if (t >= 0x30 && t <= 0x39) {
    if (i + 3 >= n) return 0;
    const QString four = DecodeSequence(reinterpret_cast<const char*>(d + i), 4);
    return four.isEmpty() ? 0 : take(four, 4);
  }
  if (const char16_t c = tables.decode(b, t)) {
    out[units++] = QChar(c);
    return 2;
  }
  // A two-byte code of a character beyond the BMP (FE51: U+20087).
  const QString pair = DecodeSequence(reinterpret_cast<const char*>(d + i), 2);
  return pair.size() == 2 ? take(pair, 2) : 0;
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
  qsizetype i = 0;
  while (i < n) {
    if (d[i] < 0x80) {
      *o++ = QChar(d[i]);
      ++i;
      continue;
    }
    int units = 0;
    if (const qsizetype length = DecodeMultiByte(tables, d, n, i, o, units)) {
      o += units;
      i += length;
      continue;
    }
    // A malformed or truncated sequence: one replacement character per bad byte.
    *o++ = QChar(0xFFFD);
    ++i;
  }
  out.truncate(o - out.constData());
  return out;
}

bool IsCp936Text(QByteArrayView bytes) {
  if (IsAscii(bytes)) return true;
  const Cp936Tables& tables = Tables();
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  qsizetype malformed = 0;
  qsizetype twoHighBytes = 0;  // two-byte characters with a trail byte at or above 0x80
  QChar scratch[2];
  qsizetype i = 0;
  while (i < n) {
    if (d[i] < 0x80) {
      ++i;
      continue;
    }
    int units = 0;
    const qsizetype length = DecodeMultiByte(tables, d, n, i, scratch, units);
    if (length == 0) {
      ++malformed;
      ++i;
      continue;
    }
    if (length == 2 && d[i + 1] >= 0x80) ++twoHighBytes;
    i += length;
  }
  // A Western letter or quote mark often pairs up with the ASCII letter after
  // it into a well-formed code, but a run of them soon meets a space, a point
  // or a line end and breaks the code. Chinese text is made of two high bytes
  // a character; a stray or cut byte among many of them leaves it Chinese.
  return malformed == 0 || malformed * 100 <= twoHighBytes;
}

QString Cp1252Decode(QByteArrayView bytes) {
  // 0x80 to 0x9F; the five codes Windows leaves free read as the control
  // characters of the same number, as Latin-1 has them.
  static constexpr char16_t kHighControls[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
  };
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* o = out.data();
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    *o++ = QChar(b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : char16_t(b));
  }
  return out;
}

QByteArray Cp936Encode(QStringView text) {
  if (text.isEmpty()) return QByteArray();
  if (IsAscii(text)) return text.toLatin1();

  const Cp936Tables& tables = Tables();
  QByteArray out;
  out.reserve(text.size() * 2);
  for (qsizetype i = 0; i < text.size();) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      out.append(static_cast<char>(c));
      ++i;
      continue;
    }
    qsizetype units = 1;
    EncodeOne(tables, text, i, units, [&out](QByteArrayView code) { out.append(code); });
    i += units;
  }
  return out;
}

int Cp936Length(QStringView text) {
  const Cp936Tables* tables = nullptr;
  qsizetype length = 0;
  for (qsizetype i = 0; i < text.size();) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      ++length;
      ++i;
      continue;
    }
    if (!tables) tables = &Tables();
    qsizetype units = 1;
    EncodeOne(*tables, text, i, units, [&length](QByteArrayView code) { length += code.size(); });
    i += units;
  }
  return static_cast<int>(length);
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
