#pragma once
// The six voice boxes as a test sets them: the texts they show, boxes that
// cannot be found, and every list the engine boxes were filled with.

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "speech/VoiceComboView.h"

namespace qm::test {

class RecordingVoiceView final : public VoiceComboView {
 public:
  // Filling also selects the first item of each box, as the ribbon does.
  bool ShowVoiceLists(const VoiceComboLists& lists) override {
    fills.push_back(lists);
    if (!ribbonFound) return false;
    texts[kCmdChineseVoice] = lists.chinese.value(0);
    texts[kCmdEnglishVoice] = lists.english.value(0);
    return true;
  }

  std::optional<QString> VoiceComboText(int commandId) const override {
    if (missing.count(commandId)) return std::nullopt;
    const auto it = texts.find(commandId);
    return it == texts.end() ? QString() : it->second;
  }

  bool ribbonFound = true;
  std::set<int> missing;
  std::map<int, QString> texts = {
      {kCmdChineseSpeed, QStringLiteral("正常")},
      {kCmdChineseVolume, QStringLiteral("100")},
      {kCmdEnglishSpeed, QStringLiteral("正常")},
      {kCmdEnglishVolume, QStringLiteral("100")},
  };
  std::vector<VoiceComboLists> fills;
};

}  // namespace qm::test
