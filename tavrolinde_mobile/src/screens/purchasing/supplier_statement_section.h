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
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;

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

class SupplierStatementPrintActions final : public QWidget {
  Q_OBJECT

 public:
  SupplierStatementPrintActions(ProviderContainer &container, SupplierStatementPage page, QString supplierId,
                                std::optional<QString> supplierAddress, bool bengali, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  QCoro::Task<void> run(bool share);

 private:
  void refresh();

  ProviderContainer &container_;
  SupplierStatementPage page_;
  QString supplierId_;
  std::optional<QString> supplierAddress_;
  bool bengali_;
  bool busy_ = false;
  QPushButton *print_ = nullptr;
  QPushButton *share_ = nullptr;
};

class SupplierStatementSection final : public QWidget {
  Q_OBJECT

 public:
  SupplierStatementSection(ProviderContainer &container, QString supplierId, bool bengali, std::optional<QString> supplierAddress,
                           QWidget *parent = nullptr);

  bool isExpanded() const { return expanded_; }
  void toggle();

 private:
  void scheduleRebuild();
  void rebuild();
  QWidget *buildBody(const SupplierStatementPage &page, QWidget *parent);

  ProviderContainer &container_;
  QString supplierId_;
  bool bengali_;
  std::optional<QString> supplierAddress_;
  bool expanded_ = false;
  bool watching_ = false;
  bool rebuildPending_ = false;
  QToolButton *header_ = nullptr;
  QLabel *subtitle_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
