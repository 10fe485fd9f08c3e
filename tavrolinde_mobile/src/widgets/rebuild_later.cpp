/*
 * Merges repeated rebuild requests into one zero-delay timer shot, dropped if the page is
 * destroyed first.
 */
#include "tavrolinde_mobile/src/widgets/rebuild_later.h"

#include <QTimer>
#include <QWidget>

namespace tavro {

void rebuildLater(QWidget *page, bool &pending, const std::function<void()> &rebuild) {
  if (pending) return;
  pending = true;
  QTimer::singleShot(0, page, [&pending, rebuild] {
    // Cleared first, so a request made during the rebuild schedules another.
    pending = false;
    rebuild();
  });
}

}  // namespace tavro
