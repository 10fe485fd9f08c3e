// The widget class of invoice_scan_line_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card.h"

#include <QFrame>
#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavro {

class GrnLineDiscountField;
class GrnLineMrpField;
class GrnLineVatField;
class InvoiceScanCandidatePicker;
class InvoiceScanPackStep;

class InvoiceScanLineCard final : public QFrame {
 public:
  struct Callbacks {
    std::function<void()> onPickExpiry;
    std::function<void(const QString &)> onBatchChanged;
    std::function<void(const QString &)> onQtyChanged;
    std::function<void(const QString &)> onCostChanged;
    // Free quantity (with `bonusTyped`), VAT, discount or MRP.
    std::function<void(const QString &bonus, const QString &vat, const QString &discount, const QString &mrp, bool bonusTyped)> onFiguresChanged;
    std::function<void()> onRemove;
    std::function<void(qint64)> onApplyPack;
    std::function<void()> onUndoPack;
    std::function<void(bool)> onAckPack;
    std::function<void()> onPickProduct;
    std::function<void(const InvoiceMatchCandidateDto &)> onChooseCandidate;
    std::function<void()> onAdopt;
  };
  InvoiceScanLineCard(const InvoiceScanReviewRow &row, InvoiceScanLineCardFlags flags, Callbacks callbacks, QWidget *parent = nullptr);
  void update(const InvoiceScanReviewRow &row, InvoiceScanLineCardFlags flags);

  // The row's travel ring entries: batch, expiry, quantity, cost.
  QList<QPointer<QWidget>> travelFields() const;
  QLineEdit *batch() const { return batch_; }
  QPushButton *expiry() const { return expiry_; }
  QLineEdit *qty() const { return qty_; }
  QLineEdit *cost() const { return cost_; }
  QLineEdit *bonus() const { return bonus_; }
  QPushButton *product() const { return product_; }
  QPushButton *adopt() const { return adopt_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void forgetHeights() const;
  QSize withMargins(QSize inner) const;
  void emitFigures();
  QString pieceWord(const InvoiceScanReviewRow &row, bool plural) const;

  static constexpr int kKnownWidths = 4;
  // The body holds the card's layout; the card itself has none, so its parent's layout asks the card (and
  // its remembered heights) rather than walking into the body's layout on every question.
  QWidget *body_;
  mutable std::array<std::pair<int, int>, kKnownWidths> heights_{};  // (width, height); width 0 is empty
  mutable int nextHeight_ = 0;
  InvoiceScanLineCardFlags flags_;
  Callbacks callbacks_;
  bool bonusTyped_ = false;
  QLabel *headerCaption_;
  QLabel *header_;
  QToolButton *remove_;
  QLabel *packNote_;
  InvoiceScanCandidatePicker *candidates_;
  QPushButton *product_;
  QLabel *productError_;
  QPushButton *adopt_;
  QLineEdit *batch_;
  QPushButton *expiry_;
  QLabel *expiryHint_;
  QLabel *qtyCaption_;
  QLineEdit *qty_;
  QLabel *costCaption_;
  QLineEdit *cost_;
  QWidget *basis_;
  QPushButton *basisPack_;
  QPushButton *basisPiece_;
  QLabel *bonusCaption_;
  QLineEdit *bonus_;
  QLabel *echo_;
  QLabel *residual_;
  QLabel *stranded_;
  QLabel *zero_;
  InvoiceScanPackStep *packStep_;
  GrnLineVatField *vat_;
  GrnLineDiscountField *discount_;
  GrnLineMrpField *mrp_;
};

}  // namespace tavro
