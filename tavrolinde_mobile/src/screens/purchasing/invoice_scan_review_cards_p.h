// The review's line cards: one card per line, in the lines' order, made when a line appears and dropped when
// it goes; a card already made is only updated, so typing in it keeps its place. Enter travels over the
// cards' entry fields in the lines' order.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_state_p.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace tavro {

class ScanFieldEnterTraversal;

class InvoiceScanReviewCards {
 public:
  // What a card's controls ask of the review.
  struct Actions {
    std::function<void(const QString &rowKey, const std::function<void(InvoiceScanReviewRow &)> &change)> changeRow;
    std::function<void()> removed;  // after a line was removed and its card dropped
    std::function<void(const QString &rowKey)> pickExpiry;
    std::function<void(const QString &rowKey)> pickProduct;
    std::function<void(const QString &rowKey, const InvoiceMatchCandidateDto &)> chooseCandidate;
    std::function<void(const QString &rowKey)> adopt;
  };

  InvoiceScanReviewCards(InvoiceScanReviewContext context, Actions actions);

  // The column the cards stand in, a child of `content`.
  QWidget *build(QWidget *content);
  // The cards went with the review they stood in.
  void forget() { cards_.clear(); }
  // Enter travel, made once with the screen.
  void watchTravel();

  InvoiceScanLineCard *card(const QString &rowKey) const { return cards_.value(rowKey); }
  // A card for every line, in the lines' order; cards of removed lines go.
  void sync();
  void update(const QString &rowKey);
  void updateAll();

 private:
  InvoiceScanLineCardFlags flags() const;
  QList<QPointer<QWidget>> travelRing() const;

  InvoiceScanReviewContext context_;
  InvoiceScanReviewState &state_;
  Actions actions_;
  QVBoxLayout *column_ = nullptr;
  QHash<QString, InvoiceScanLineCard *> cards_;
  ScanFieldEnterTraversal *travel_ = nullptr;
};

}  // namespace tavro
