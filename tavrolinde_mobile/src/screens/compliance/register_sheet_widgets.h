// The small views every compliance tab shares: the detail sheet of one dispense with its label and value
// rows, the toned pill, the error panel, the loading cards, and the dates of the registers (the device's
// own clock, in the language of the screen).
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

// The register's day of an instant (epoch ms) on the device's clock, "yMMMd"; "—" for 0 or less.
QString registerDay(qint64 epochMs, const QWidget *context);
// The same followed by the 24-hour "Hm".
QString registerDayTime(qint64 epochMs, const QWidget *context);
// "—" for an empty text.
QString orDash(const QString &text);
// A dispensed quantity with the unit it was counted in ("20 tablets", "২০ ট্যাবলেট"); the count alone
// when the register names no unit.
QString registerQtyText(qint64 qty, const std::optional<QString> &uom, bool bengali);

struct DetailRow {
  QString label;
  QString value;
  bool operator==(const DetailRow &) const = default;
};

// Opens a detail sheet: a dialog on a wide window, else a sheet at 0.55 of the height, between 0.35 and 0.8.
QCoro::Task<void> openDetailSheet(QWidget *context, QString title, QList<DetailRow> rows);

// "Couldn't load compliance" in the danger tone with "Retry", which starts `retry` without waiting.
QWidget *registerErrorState(std::function<void()> retry, QWidget *parent);
// Six still placeholder cards: two bars on the left, one `trailingWidth` wide on the right.
QWidget *registerListLoadingShimmer(QWidget *parent, int trailingWidth = 56);

struct RegisterRowSetup {
  QString key;
  QString drug;           // "—" when empty
  QWidget *pill = nullptr;  // beside the title, when given
  QString facts;          // the date and the quantity
  QString customer;       // the third line: the names that are not empty, joined with " • "
  QString prescriber;
  std::function<void()> onOpen;
};
QWidget *registerRowCard(const RegisterRowSetup &setup, QWidget *parent);

}  // namespace tavro
