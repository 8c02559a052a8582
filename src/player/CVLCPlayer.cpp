#include "player/CVLCPlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <vlc/vlc.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm {
namespace {

// The library's 64-bit milliseconds; the owners keep the low 32 bits.
qint32 Low32(libvlc_time_t value) {
  return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(value) & 0xFFFFFFFFu));
}

libvlc_instance_t* NewInstance(const QStringList& options) {
  std::vector<QByteArray> bytes;
  bytes.reserve(options.size());
  for (const QString& option : options) bytes.push_back(option.toUtf8());
  std::vector<const char*> argv;
  argv.reserve(bytes.size());
  for (const QByteArray& b : bytes) argv.push_back(b.constData());
  // An unknown option makes the library refuse to start; the player is then
  // invalid and every operation does nothing.
  return libvlc_new(static_cast<int>(argv.size()), argv.data());
}

// Window ids are X11 windows when the program runs on X11 (or has no
// windows at all, like a console tool). Under other platforms (offscreen,
// native Wayland) an id would send the library looking for an X window that
// does not exist, and from there to any video output it can find, text
// terminals included.
bool WindowIdsAreX11() {
  const QString platform = QGuiApplication::platformName();
  return platform.isEmpty() || platform == QLatin1String("xcb");
}

}  // namespace

QStringList CVLCPlayer::InstanceOptions(const QString& programFolder, const QStringList& extraOptions) {
  QStringList options;
  // The library's own settings file is read only when the program folder
  // has one, so that a user's personal player settings never leak in.
  const QString config = QDir(programFolder).absoluteFilePath(QStringLiteral("AppData/Common/Player.cfg"));
  const bool hasConfig = !programFolder.isEmpty() && QFileInfo(config).isFile();
  if (hasConfig) options << QStringLiteral("--no-ignore-config");
  options << QStringLiteral("--no-video-title-show") << QStringLiteral("--no-sub-autodetect-file");
  if (hasConfig) options << QStringLiteral("--config=") + QDir::cleanPath(config);
  options << extraOptions;
  options << qEnvironmentVariable("QM_VLC_OPTIONS").split(u' ', Qt::SkipEmptyParts);
  return options;
}

CVLCPlayer::CVLCPlayer(const QString& programFolder, const QStringList& extraOptions)
    : programFolder_(programFolder), extraOptions_(extraOptions) {}

bool CVLCPlayer::Prepare() const {
  if (created_) return player_ != nullptr;
  created_ = true;
  // The options are read now, so the environment's options count from the
  // first use, not from the construction.
  instance_ = NewInstance(InstanceOptions(programFolder_, extraOptions_));
  if (instance_ == nullptr) return false;
  player_ = libvlc_media_player_new(instance_);
  if (player_ == nullptr) return false;
  // Keys and clicks over the video go to the owner's window, not to the
  // library's hot keys (which would toggle full screen on a double click).
  libvlc_video_set_key_input(player_, 0);
  libvlc_video_set_mouse_input(player_, 0);
  if (window_ != 0) libvlc_media_player_set_xwindow(player_, static_cast<uint32_t>(window_));
  return true;
}

CVLCPlayer::~CVLCPlayer() {
  if (player_ != nullptr) {
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
  }
  if (media_ != nullptr) libvlc_media_release(media_);
  if (instance_ != nullptr) libvlc_release(instance_);
}

void CVLCPlayer::Open(const QString& path) {
  if (!Prepare()) return;
  libvlc_media_t* media = libvlc_media_new_path(instance_, path.toUtf8().constData());
  if (media == nullptr) return;
  // A player with no window is a sound player: without a window of its own
  // the library would open a top-level video window for a video file.
  if (window_ == 0) libvlc_media_add_option(media, ":no-video");
  libvlc_media_player_set_media(player_, media);
  if (media_ != nullptr) libvlc_media_release(media_);
  media_ = media;
  libvlc_video_set_key_input(player_, 0);
  libvlc_video_set_mouse_input(player_, 0);
}

void CVLCPlayer::Play() {
  if (!Prepare()) return;
  const libvlc_state_t state = libvlc_media_player_get_state(player_);
  if (state == libvlc_Ended || state == libvlc_Error) libvlc_media_player_stop(player_);
  libvlc_media_player_play(player_);
}

