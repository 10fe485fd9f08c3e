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

namespace tavro {

// A plain-text label (never read as markup), word-wrapped, in `tone`.
QLabel *stockOpText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                    std::optional<int> weight = std::nullopt);

// The server's number, else "Local #" and the first eight characters of the local id.
QString stockOpTitle(const std::optional<QString> &number, const QString &localId, bool bengali);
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
