// The words and small rules of the IMEI checker's screens: money texts, the service names cleaned for
// display, the checkout button's label, the IMEI field's error, the top-up amount read from what was typed,
// the labels of the check history's badges and the wallet ledger's reasons, and the reading of the
// provider's light markup (line breaks and coloured font tags) into lines of coloured runs of plain text.
#pragma once

#include "tavrolinde_mobile/src/state/imei_histories.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <optional>

namespace tavro::imei_checker_detail {

// BDT with two decimals, in "bn_BD" or "en_BD": 15000 reads "Tk 150.00".
QString imeiMoney(qint64 minor, bool bengali);

// The display name without a leading "#123", bracketed or braced notes and runs of white space; the name
// trimmed when nothing is left.
QString cleanServiceName(const QString &displayName);
// The digits of a leading "#123", or none.
std::optional<QString> leadingServiceId(const QString &displayName);

// The checkout button's label for the chosen service (none: nothing chosen) and the wallet balance (none:
// loading or failed).
QString checkoutLabel(const std::optional<ImeiCheckService> &service, std::optional<qint64> walletBalance, bool bengali);

// The IMEI field's error for the digits typed; none for an empty field or a valid IMEI.
std::optional<QString> imeiFieldError(const QString &digits, bool bengali);

// The payment page when `text` is an https address with a host; none otherwise (never a local file or
// another program's scheme).
std::optional<QUrl> paymentPageUrl(const QString &text);

// The top-up amount in minor units: the preset when the field is blank, else whole taka with up to two
// decimals (Bengali digits and thousands commas allowed) times 100; none when unreadable or not above 0.
std::optional<qint64> topupAmountMinor(const QString &typed, qint64 preset);

// The check history's badge of an order: its text and its two colours.
struct StatusBadgeLook {
  QString text;
  ColorToken foreground;
  ColorToken fill;
};
StatusBadgeLook statusBadgeLook(const ImeiCheckOrderSummary &order, bool bengali);

// "Balance loaded", "Check payment", "Hold released", "Refund", else "Adjustment"; and its icon.
QString walletReasonLabel(const QString &reason, bool bengali);
QString walletReasonIcon(const QString &reason);
// "+Tk 0.00" for zero or more, "−Tk 50.00" (U+2212) for less.
QString walletDeltaText(qint64 deltaMinor, bool bengali);

// A report key made readable: "_" and "-" become spaces, trimmed, the first letter upper-cased; the key
// unchanged when that leaves nothing.
QString humanizeKey(const QString &key);
// A report key as staff read it: the words a check's report commonly carries in the page's language ("IMEI",
// "SIM lock", "iCloud lock" / "আইএমইআই", "সিম লক", "আইক্লাউড লক"); any other key humanized, with the
// abbreviations in it written as they are written ("imei" as IMEI, "icloud" as iCloud).
QString reportKeyLabel(const QString &key, bool bengali);
// "—" for absent, "Yes"/"No" for booleans, whole numbers without a decimal point, texts as they stand.
QString scalarText(const std::optional<Json> &value);
// A text carrying the provider's line breaks or font tags.
bool looksLikeProviderHtml(const QString &text);
// The token a font tag's colour name stands for; the foreground for any other name.
ColorToken fontColorToToken(const QString &name);

// One run of a provider line: plain text (no tag left) and the colour it is drawn in (none: the base).
struct ProviderRun {
  QString text;
  std::optional<ColorToken> color;
  bool operator==(const ProviderRun &) const = default;
};
using ProviderLine = QList<ProviderRun>;
// The lines of a text split at its line breaks (blank pieces skipped), each made of its runs.
QList<ProviderLine> providerLines(const QString &text);

}  // namespace tavro::imei_checker_detail
