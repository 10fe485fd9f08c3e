// What a notification says and where it leads. The server sends a kind ("stock_digest") and a payload of
// values, never display text: the title and body are made here in English or Bengali, with the age of the
// notification and the page a tap on it opens.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

struct NotificationCopy {
  QString title;
  QString body;  // the panel leaves an empty body out

  bool operator==(const NotificationCopy &) const = default;
};

// The title and body of a notification of `kind` with `payload`. An unknown kind, or a payload missing its
// values, still gives a text: counts and amounts read as 0, names as empty.
NotificationCopy notificationCopy(const QString &kind, const Json &payload, bool bengali);

// "just now" under a minute (and for a time in the future), else minutes, hours or days rounded to the
// nearest whole one: "2m ago", "3h ago", "1d ago". The number is in the digits 0 to 9 in both languages.
QString notificationAge(qint64 createdAtSeconds, qint64 nowMs, bool bengali);

// The page a tap on a notification of `kind` opens; none when it opens none.
std::optional<QString> notificationRoute(const QString &kind);

}  // namespace tavro
