// Writes the benchmarks' long bilingual ASS file, for whole-process comparisons.
#include <QCoreApplication>

#include <cstdio>

#include "BigSubtitle.h"
#include "platform/TextFile.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_big_subtitle FILE\n");
    return 2;
  }
  return qm::WriteWholeFile(QString::fromLocal8Bit(argv[1]), qm::bench::BigBilingualAss()) ? 0 : 1;
}
