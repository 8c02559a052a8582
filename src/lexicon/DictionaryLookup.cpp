/*
 * Decides where a word is looked up. Register binds the dictionary commands to fields of the app's
 * settings. LookUpSelection either returns the local meaning as a notice or falls through to
 * OpenOnlineDictionary, which shows a local page when offline or else the online address built by
 * OnlineDictionaryAddress.
 */
#include "lexicon/DictionaryLookup.h"

#include "app/CZAZedIzApp.h"
#include "app/CommandRouter.h"
#include "script/SubtitleText.h"

namespace qm {

bool IsEnglishSelection(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return false;
  // Any single character above 0x7F rejects the whole selection. Whitespace-only text was already
  // rejected as empty.
  for (QChar c : trimmed) {
    // Chinese punctuation and every double-byte character of the code page
    // are above the single-byte range.
    if (c.unicode() > 0x7F) return false;
  }
  return true;
}

QUrl OnlineDictionaryAddress(int code, const DictionaryAddresses& bases, const QString& word) {
  // Encoding first keeps spaces and symbols inside the path or query; for example, "a b" becomes
  // "a%20b".
  const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(word));
  switch (code) {
    case 1:
      return QUrl(bases.bing + QStringLiteral("/dict/search?q=") + encoded);
    case 2:
      return QUrl(bases.youdao + QStringLiteral("/w/") + encoded);
    case 3:
      return QUrl(bases.baidu + QStringLiteral("/?#en/zh/") + encoded);
    default:
      return {};
  }
}

DictionaryLookup::DictionaryLookup(CZAZedIzApp& app, DictionaryAddresses bases) : app_(app), bases_(std::move(bases)) {}

void DictionaryLookup::Register(CommandRouter& router) {
  AppSettings& s = app_.settings;
  router.setCommand(kCmdOnlineDictionary, [this] { OpenOnlineDictionary(QString()); });
  const std::pair<int, int> services[] = {{kCmdBingDictionary, 1}, {kCmdYoudaoDictionary, 2}, {kCmdBaiduDictionary, 3}};
  // The three services act as a radio group: each command stores its code, and a command is
  // checked only while the stored code equals its own.
  for (const auto& [id, code] : services)
    router.setCommand(id, [&s, code] { s.onlineDictionary = code; }, {}, [&s, code] { return s.onlineDictionary == code; });
  // Toggles between 0 and 1, so any non-zero value becomes 0.
  router.setCommand(kCmdWordPickTranslation, [&s] { s.wordPickTranslation = s.wordPickTranslation ? 0 : 1; }, {},
                    [&s] { return s.wordPickTranslation != 0; });
  router.setCommand(kCmdLocalDictionary, [&s] { s.wordPickLocal = 1; }, {}, [&s] { return s.wordPickLocal != 0; });
  router.setCommand(kCmdNetworkDictionary, [&s] { s.wordPickLocal = 0; }, {}, [&s] { return s.wordPickLocal == 0; });
}

void DictionaryLookup::OpenOnlineDictionary(const QString& word) {
  if (!showDictionary) return;
  // The local page is tried only when offline, with a non-empty word and a page writer set; an
  // empty page falls through to the online address.
  if (app_.InternetOnline == 0 && !word.trimmed().isEmpty() && localDefinitionPage) {
    const QString page = localDefinitionPage(word.trimmed());
    if (!page.isEmpty()) {
      showDictionary(QUrl::fromLocalFile(page));
      return;
    }
  }
  if (showDictionary) showDictionary(OnlineDictionaryAddress(app_.settings.onlineDictionary, bases_, word.trimmed()));
}

QString DictionaryLookup::LookUpSelection(const QString& text) {
  const QString trimmed = text.trimmed();
  // Empty text returns before anything is shown or opened.
  if (trimmed.isEmpty() || !IsForeignText(trimmed, app_.lists.commonHanZi)) return {};
  if (app_.settings.wordPickLocal != 0 && lookupMeaning) {
    const QString meaning = lookupMeaning(trimmed);
    if (!meaning.isEmpty()) {
      const QString message = trimmed + u'\n' + meaning + u'\n';
      app_.channel.ShowNotice(3, message, 3);
      return message;
    }
  }
  // This is reached when the local source is off or unset, or has no meaning for the word; the
  // empty return tells the caller no notice was shown.
  OpenOnlineDictionary(trimmed);
  return {};
}

}  // namespace qm
