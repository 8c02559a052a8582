/*
 * Writes a WAV file through QFile. Begin writes a header with zero sizes, Write appends samples
 * and counts them, UpdateHeader patches the two size fields in place and returns to the end, and
 * Close patches them one last time.
 */
#include "audio/WaveWriter.h"

#include <QtEndian>

#include "audio/WavFile.h"

namespace qm {

CWaveWriter::CWaveWriter(QString path, int samplesPerSecond, int channels)
    : path_(std::move(path)), sampleRate_(samplesPerSecond), channels_(channels) {
  file_.setFileName(path_);
  Begin();
}

CWaveWriter::~CWaveWriter() { Close(); }

void CWaveWriter::Begin() {
  dataBytes_ = 0;
  headerBytes_ = 0;
  failed_ = false;
  // Unbuffered bypasses QFile's own buffer. If the open fails, failed_ stays false and isOpen()
  // reports the failure.
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return;
  const QByteArray header = WavHeader(sampleRate_, channels_, 0);
  if (file_.write(header) != header.size()) {
    failed_ = true;
    file_.close();
  }
}

void CWaveWriter::Write(const char* data, qint64& count) {
  if (!file_.isOpen() || count <= 0) return;
  const qint64 written = file_.write(data, count);
  if (written != count) failed_ = true;
  // A failed write returning -1 counts as no bytes taken.
  count = std::max<qint64>(written, 0);
  dataBytes_ += static_cast<quint32>(count);
  // After every second of sound the header says what the file holds.
  if (dataBytes_ - headerBytes_ >= quint32(sampleRate_) * quint32(channels_) * 2) UpdateHeader();
}

bool CWaveWriter::UpdateHeader() {
  char riff[4], data[4];
  qToLittleEndian<quint32>(36 + dataBytes_, riff);
  qToLittleEndian<quint32>(dataBytes_, data);
  const qint64 end = file_.pos();
  const bool ok = file_.seek(4) && file_.write(riff, 4) == 4 && file_.seek(40) && file_.write(data, 4) == 4 &&
                  file_.seek(end);
  if (ok) headerBytes_ = dataBytes_;
  else failed_ = true;
  return ok;
}

void CWaveWriter::GetFormat(int& samplesPerSecond, int& bitsPerSample, int& channels) {
  samplesPerSecond = sampleRate_;
  bitsPerSample = 16;
  channels = channels_;
}

void CWaveWriter::Reopen() {
  if (file_.isOpen()) file_.close();
  Begin();
}

bool CWaveWriter::Close() {
  if (!file_.isOpen()) return false;
  // True only when this last patch works and no earlier write or patch failed.
  const bool ok = UpdateHeader() && !failed_;
  file_.close();
  return ok;
}

}  // namespace qm
