// The web views draw in software, so that they never turn the window's
// composition over to OpenGL; only a Qt Quick backend the user chose stands.

#include <gtest/gtest.h>

#include "web/WebDrawing.h"

namespace qm {
namespace {

TEST(WebDrawingTest, SoftwareUnlessTheUserChoseQtQuicksBackend) {
  const struct {
    const char* name;
    const char* backend;  // QT_QUICK_BACKEND, null when unset
    WebViewDrawing expected;
  } cases[] = {
      {"nothing chosen", nullptr, WebViewDrawing::Software},
      {"set but empty", "", WebViewDrawing::Software},
      {"only blanks", " ", WebViewDrawing::Software},
      {"the user's GPU scene graph", "rhi", WebViewDrawing::AsConfigured},
      {"the user's software scene graph", "software", WebViewDrawing::AsConfigured},
  };
  for (const auto& c : cases) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
    if (c.backend != nullptr) environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QString::fromLatin1(c.backend));
    EXPECT_EQ(ChooseWebViewDrawing(environment), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qm
