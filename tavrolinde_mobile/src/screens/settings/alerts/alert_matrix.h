// The alert matrix: the workspace's alert kinds under their group headings, each in a card with its label,
// its description, a four-way channel selector and, while Telegram is linked, a test button. It only shows
// and reports choices; the alerts page owns the data, saves every change and sends the tests.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/alerts/alert_kind_meta.h"

#include <QList>
#include <QSet>
#include <QString>

namespace tavro {

struct AlertMatrixInputs {
  QList<AlertPref> kinds;  // already filtered by vertical, in server order
  bool connected = false;
  bool wide = false;
  QSet<QString> saving;
  QSet<QString> testing;

  bool sameShape(const AlertMatrixInputs &other) const;
};

}  // namespace tavro
