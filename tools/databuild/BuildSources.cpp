/*
 * Resolves each input location of the data builder from an environment variable. When the variable
 * is unset or empty, it falls back to a default: either a build-time macro or a path where the
 * Debian packages install their files.
 */
#include "BuildSources.h"

#include <QDir>

namespace qm::databuild {

namespace {

QString FromEnvironment(const char* name, const QString& fallback) {
  // qEnvironmentVariable gives an empty string for an unset variable, so a variable set to an
  // empty value also takes the fallback.
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? fallback : value;
}

}  // namespace

BuildSources DefaultSources() {
  BuildSources sources;
  // The data and CEDICT defaults come from build-time macros; the other three are fixed system
  // paths. For example, with QM_WORDNET_DIR unset, wordNetFolder is "/usr/share/wordnet".
  sources.dataFolder = FromEnvironment("QM_DATA_SOURCE_DIR", QStringLiteral(QM_DATA_SOURCE_DIR));
  sources.wordNetFolder = FromEnvironment("QM_WORDNET_DIR", QStringLiteral("/usr/share/wordnet"));
  sources.pronouncingDictionary =
      FromEnvironment("QM_CMUDICT", QStringLiteral("/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"));
  sources.acousticModel =
      FromEnvironment("QM_ACOUSTIC_MODEL", QStringLiteral("/usr/share/pocketsphinx/model/en-us/en-us"));
  sources.longTailFolder = FromEnvironment("QM_CEDICT_DIR", QStringLiteral(QM_CEDICT_DEFAULT_DIR));
  return sources;
}

}  // namespace qm::databuild
