// Pieces the stock take and branch transfer screens share: titles, status pills, their routes, the signed
// money of a variance, the tappable card and the status tab of their lists.
#pragma once

#include "tavrolinde_mobile/src/db/stock_take_rows.h"
#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QScrollArea>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QVBoxLayout;

namespace tavro {

class Router;

// A plain-text label (never read as markup), word-wrapped, in `tone`.
QLabel *stockOpText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                    std::optional<int> weight = std::nullopt);

// The server's number, else "Local #" and the first eight characters of the local id.
QString stockOpTitle(const std::optional<QString> &number, const QString &localId, bool bengali);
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

// A bordered card that runs `onTap` on a left click released inside it.
class StockOpCard : public TonePanel {
 public:
  StockOpCard(std::function<void()> onTap, QWidget *parent);

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  std::function<void()> onTap_;
};

// What a status tab shows when its list is empty.
struct StockOpEmpty {
  QString title;
  QString message;
  std::optional<QString> actionLabel;
  std::function<void()> action;
};

// One status's list: a spinner while loading, the danger panel with "Retry" on failure (its button named
// `<prefix>-retry`), the neutral empty panel (`<prefix>-empty`), or the cards `addCards` puts in.
class StockOpStatusTab final : public QScrollArea {
 public:
  StockOpStatusTab(QString prefix, QString errorTitle, std::function<void()> onRetry, QWidget *parent);

  void showLoading();
  void showError(std::exception_ptr error);
  void showEmpty(const StockOpEmpty &empty);
  void showCards(const std::function<void(QVBoxLayout *column, QWidget *holder)> &addCards);
  // The title the next failure shows (a language switched while the tab is open).
  void setErrorTitle(QString title) { errorTitle_ = std::move(title); }

 private:
  QVBoxLayout *startPage();

  QString prefix_;
  QString errorTitle_;
  std::function<void()> onRetry_;
};

}  // namespace tavro
