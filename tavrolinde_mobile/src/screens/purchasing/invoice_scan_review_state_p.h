// What the invoice scan screen holds for its whole life and shares with its parts: the step it is at, the tray
// of sheets, the sheet being reviewed (its lines, its notices, the supplier and branch it goes to) and the few
// flags every part reads before it acts (a confirm or an assist in flight, the language).
//
// A part changes these values and then asks the screen to redraw; no part keeps a copy of them.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

struct InvoiceScanReviewState {
  bool bengali = false;
  bool hasExpiry = false;
  bool pharmacy = false;
  InvoiceScanPhase phase = InvoiceScanPhase::upload;
  InvoiceSheetQueue queue;
  bool handoffActive = false;
  std::optional<QString> receiptId;
  std::optional<QString> scanId;
  bool extractFailed = false;
  std::optional<QString> error;
  std::optional<std::pair<QString, QString>> errorWords;  // English, Bengali
  std::optional<SheetStageDrops> stageDrops;  // what the tray's note tells
  std::optional<qint64> netPayableMinor;
  std::optional<qint64> pageNo;
  std::optional<qint64> pageCount;
  std::optional<qint64> shortReadLines;
  bool busy = false;
  int rowSeq = 0;
  std::optional<QString> supplierId;
  std::optional<QString> supplierName;
  std::optional<QString> branchId;
  AsyncValue<BranchesSnapshot> branches = AsyncValue<BranchesSnapshot>::loading();
  QList<InvoiceScanReviewRow> rows;
  bool amountTyped = false;
  std::optional<std::pair<qint64, qint64>> varianceAck;
  std::optional<InvoiceScanLotHint> lotHint;
  bool assisting = false;
  bool draftRestored = false;
  bool draftSaveFailed = false;

  // A blank line with the next key.
  InvoiceScanReviewRow newRow();
  int rowIndex(const QString &key) const;
  // An error the screen words itself, kept in both languages so that a language switch tells it again.
  void tellError(const QString &en, const QString &bn);
};

// What each part of the screen is handed: the screen (the parent of its views, the context of its sheets and
// the one whose life every wait checks), the router, and the values it shares with the other parts.
struct InvoiceScanReviewContext {
  ProviderContainer &container;
  QWidget *screen;
  QPointer<Router> router;
  InvoiceScanReviewState &state;
};

}  // namespace tavro