void CVLCPlayer::Pause() {
  if (Ready()) libvlc_media_player_pause(player_);
}

void CVLCPlayer::Stop() {
  if (Ready()) libvlc_media_player_stop(player_);
}

int CVLCPlayer::GetState() const {
  if (!Ready()) return libvlc_NothingSpecial;
  return static_cast<int>(libvlc_media_player_get_state(player_));
}

qint32 CVLCPlayer::GetTime() const {
  if (!Ready()) return 0;
  return Low32(libvlc_media_player_get_time(player_));
}

void CVLCPlayer::SeekTo(qint32 ms) {
  if (Ready()) libvlc_media_player_set_time(player_, std::max<qint32>(0, ms));
}

qint32 CVLCPlayer::GetLength() const {
  if (!Ready()) return 0;
  const libvlc_time_t length = libvlc_media_player_get_length(player_);
  return length > 0 ? Low32(length) : 0;
}

void CVLCPlayer::SetRate(float rate) {
  if (!Ready() || !std::isfinite(rate) || rate <= 0.0f) return;
  libvlc_media_player_set_rate(player_, rate);
}

int CVLCPlayer::LibraryVolume(int volume) { return std::clamp(volume, 0, kMaxPlayerVolume); }

void CVLCPlayer::SetVolume(int volume) {
  if (Prepare()) libvlc_audio_set_volume(player_, LibraryVolume(volume));
}

void CVLCPlayer::SetSubtitleFile(const QString& path) {
  if (path.isEmpty() || !Prepare()) return;
  lastSubtitleFile_ = path;
  const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
  libvlc_media_player_add_slave(player_, libvlc_media_slave_type_subtitle, uri.constData(), true);
}

void CVLCPlayer::SelectSubtitleTrack(int id) {
  if (Ready()) libvlc_video_set_spu(player_, id);
}

void CVLCPlayer::SelectAudioTrack(int id) {
  if (Ready()) libvlc_audio_set_track(player_, id);
}

bool CVLCPlayer::IsFullscreen() const { return Ready() && libvlc_get_fullscreen(player_) != 0; }

QStringList CVLCPlayer::ListSubtitleTracks() const {
  QStringList list;
  if (!Ready()) return list;
  const int count = libvlc_video_get_spu_count(player_);
  if (count < 1 || count > kMaxListedSubtitleTracks) return list;
  libvlc_track_description_t* tracks = libvlc_video_get_spu_description(player_);
  int walked = 0;
  for (const libvlc_track_description_t* track = tracks; track != nullptr && walked < count;
       track = track->p_next, ++walked) {
    const QString name = QString::fromUtf8(track->psz_name != nullptr ? track->psz_name : "").trimmed();
    if (name.size() > 1) list << name + QStringLiteral("::") + QString::number(track->i_id);
  }
  if (tracks != nullptr) libvlc_track_description_list_release(tracks);
  return list;
}

void CVLCPlayer::BindWindow(quintptr windowId) {
  const quintptr previous = window_;
  window_ = WindowIdsAreX11() ? windowId : 0;
  // Binding resets the library's choice of video output, so a player that
  // never had a window keeps the one its options chose.
  if (created_ && player_ != nullptr && (window_ != 0 || previous != 0)) {
    libvlc_media_player_set_xwindow(player_, static_cast<uint32_t>(window_));
  }
}

float CVLCPlayer::CurrentRate() const { return Ready() ? libvlc_media_player_get_rate(player_) : 1.0f; }

int CVLCPlayer::CurrentSubtitleTrack() const { return Ready() ? libvlc_video_get_spu(player_) : -1; }

int CVLCPlayer::CurrentAudioTrack() const { return Ready() ? libvlc_audio_get_track(player_) : -1; }

bool CVLCPlayer::HasVideoOutput() const { return Ready() && libvlc_media_player_has_vout(player_) > 0; }

int CVLCPlayer::CurrentVolume() const { return Ready() ? libvlc_audio_get_volume(player_) : -1; }

}  // namespace qm
