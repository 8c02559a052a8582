#pragma once
// What the voices ask of the ribbon: fill the two engine boxes and read the
// six voice boxes. The main window implements it over its ribbon; tests
// record the calls.

#include <QString>

#include <optional>

#include "speech/VoiceRules.h"

namespace qm {

// The six voice boxes of the "机器朗读" category.
inline constexpr int kCmdChineseVoice = 33055;   // ID_DEFAULT_TTS "引擎"
inline constexpr int kCmdChineseSpeed = 33056;   // ID_DEFAULT_SPEED "语速"
inline constexpr int kCmdChineseVolume = 33057;  // ID_DEFAULT_VOLUME "音量"
inline constexpr int kCmdEnglishVoice = 33058;   // ID_ENGLISH_TTS "引擎"
inline constexpr int kCmdEnglishSpeed = 33059;   // ID_ENGLISH_SPEED "语速"
inline constexpr int kCmdEnglishVolume = 33060;  // ID_ENGLISH_VOLUME "音量"

class VoiceComboView {
 public:
  virtual ~VoiceComboView() = default;

  // Empties the Chinese (33055) and the English (33058) engine box, puts the
  // names in, in order, and selects the first item of each box that has
  // items. False, with nothing changed, when the boxes cannot be found.
  virtual bool ShowVoiceLists(const VoiceComboLists& lists) = 0;

  // The text one of the six voice boxes shows; nothing when the box cannot
  // be found.
  virtual std::optional<QString> VoiceComboText(int commandId) const = 0;
};

}  // namespace qm
