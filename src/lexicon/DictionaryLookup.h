#pragma once
// Looking a word up: the local meaning as a notice, or the dictionary window
// on one of the online dictionaries. The window itself is a view; this class
// decides what it shows.

#include <QString>
#include <QUrl>

#include <functional>

namespace qm {

class CZAZedIzApp;
class CommandRouter;

inline constexpr int kCmdOnlineDictionary = 32929;
inline constexpr int kCmdBingDictionary = 32948;
inline constexpr int kCmdYoudaoDictionary = 32947;
inline constexpr int kCmdBaiduDictionary = 32983;
inline constexpr int kCmdWordPickTranslation = 32860;
inline constexpr int kCmdLocalDictionary = 32984;
inline constexpr int kCmdNetworkDictionary = 32938;

// The base addresses of the online dictionaries (scheme and host).
struct DictionaryAddresses {
  QString bing;
  QString youdao;
  QString baidu;
};

// A text a pupil selected that may be looked up: not empty, no Chinese
// punctuation and no character outside ASCII-compatible single bytes.
bool IsEnglishSelection(const QString& text);

// The address of an online dictionary (1 Bing, 2 Youdao, 3 Baidu) for a word;
// the word is percent-encoded so that it cannot change the address. Empty
// for other codes.
QUrl OnlineDictionaryAddress(int code, const DictionaryAddresses& bases, const QString& word);

class DictionaryLookup {
 public:
  DictionaryLookup(CZAZedIzApp& app, DictionaryAddresses bases);

  // The local meaning of a word (the lexicon's LookupMeaning); unset means
  // there is no local dictionary.
  std::function<QString(const QString& word)> lookupMeaning;
  // Writes the local dictionary page of a word and gives its file; empty
  // when the local dictionary has no article. Used while offline.
  std::function<QString(const QString& word)> localDefinitionPage;
  // Shows the dictionary window at the address (the window is the view's).
  std::function<void(const QUrl& address)> showDictionary;

  void Register(CommandRouter& router);

  // "在线词典" and the look-ups that go online directly. Without a
  // connection a word with a local article shows the local page instead of
  // the browser's error page.
  void OpenOnlineDictionary(const QString& word);
  // A selection: the local meaning as a notice when the local source is
  // chosen and knows the word, else the online dictionary. Returns the
  // notice text when the local meaning was shown (the lesson page also adds
  // it to its word panel), else an empty text.
  QString LookUpSelection(const QString& text);

 private:
  CZAZedIzApp& app_;
  DictionaryAddresses bases_;
};

}  // namespace qm
