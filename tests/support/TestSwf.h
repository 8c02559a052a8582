#pragma once
// Flash movies for the tests, made byte by byte.

#include <QByteArray>

namespace qm::test {

// The smallest movie worth the name: an uncompressed SWF of one 550 x 400
// frame at 12 frames a second that only sets its background colour.
QByteArray TinySwf();

}  // namespace qm::test
