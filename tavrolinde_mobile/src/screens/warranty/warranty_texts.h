// What the warranty screens share: the status graph the detail screen offers, the rules of the typed
// device identifier and amounts, the card and row texts, and the one status chip of a claim.
#pragma once

#include "tavrolinde_mobile/src/state/warranty.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QMargins;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace tavro {

// The statuses the action bar may move a claim in `status` to, in button order; none for a status outside
// the graph.
QStringList warrantyNextStatuses(const QString &status);

// 14 to 16 ASCII digits once trimmed.
bool warrantyLooksLikeImei(const QString &text);

// A typed taka amount as paisa, read from its decimal text exactly ("12.5" 1250, "12.345" 1235: halves away
// from zero). None for a text that is no decimal number ("", ".", "1.2.3"), for zero, and above 10^12 paisa.
std::optional<qint64> warrantyAmountMinor(const QString &typed);

// "IMEI: …" when the IMEI is not empty, else "Serial: …" when the serial is not empty, else none.
std::optional<QString> warrantyDeviceLine(const std::optional<QString> &imei, const std::optional<QString> &serial, bool bn);

// Whole days from `opened` to `now`: "today" below one day (a future opening too), else "3d" / "3 দিন".
QString warrantyAging(const QDateTime &opened, const QDateTime &now, bool bn);

// The locale dates of the warranty screens are written in.
QLocale warrantyLocale(bool bn);
QString warrantyDate(const QDateTime &instant, bool bn);
QString warrantyDateTime(const QDateTime &instant, bool bn);

// A chip of the claims list: "All (12)" whenever a summary is held; a status with its count only when it
// is not 0.
QString warrantyFilterChipLabel(const QString &filter, const std::optional<WarrantySummaryDto> &summary, bool bn);

// The status chip's colour: muted for "requested" and any unknown value.
ColorToken warrantyStatusTone(const QString &status);

// A page's scroll body keyed `key` in `parent`: on the page's ground, a column at most `maxWidth` wide within
// `margins`, its children `spacing` apart. The scroll area and the column its children go in.
struct WarrantyPageBody {
  QScrollArea *scroll = nullptr;
  QWidget *content = nullptr;
  QVBoxLayout *column = nullptr;
};
WarrantyPageBody warrantyPageBody(const QString &key, const QMargins &margins, int maxWidth, int spacing, QWidget *parent);

// The body font of the warranty screens at `pixelSize`, in `weight` when it is not -1.
QFont warrantyFont(int pixelSize, int weight = -1);

// Labels that show server or user text: plain text, never rich.
QLabel *warrantyLabel(const QString &text, int pixelSize, ColorToken tone, QWidget *parent, int weight = -1);

// A short notice at the bottom of the window.
void showWarrantyNotice(QWidget *context, const QString &text);

}  // namespace tavro
