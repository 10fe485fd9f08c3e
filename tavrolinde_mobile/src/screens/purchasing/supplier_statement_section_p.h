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
