/*
 * Keeps a short in-memory trail of time-stamped text lines that the crash log copies into its
 * records. The entries and the clock pointer share one static object made on first use.
 */
#include "tavrolinde_mobile/src/services/breadcrumbs.h"

#include "tavrolinde_shared/src/utils/clock.h"

#include <QDateTime>

namespace tavro {

namespace breadcrumbs_detail {

struct Ring {
  QStringList entries;
  // Not owned: a clock set here must stay alive until it is replaced or reset.
  const Clock *clock = nullptr;
};

Ring &ring() {
  static Ring instance;
  return instance;
}

}  // namespace breadcrumbs_detail

void Breadcrumbs::add(const QString &tag, const QString &detail) {
  try {
    auto &ring = breadcrumbs_detail::ring();
    const Clock &clock = ring.clock ? *ring.clock : systemClock();
    const QDateTime now = clock.nowUtc();
    QString entry = now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("Z ") + tag + QLatin1Char(' ') + detail;
    // The cut counts the stamp too: "HH:mm:ssZ " takes 10 units, so a three-letter tag and its
    // space leave 186 for the detail.
    if (entry.size() > kMaxEntryLength) entry.truncate(kMaxEntryLength);
    ring.entries.append(std::move(entry));
    while (ring.entries.size() > kCapacity) ring.entries.removeFirst();
  } catch (...) {
    // A breadcrumb is never worth a failure of the code that drops it.
  }
}

QStringList Breadcrumbs::snapshot() { return breadcrumbs_detail::ring().entries; }

void Breadcrumbs::clear() { breadcrumbs_detail::ring().entries.clear(); }

void Breadcrumbs::setClock(const Clock *clock) { breadcrumbs_detail::ring().clock = clock; }

}  // namespace tavro
