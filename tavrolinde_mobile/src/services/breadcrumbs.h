// The breadcrumb ring: the last few notable events of this process (navigations, sign-in changes, provider
// failures, sync outcomes), copied into every crash record so that a crash arrives with its lead-up.
#pragma once

#include <QString>
#include <QStringList>

namespace tavro {

class Clock;

class Breadcrumbs {
 public:
  static constexpr int kCapacity = 30;       // entries kept, oldest dropped first
  static constexpr int kMaxEntryLength = 200;  // UTF-16 units of one entry

  // Appends "HH:mm:ssZ <tag> <detail>" (UTC) cut to 200 units. Never throws.
  static void add(const QString &tag, const QString &detail);
  // A copy of the ring, oldest first.
  static QStringList snapshot();
  static void clear();

  // The clock the entries are stamped with; nullptr restores the system clock. Tests set a fake one.
  static void setClock(const Clock *clock);
};

}  // namespace tavro
