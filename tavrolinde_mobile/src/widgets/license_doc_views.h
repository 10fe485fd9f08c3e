// What the licence vault's three pages share: the labels of the document types, the days-left chip, the
// dates of a document (its Dhaka calendar day), the back button with its fallback page and the notices.
//
// A document's dates travel as Unix seconds of the picked day's midnight in Bangladesh (UTC+6), so the day
// shown is the day picked on every machine whatever its zone.
#pragma once

#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class QToolButton;
class QWidget;

namespace tavro {

class Router;

// The five types in the order the chips and the type list show them.
const QList<LicenseDocType> &licenseDocTypes();
// "Drug license" / "ড্রাগ লাইসেন্স" and the others.
QString licenseDocTypeLabel(LicenseDocType type, bool bn);
// The document's title, or its type's label when it has none (or only an empty one).
QString licenseDocHeading(const LicenseDoc &doc, bool bn);

struct DaysLeftLook {
  QString text;
  ColorToken tone;  // danger, warning, success; fgMuted for a document without days
  bool operator==(const DaysLeftLook &) const = default;
};
// By the days the server counts to the expiry: none "No expiry"; below 0 "Expired 3d ago"; 0 to 14 danger,
// 15 to 60 warning, above 60 success, each "<n>d left". ASCII digits in both languages.
DaysLeftLook daysLeftLook(std::optional<qint64> daysToExpiry, bool bn);
// The chip's colours for a tone: its strong shade on its subtle one.
TokenPill::Look daysLeftChipLook(ColorToken tone);

// The Dhaka calendar day of a document time, and back: that day's midnight at UTC+6.
QDate licenseDayOf(qint64 seconds);
qint64 licenseSecondsOf(QDate day);
// A day in the locale's "yMMMd" for the language of `context`.
QString licenseDayLabel(QDate day, const QWidget *context);
// The same for a document time.
QString licenseDateLabel(qint64 seconds, const QWidget *context);

// The title bar's back button: back when the router has a page below, else to `fallback`.
QToolButton *licenseBackButton(Router *router, const QString &fallback, const QString &key, QWidget *parent);

// A notice on the window of `context`; `danger` paints it in the danger colours.
void showLicenseNotice(QWidget *context, const QString &text, bool danger = false);

}  // namespace tavro
