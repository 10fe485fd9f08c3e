// The widget classes of cash_receipts_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipts_screen.h"
#include "tavrolinde_mobile/src/widgets/ledger_page_parts.h"
#include "tavrolinde_mobile/src/state/cash_receipts.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>
#include <utility>

class QKeyEvent;
class QPushButton;

namespace tavro {

class LazyRowFiller;
class PaintedTextBlock;
class FlowLayout;
class ProviderContainer;
class ProviderWatch;

class CashReceiptsScreen final : public QWidget {
  Q_OBJECT

 public:
  explicit CashReceiptsScreen(ProviderContainer &container, QWidget *parent = nullptr);

  CashReceiptsFilter filter() const { return CashReceiptsFilter{from_, to_, purpose_}; }

  QCoro::Task<void> refresh();
  // Which end: "From" (true) or "To" (false).
  QCoro::Task<void> pickDate(bool from);
  void setPurposeFilter(const std::optional<QString> &purpose);
  QCoro::Task<void> openSheet(std::optional<CashReceipt> editing);
  QCoro::Task<void> confirmDelete(CashReceipt receipt);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  QWidget *buildContent();
  void followView();
  void showView(const AsyncValue<CashReceiptsPage> &value);
  void showTotals(const CashReceiptsPage &page);
  void rebuildChips();
  void updateDates();
  QWidget *rowFor(const CashReceipt &receipt, QWidget *parent);

  ProviderContainer &container_;
  bool bengali_ = false;
  // The key of each receipt's removal whose answer is not known yet: the next press goes under it.
  QHash<QString, IntentKey> deleteIntents_;
  qint64 from_ = 0;
  qint64 to_ = 0;
  std::optional<QString> purpose_;
  CashReceiptPurposes purposes_;
  std::optional<std::pair<CashReceiptsFilter, CashReceiptsPage>> lastPage_;
  ProviderWatch *viewWatch_ = nullptr;
  PaintedTextBlock *total_ = nullptr;
  PaintedTextBlock *totalCaption_ = nullptr;
  PaintedTextBlock *fromCaption_ = nullptr;
  PaintedTextBlock *toCaption_ = nullptr;
  QWidget *methods_ = nullptr;
  FlowLayout *methodsLayout_ = nullptr;
  // The scroll body with its day buttons, chip row and list.
  LedgerBody body_;
  LazyRowFiller *rows_ = nullptr;
  QPushButton *fab_ = nullptr;
};

}  // namespace tavro
