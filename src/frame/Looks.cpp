/*
 * Turns a look id into a Qt palette and installs it, with the Fusion style, on the whole
 * application. ColoursOf picks seven base colours for an id, PaletteOfLook spreads them over the
 * palette roles and derives a muted grey from the window's lightness, and ApplyLookToApplication
 * replaces unknown ids before applying both.
 */
#include "frame/Looks.h"

#include <QApplication>
#include <QStyleFactory>

#include "app/CommandTable.h"

namespace qm {
namespace {

// The seven colours in which looks differ; text serves the window, button and tool-tip text roles
// alike.
struct LookColours {
  QColor window, base, alternate, text, button, highlight, highlightedText;
};

// Only 215, 217, 218 and 219 have their own branch; every other id, out-of-range ones included,
// gets the dark colours.
LookColours ColoursOf(int lookId) {
  switch (lookId) {
    case 215:  // blue
      return {QColor(0xDF, 0xE9, 0xF5), QColor(0xFF, 0xFF, 0xFF), QColor(0xEE, 0xF3, 0xFA), QColor(0x15, 0x42, 0x8B),
              QColor(0xC9, 0xDB, 0xF2), QColor(0x3D, 0x7E, 0xD6), Qt::white};
    case 217:  // silver
      return {QColor(0xE8, 0xE9, 0xEC), QColor(0xFF, 0xFF, 0xFF), QColor(0xF2, 0xF2, 0xF4), QColor(0x2E, 0x31, 0x38),
              QColor(0xD5, 0xD8, 0xDE), QColor(0x6B, 0x7A, 0x90), Qt::white};
    case 218:  // aqua
      return {QColor(0xD9, 0xEE, 0xEE), QColor(0xFF, 0xFF, 0xFF), QColor(0xEA, 0xF6, 0xF6), QColor(0x0E, 0x4D, 0x54),
              QColor(0xB9, 0xE0, 0xE2), QColor(0x1F, 0x9A, 0xA6), Qt::white};
    case 219:  // light
      return {QColor(0xF3, 0xF3, 0xF3), QColor(0xFF, 0xFF, 0xFF), QColor(0xF7, 0xF7, 0xF7), QColor(0x1E, 0x1E, 0x1E),
              QColor(0xE6, 0xE6, 0xE6), QColor(0x33, 0x99, 0xFF), Qt::white};
    default:  // 216, black: the pages' own colours are dark as well
      return {QColor(0x3C, 0x3C, 0x3C), QColor(0x35, 0x35, 0x35), QColor(0x40, 0x40, 0x40), QColor(0xDC, 0xDC, 0xDC),
              QColor(0x4A, 0x4A, 0x4A), QColor(0xFF, 0x99, 0x12), QColor(0x1E, 0x1E, 0x1E)};
  }
}

}  // namespace

QPalette PaletteOfLook(int lookId) {
  const LookColours c = ColoursOf(lookId);
  QPalette p;
  p.setColor(QPalette::Window, c.window);
  p.setColor(QPalette::WindowText, c.text);
  p.setColor(QPalette::Base, c.base);
  p.setColor(QPalette::AlternateBase, c.alternate);
  p.setColor(QPalette::Text, c.text);
  p.setColor(QPalette::Button, c.button);
  p.setColor(QPalette::ButtonText, c.text);
  p.setColor(QPalette::ToolTipBase, c.base);
  p.setColor(QPalette::ToolTipText, c.text);
  // Lightness runs 0 to 255: the dark window 0x3C3C3C gives 60 and takes the darker grey 0x80,
  // while the blue window DFE9F5 gives (245+223)/2 = 234 and takes 0xA0.
  const bool dark = c.window.lightness() < 128;
  const QColor muted = dark ? QColor(0x80, 0x80, 0x80) : QColor(0xA0, 0xA0, 0xA0);
  p.setColor(QPalette::PlaceholderText, muted);
  p.setColor(QPalette::Highlight, c.highlight);
  p.setColor(QPalette::HighlightedText, c.highlightedText);
  p.setColor(QPalette::Link, c.highlight);
  // Disabled text in all three text roles uses that same muted grey, so greyed-out controls look
  // alike under every look.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, muted);
  return p;
}

void ApplyLookToApplication(int lookId) {
  // Unknown ids are replaced here, not in PaletteOfLook.
  if (lookId < kFirstLookId || lookId > kLastLookId) lookId = kDefaultLookId;
  // If Fusion cannot be created, the current style stays and only the palette changes.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QApplication::setPalette(PaletteOfLook(lookId));
}

}  // namespace qm
