#include "platform/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace qm {
namespace {

// iconv descriptors are not safe to share between threads; each thread that
// converts text keeps its own pair.
class IconvPair {
 public:
  IconvPair()
      : decoder_(iconv_open("UTF-16LE", "GB18030")), encoder_(iconv_open("GBK", "UTF-16LE")) {}
  ~IconvPair() {
    if (decoder_ != kInvalid) iconv_close(decoder_);
    if (encoder_ != kInvalid) iconv_close(encoder_);
  }
  IconvPair(const IconvPair&) = delete;
  IconvPair& operator=(const IconvPair&) = delete;

  iconv_t decoder() const { return decoder_; }
  iconv_t encoder() const { return encoder_; }

  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

 private:
  iconv_t decoder_;
  iconv_t encoder_;
};

IconvPair& Converters() {
  thread_local IconvPair pair;
  return pair;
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

  iconv_t cd = Converters().decoder();
  if (cd == IconvPair::kInvalid) return QString::fromLatin1(bytes.data(), bytes.size());
  iconv(cd, nullptr, nullptr, nullptr, nullptr);

  // Every input byte yields at most one UTF-16 unit (a four-byte sequence gives
  // a surrogate pair), so the output never outgrows the input.
  QString out(bytes.size(), Qt::Uninitialized);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char* outStart = reinterpret_cast<char*>(out.data());
  char* outPtr = outStart;
  size_t outLeft = static_cast<size_t>(bytes.size()) * 2;

  while (inLeft > 0) {
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      // A malformed or truncated sequence: one replacement character per bad byte.
      const char16_t replacement = 0xFFFD;
      std::memcpy(outPtr, &replacement, 2);
      outPtr += 2;
      outLeft -= 2;
      ++in;
      --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    break;  // E2BIG cannot happen with the size above
  }
  out.truncate(static_cast<qsizetype>((outPtr - outStart) / 2));
  return out;
}

QByteArray Cp936Encode(QStringView text) {
  if (text.isEmpty()) return QByteArray();
  if (IsAscii(text)) return text.toLatin1();

  iconv_t cd = Converters().encoder();
  if (cd == IconvPair::kInvalid) return text.toLatin1();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);

  // GBK needs at most two bytes for a UTF-16 unit.
  QByteArray out(text.size() * 2, Qt::Uninitialized);
  char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.data()));
  size_t inLeft = static_cast<size_t>(text.size()) * 2;
  char* outStart = out.data();
  char* outPtr = outStart;
  size_t outLeft = static_cast<size_t>(out.size());

  while (inLeft > 0) {
    size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (r != static_cast<size_t>(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      // Not in the code page: "#" stands for the whole character.
      char16_t unit;
      std::memcpy(&unit, in, 2);
      size_t skip = 2;
      if (QChar::isHighSurrogate(unit) && inLeft >= 4) {
        char16_t low;
        std::memcpy(&low, in + 2, 2);
        if (QChar::isLowSurrogate(low)) skip = 4;
      }
      *outPtr++ = '#';
      --outLeft;
      in += skip;
      inLeft -= skip;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      continue;
    }
    break;
  }
  out.truncate(static_cast<qsizetype>(outPtr - outStart));
  return out;
}

int Cp936Length(QStringView text) {
  if (IsAscii(text)) return static_cast<int>(text.size());
  return static_cast<int>(Cp936Encode(text).size());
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
