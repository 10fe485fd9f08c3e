// The widget classes of supplier_statement_section.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_statement_section.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class SendSupplierDocActions;

class SupplierStatementPrintActions final : public QWidget {
  Q_OBJECT

 public:
  SupplierStatementPrintActions(ProviderContainer &container, SupplierStatementPage page, QString supplierId,
                                std::optional<QString> supplierAddress, bool bengali, QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  QCoro::Task<void> run(bool share);

 private:
  void refresh();
  void tell();

  ProviderContainer &container_;
  SupplierStatementPage page_;
  QString supplierId_;
  std::optional<QString> supplierAddress_;
  bool bengali_;
  bool busy_ = false;
  QLabel *hint_ = nullptr;
  QPushButton *print_ = nullptr;
  QPushButton *share_ = nullptr;
};

class SupplierStatementSection final : public QWidget {
  Q_OBJECT

 public:
  SupplierStatementSection(ProviderContainer &container, QString supplierId, bool bengali, std::optional<QString> supplierAddress,
                           QWidget *parent = nullptr);

  void toggle();

 private:
  void scheduleRebuild();
  void rebuild();
  void retell();
  QWidget *buildBody(const SupplierStatementPage &page, QWidget *parent);

  ProviderContainer &container_;
  QString supplierId_;
  bool bengali_;
  std::optional<QString> supplierAddress_;
  bool expanded_ = false;
  bool watching_ = false;
  bool rebuildPending_ = false;
  // While the statement is told again in another language, its print and send rows are kept (they follow the
  // switch themselves), so a print or a send under way goes on and reports its outcome.
  bool keepActions_ = false;
  QToolButton *header_ = nullptr;
  QLabel *title_ = nullptr;
  QLabel *subtitle_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QWidget *body_ = nullptr;
  QPointer<SupplierStatementPrintActions> printActions_;
  QPointer<SendSupplierDocActions> sendActions_;
};

}  // namespace tavro
