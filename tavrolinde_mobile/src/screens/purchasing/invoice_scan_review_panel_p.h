// The review of one sheet: its notices, the supplier and branch, the line cards (a part of their own), the
// bill's fields and the confirm bar under them. Built once and updated in place so typing keeps its place;
// made again only when the language switches. The bar stands under the review, or under the carton pass
// while that is shown.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_confirm_bar_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_cards_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_state_p.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tavro {

class InvoiceScanBranchPicker;
class InvoiceScanMetaCard;
class InvoiceScanSupplierField;

class InvoiceScanReviewPanel {
 public:
  // What the review asks of the rest of the screen.
  struct Actions {
    std::function<void()> refresh;  // the screen redrawn at its step
    std::function<void()> rebuildStep;
    std::function<void()> rowsEdited;  // after typing in a line: kept on the device
    std::function<void()> pickSupplier;
    std::function<void(const QString &rowKey)> pickProduct;
    std::function<void(const QString &rowKey, const InvoiceMatchCandidateDto &)> chooseCandidate;
    std::function<void(const QString &rowKey)> adopt;
    std::function<void()> startWalk;
    std::function<void()> confirm;
    std::function<void()> gotoCartons;
  };

  InvoiceScanReviewPanel(InvoiceScanReviewContext context, Actions actions);

  // Makes the review (hidden) and its bar as children of the screen.
  void build();
  // Enter travel over the cards' fields, made once after the review stands in the screen's body.
  void watchTravel() { cards_.watchTravel(); }
  // The review made again in the current language in place of the old one in `body`, with the bill's
  // typed texts and every line's card.
  void remake(QVBoxLayout *body);

  QWidget *view() const { return review_; }
  QWidget *bar() const { return bar_.view(); }
  InvoiceScanMetaCard *meta() const { return meta_; }
  InvoiceScanLineCard *card(const QString &rowKey) const { return cards_.card(rowKey); }

  InvoiceScanTotals totals() const;
  InvoiceScanGate gate() const;

  // One line changed: the stated amount's default, the line's card, the totals, then kept on the device.
  void changeRow(const QString &key, const std::function<void(InvoiceScanReviewRow &)> &change);
  QCoro::Task<void> pickExpiry(QString rowKey);
  void clearRows();
  // The bill's VAT, discount and stated amount emptied.
  void clearBill();
  // The stated amount follows the lines until it is typed.
  void syncAmountDefault();

  // A card for every line, in the lines' order; cards of removed lines go.
  void syncCards();
  void refresh();
  void refreshTotals();

 private:
  InvoiceScanReviewCards::Actions cardActions();

  InvoiceScanReviewContext context_;
  InvoiceScanReviewState &state_;
  Actions actions_;

  QWidget *review_ = nullptr;
  QWidget *notices_ = nullptr;
  InvoiceScanSupplierField *reviewSupplier_ = nullptr;
  InvoiceScanBranchPicker *branchPicker_ = nullptr;
  QLabel *linesHeader_ = nullptr;
  QPushButton *addLine_ = nullptr;
  QWidget *draftNotes_ = nullptr;
  QLabel *draftRestoredNote_ = nullptr;
  QLabel *draftUnavailableNote_ = nullptr;
  QPushButton *resolveAll_ = nullptr;
  QWidget *noRows_ = nullptr;
  InvoiceScanMetaCard *meta_ = nullptr;
  QPushButton *gotoCartons_ = nullptr;
  QWidget *reviewError_ = nullptr;
  QVBoxLayout *reviewColumn_ = nullptr;
  InvoiceScanConfirmBar bar_;
  InvoiceScanReviewCards cards_;
};

}  // namespace tavro
