// Pieces the stock take and branch transfer screens share: titles, status pills, their routes, the signed
// money of a variance, the tappable card and the status tab of their lists.
#pragma once

#include "tavrolinde_mobile/src/db/stock_take_rows.h"
#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;

namespace tavro {

// A plain-text label (never read as markup), word-wrapped, in `tone`.
QLabel *stockOpText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                    std::optional<int> weight = std::nullopt);

// A stock transfer's number, else "Stock transfer (not sent yet)" for a draft and "Stock transfer (number to
// come)" for one dispatched before the server numbered it: the device's own id is not for staff.
QString stockTransferTitle(const std::optional<QString> &number, StockTransferStatus status, bool bengali);
// A stock take's number, else "Stock take (not sent yet)": its date is shown beside it.
QString stockTakeTitle(const std::optional<QString> &number, bool bengali);
QLabel *stockTakeStatusPill(StockTakeStatus status, QWidget *parent);
// Draft warning, sent info, received success, cancelled muted on sunken.
QLabel *stockTransferStatusPill(StockTransferStatus status, QWidget *parent);

// The base and the local id as one percent-encoded path component.
QString stockTakeLocation(const QString &localId);
QString stockTransferLocation(const QString &localId);

// "No variance" never comes from here: "+" or "-" and the absolute amount with its symbol, in "bn_BD" or
// "en_BD".
QString signedMoneyText(qint64 paisa, bool bengali);
// The message of a failed load, as a person reads it.
QString loadErrorText(std::exception_ptr error, bool bengali);
// Why the server refused to move a batch: recalled, a sample, or (any other reason) expired.
QString transferComplianceText(std::optional<StockTransferComplianceReason> reason, bool bengali);

// A plain PIN prompt: an icon in the warning tone, `title`, `text`, the "Manager PIN" field (digits only,
// obscured, at most 6, focused) and "Cancel" / `confirmLabel`, enabled from 4 digits. Answers the trimmed
// PIN, or nothing. Keys: `<prefix>-pin-field`, `<prefix>-pin-confirm`, `<prefix>-pin-cancel`.
struct StockOpPinPrompt {
  QString title;
  QString text;
  QString confirmLabel;
  QString keyPrefix;
};
QCoro::Task<std::optional<QString>> promptStockOpPin(QWidget *context, StockOpPinPrompt prompt);

// "Keep" (nothing) or "Cancel anyway" (the trimmed reason, maybe empty), with a "Reason (optional)" field of
// at most 200 characters. Keys: `<prefix>-reason-field`, `<prefix>-keep`, `<prefix>-confirm`.
struct StockOpReasonPrompt {
  QString title;
  QString text;
  QString keyPrefix;
};
QCoro::Task<std::optional<QString>> promptStockOpCancelReason(QWidget *context, StockOpReasonPrompt prompt);

// A lot's quantity as these screens write it, in Western digits in either language: a weighed lot's
// thousandths as its weight and unit ("2.5 kg", "500 g"), any other lot's whole units ("12").
QString stockOpQtyText(qint64 qty, const std::optional<QString> &weighedUnit);
// What a quantity field shows for `qty`: the same without the unit ("2.5", "500", "12").
QString stockOpQtyFieldText(qint64 qty, const std::optional<QString> &weighedUnit);
// What a new line starts at: one of what its field counts, so a kilogram (1,000) of a product weighed in
// kilograms, a gram of one in grams, one piece of the rest.
qint64 stockOpFirstQty(const std::optional<QString> &weighedUnit);
// A typed quantity: a weighed one in its unit (at most three decimals in kg or L, whole in g or ml), any other
// whole; 0 for an empty field, none for text that cannot be read so.
std::optional<qint64> stockOpQtyFromText(const QString &text, const std::optional<QString> &weighedUnit);
// A quantity field of at most `digits` digits: a weighed product's field also takes a point (refused in words
// where its unit is whole, rather than dropped so that "2.5" became 25).
void setStockOpQtyInput(QLineEdit *field, const std::optional<QString> &weighedUnit, int digits);
// How a weighed quantity is to be typed, said when one could not be read.
QString stockOpWeightRule(const QString &unit, bool bengali);

// A yes-or-no question; true only for the confirm button (named `confirmKey`, the other `cancelKey`).
QCoro::Task<bool> confirmStockOp(QWidget *context, QString title, QString text, QString confirmLabel, QString confirmKey,
                                 QString cancelKey);

// What a status tab shows when its list is empty.
struct StockOpEmpty {
  QString title;
  QString message;
  std::optional<QString> actionLabel;
  std::function<void()> action;
};

}  // namespace tavro
