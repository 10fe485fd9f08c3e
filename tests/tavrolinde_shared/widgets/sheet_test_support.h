// A window for the sheet and dialog tests: a top-level page with its own colour holder, shown at a given
// size, with animations made instant so that geometry can be read at once.
#pragma once

#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"
#include "tests/support/find_named.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace tavro::sheet_test {

class SheetWindow {
 public:
  SheetWindow(int width, int height, Brightness brightness = Brightness::light, bool bengali = false)
      : tokens_(brightness, bengali) {
    AccessibilityFlags::instance().set(true, false);
    tokens_.page()->resize(width, height);
    tokens_.page()->show();
    test::processEventsUntil([&] { return tokens_.page()->isVisible(); });
  }
  ~SheetWindow() { AccessibilityFlags::instance().set(false, false); }

  QWidget *window() const { return tokens_.page(); }
  controls_test::TokenPage &tokens() { return tokens_; }

  // The open panel on this window, if any.
  ModalOverlay *overlay() const {
    for (ModalOverlay *overlay : test::findAllNamed<ModalOverlay>(window(), QString(), Qt::FindDirectChildrenOnly)) {
      if (!overlay->isClosed()) return overlay;
    }
    return nullptr;
  }
  QRect panelGeometry() const { return overlay() ? overlay()->panel()->geometry() : QRect(); }

 private:
  controls_test::TokenPage tokens_;
};

// Runs posted events (queued resumptions, deferred deletes) until nothing is left to do right now.
inline void settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

}  // namespace tavro::sheet_test
