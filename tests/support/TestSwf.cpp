#include "TestSwf.h"

#include <cstdint>

namespace qm::test {
namespace {

// Bits written most significant first, as a SWF rectangle wants them.
class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used_ == 0) bytes_.append('\0');
      if ((value >> i) & 1u) bytes_[bytes_.size() - 1] = char(bytes_.back() | char(0x80 >> used_));
      used_ = (used_ + 1) % 8;
    }
  }
  QByteArray bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
  int used_ = 0;
};

void PutU16(QByteArray& out, uint16_t value) {
  out.append(char(value & 0xff));
  out.append(char(value >> 8));
}

}  // namespace

QByteArray TinySwf() {
  BitWriter frame;
  frame.Put(15, 5);  // bits per field
  for (uint32_t twips : {0u, 11000u, 0u, 8000u}) frame.Put(twips, 15);
  QByteArray body = frame.bytes();
  PutU16(body, 12 << 8);        // frame rate, 8.8 fixed point
  PutU16(body, 1);              // frame count
  PutU16(body, (9 << 6) | 3);   // SetBackgroundColor
  body.append("\x33\x99\xcc", 3);
  PutU16(body, 1 << 6);         // ShowFrame
  PutU16(body, 0);              // End
  QByteArray swf("FWS");
  swf.append(char(8));          // version
  const uint32_t length = uint32_t(8 + body.size());
  for (int i = 0; i < 4; ++i) swf.append(char((length >> (8 * i)) & 0xff));
  return swf + body;
}

}  // namespace qm::test
