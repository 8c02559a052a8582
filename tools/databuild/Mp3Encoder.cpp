/*
 * Encodes mono 16-bit samples into constant-bitrate MP3 bytes with libmp3lame, and measures an
 * MP3's playing time by walking its layer III frame headers. EncodeMp3 configures one encoder,
 * encodes the whole buffer in one call, flushes, and then writes the tag frame over the start of
 * the output. Mp3DurationMs skips a leading ID3v2 tag, reads each frame through ParseHeader, adds
 * up the samples per frame (leaving out a first Xing/Info frame) and divides by the sample rate.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace qm::databuild {

QByteArray EncodeMp3(const std::vector<std::int16_t>& samples, int sampleRate, int kbps) {
  if (samples.empty() || sampleRate <= 0) return {};
  // The unique_ptr owns the encoder and calls lame_close on it, so each early return below still
  // releases it.
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
  if (!lame) return {};
  lame_set_in_samplerate(lame.get(), sampleRate);
  lame_set_out_samplerate(lame.get(), sampleRate);
  lame_set_num_channels(lame.get(), 1);
  lame_set_mode(lame.get(), MONO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), kbps);
  lame_set_quality(lame.get(), 5);
  // Even at a constant bitrate, this makes the encoder reserve the first frame for the tag that is
  // copied in after the flush.
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0) return {};

  // The worst case the encoder documents: 1.25 × samples + 7200 bytes.
  const int count = static_cast<int>(samples.size());
  // For example, 16000 samples give 16000 + 4000 + 7200 = 27200 bytes, and the output is cut to
  // the bytes actually used afterwards.
  QByteArray out(count + count / 4 + 7200, Qt::Uninitialized);
  auto* buffer = reinterpret_cast<unsigned char*>(out.data());
  // The mono signal is passed as the left channel, with no right channel.
  int used = lame_encode_buffer(lame.get(), const_cast<short*>(reinterpret_cast<const short*>(samples.data())),
                                nullptr, count, buffer, static_cast<int>(out.size()));
  if (used < 0) return {};
  // The flush writes the frames still held by the encoder directly after the bytes already used,
  // into what is left of the buffer.
  const int flushed = lame_encode_flush(lame.get(), buffer + used, static_cast<int>(out.size()) - used);
  if (flushed < 0) return {};
  used += flushed;
  out.truncate(used);

  // The encoder left room for the tag in the first frame; fill it now that
  // the frame count and the padding are known.
  unsigned char tag[2880];
  const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
  // The tag overwrites the reserved first frame in place. If it is empty or longer than the
  // output, the bytes stay as encoded.
  if (tagSize > 0 && tagSize <= size_t(out.size())) std::copy(tag, tag + tagSize, buffer);
  return out;
}

namespace {

struct FrameHeader {
  int size = 0;             // bytes, header included
  int samples = 0;          // per frame
  int sampleRate = 0;
  int sideInfoOffset = 0;   // where a Xing/Info tag would start
};

// Layer III only; false for anything else.
bool ParseHeader(const unsigned char* h, FrameHeader& header) {
  // The first 11 bits must all be set (the frame sync).
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return false;
  const int version = (h[1] >> 3) & 3;  // 0 MPEG-2.5, 2 MPEG-2, 3 MPEG-1
  const int layer = (h[1] >> 1) & 3;    // 1 layer III
  const int bitrateIndex = (h[2] >> 4) & 15;
  const int rateIndex = (h[2] >> 2) & 3;
  const int padding = (h[2] >> 1) & 1;
  const int channelMode = (h[3] >> 6) & 3;
  if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
  static const int kMpeg1Rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const int kMpeg2Rates[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const int kSampleRates[] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  const int kbps = mpeg1 ? kMpeg1Rates[bitrateIndex] : kMpeg2Rates[bitrateIndex];
  // The base rate is halved for MPEG-2 and quartered for MPEG-2.5. For example, rate index 0 with
  // version 2 gives 44100 >> 1 = 22050.
  header.sampleRate = kSampleRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  header.samples = mpeg1 ? 1152 : 576;
  // For example, MPEG-1 at 128 kbps and 44100 Hz without padding gives 144 × 128000 / 44100 = 417
  // bytes after integer division.
  header.size = (mpeg1 ? 144 : 72) * kbps * 1000 / header.sampleRate + padding;
  const bool mono = channelMode == 3;
  // The 4-byte header is followed by the side information, whose length depends on the version and
  // on mono versus stereo.
  header.sideInfoOffset = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  // A size of at most 4 is refused, so the loop in Mp3DurationMs always moves forward.
  return header.size > 4;
}

}  // namespace

std::int64_t Mp3DurationMs(const QByteArray& mp3) {
  const auto* data = reinterpret_cast<const unsigned char*>(mp3.constData());
  const qsizetype size = mp3.size();
  qsizetype at = 0;
  // The ID3v2 size uses 7 bits per byte, plus the 10-byte header. For example, size bytes 00 00 02
  // 01 give 2 << 7 | 1 = 257, so frames start at 267.
  if (size >= 10 && data[0] == 'I' && data[1] == 'D' && data[2] == '3')
    at = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F));
  std::int64_t samples = 0;
  int sampleRate = 0;
  int frames = 0;
  while (at + 4 <= size) {
    FrameHeader header;
    // The walk stops at the first bytes that are not a layer III header, or at a frame that runs
    // past the end, so trailing tags or junk end the count.
    if (!ParseHeader(data + at, header) || at + header.size > size) break;
    // Only the very first frame is tested for a Xing or Info tag at its side-information offset.
    const bool infoFrame = frames == 0 && at + header.sideInfoOffset + 4 <= size &&
                           (std::equal(data + at + header.sideInfoOffset, data + at + header.sideInfoOffset + 4,
                                       reinterpret_cast<const unsigned char*>("Xing")) ||
                            std::equal(data + at + header.sideInfoOffset, data + at + header.sideInfoOffset + 4,
                                       reinterpret_cast<const unsigned char*>("Info")));
    if (!infoFrame) samples += header.samples;
    sampleRate = header.sampleRate;
    ++frames;
    at += header.size;
  }
  // A file holding only an Info frame, or no frames at all, yields -1.
  if (samples == 0 || sampleRate == 0) return -1;
  // For example, 100 frames of 1152 samples at 44100 Hz give 115200 × 1000 / 44100 = 2612 ms.
  return samples * 1000 / sampleRate;
}

}  // namespace qm::databuild
