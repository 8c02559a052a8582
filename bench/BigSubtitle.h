#pragma once
// A long bilingual fansub file for the benchmarks: 3000 events, English and
// Chinese joined by "\N", in code page 936 (about 300 KB).

#include <QByteArray>

namespace qm::bench {

QByteArray BigBilingualAss(int events = 3000);

}  // namespace qm::bench
