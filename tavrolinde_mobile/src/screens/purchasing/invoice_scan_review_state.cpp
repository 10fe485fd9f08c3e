/*
 * Hands out row keys, finds a row by its key and words the screen's own errors in the language set
 * now.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_state_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

// Raised before use: from 0 the first key is row-1.
InvoiceScanReviewRow InvoiceScanReviewState::newRow() { return blankInvoiceScanRow(QStringLiteral("row-") + QString::number(++rowSeq)); }

int InvoiceScanReviewState::rowIndex(const QString &key) const {
  for (int i = 0; i < rows.size(); ++i) {
    if (rows[i].grid.rowKey == key) return i;
  }
  return -1;
}

void InvoiceScanReviewState::tellError(const QString &en, const QString &bn) {
  errorWords = std::pair{en, bn};
  error = trEnBn(bengali, en, bn);
}

}  // namespace tavro
