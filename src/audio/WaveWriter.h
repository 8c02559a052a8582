#pragma once
// The store that receives recorded bytes, and the WAV file that is one. The
// writer keeps its 44-byte header true as the recording grows: the sizes are
// brought up to date after every second of sound and when it is closed, so a
// file left by a killed program is at most a second short and is repaired at
// the next start (RepairWav).

#include <QFile>
#include <QString>
#include <QtGlobal>

namespace qm {

class CWaveDataStore {
 public:
  virtual ~CWaveDataStore() = default;
  // Takes count bytes of samples; count is left as the bytes taken.
  virtual void Write(const char* data, qint64& count) { (void)data, (void)count; }
  virtual void Read(char* data, qint64& count) { (void)data, count = 0; }
  virtual void GetFormat(int& samplesPerSecond, int& bitsPerSample, int& channels) = 0;
  // Starts the store over, empty.
  virtual void Reopen() = 0;
};

class CWaveWriter final : public CWaveDataStore {
 public:
  // Creates or truncates the file and writes the header at once; isOpen()
  // is false when the file cannot be written.
  CWaveWriter(QString path, int samplesPerSecond, int channels);
  ~CWaveWriter() override;

  bool isOpen() const { return file_.isOpen(); }
  // False once a write to the file has failed (a full disk).
  bool failed() const { return failed_; }
  const QString& path() const { return path_; }
  quint32 dataBytes() const { return dataBytes_; }

  void Write(const char* data, qint64& count) override;
  void GetFormat(int& samplesPerSecond, int& bitsPerSample, int& channels) override;
  void Reopen() override;
  // Finishes the header and closes the file; true when the file is whole.
  bool Close();

 private:
  void Begin();
  bool UpdateHeader();

  QFile file_;
  QString path_;
  int sampleRate_;
  int channels_;
  quint32 dataBytes_ = 0;
  quint32 headerBytes_ = 0;  // the data size the header last said
  bool failed_ = false;
};

}  // namespace qm
