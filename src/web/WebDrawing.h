#pragma once
// How the browser engine's views are drawn. A web view is a Qt Quick scene
// inside the widget window. Drawn with OpenGL, it turns the composition of
// the whole top-level window over to OpenGL, and Qt 6.4 then tries to make
// its context current on every native window inside it as well: the lesson
// page's video area is one (the player draws into it), with its ancestors.
// Those are plain raster windows, so the attempt fails ("QRhiGles2: Failed to
// make context current"), whatever the graphics driver, and from then on the
// window is never redrawn: the ribbon and the status line turn black and the
// other categories keep showing the web page. Drawn in software, a web view
// paints into the window's backing store like any other widget, and the
// engine draws its pages without the GPU (the pages are text, pictures and
// the Flash emulator's canvas: no loss a pupil sees).

#include <QProcessEnvironment>

namespace qm {

enum class WebViewDrawing {
  Software,      // Qt Quick's software renderer
  AsConfigured,  // what the user's QT_QUICK_BACKEND says
};

// Software, unless the user chose Qt Quick's backend (QT_QUICK_BACKEND).
WebViewDrawing ChooseWebViewDrawing(const QProcessEnvironment& environment);

// Applies the choice for this process, once; call before the first engine
// object. It also makes the OpenGL context the engine shares (the program
// does not make one at start-up: it would cost every start).
void PrepareWebViewDrawing();

}  // namespace qm
