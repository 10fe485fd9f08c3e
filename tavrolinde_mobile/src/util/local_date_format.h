// The device's own clock in named skeletons, for screens that show times as the machine keeps them (the
// drug registers): each skeleton formatted apart in the locale's language and joined by one space. A
// zone ICU does not know is shown at the machine's offset at that instant. Defined beside the other date
// formatting, in datetime.cpp.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <optional>

namespace tavro {

// "yMMMd" alone, or "yMMMd" and "Hm", ...; an invalid instant gives an empty text.
QString formatLocalSkeletons(const QDateTime &instant, const QStringList &skeletons,
                             const std::optional<QLocale> &locale = std::nullopt);

}  // namespace tavro
