#pragma once
// MP3 encoding of synthesised speech with libmp3lame: mono 16-bit samples in,
// a constant-bitrate MP3 file's bytes out. The first frame carries the LAME
// tag, so decoders that read it skip the encoder's delay and padding.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace qm::databuild {

// Empty when the encoder refuses the rate or the bitrate, or when there are
// no samples.
QByteArray EncodeMp3(const std::vector<std::int16_t>& samples, int sampleRate, int kbps);

// The playing time of an MP3 file in milliseconds, counted from its frame
// headers (MPEG-1/2/2.5 layer III; a leading ID3v2 tag is skipped and a
// Xing/Info frame does not count). -1 when the bytes hold no valid frame.
std::int64_t Mp3DurationMs(const QByteArray& mp3);

}  // namespace qm::databuild
