// The supplier's account as one list on the supplier page: invoices, payments, reversals and credit notes
// with the running balance, between the opening and the closing balance, fetched online the first time the
// card is opened. From it the statement is printed on A4, shared as a PDF, or its link sent.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/supplier_papers.h"
#include "tavrolinde_mobile/src/state/supplier_account_state.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace tavro {

// "We owe this supplier", "Account is square" or "Advance paid to this supplier".
QString supplierStatementClosingWords(qint64 closingMinor, bool bengali);

// What the PDF is handed: every money text in "en_BD" whatever the language.
struct SupplierStatementPdfInput {
  SupplierStatementPage page;
  std::optional<QString> supplierAddress;
  bool bengali = false;
  BusinessVertical vertical = BusinessVertical::virarozi;
  std::optional<SiteConfig> site;  // none: not loaded
  QString brandName;
  QDateTime now;
  QLocale locale;
};
SupplierStatementPdfLabels supplierStatementPdfLabels(const SupplierStatementPdfInput &input);
QList<SupplierStatementPdfRow> supplierStatementPdfRows(const SupplierStatementPdfInput &input);

}  // namespace tavro
