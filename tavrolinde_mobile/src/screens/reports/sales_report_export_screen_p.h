// The widget classes of sales_report_export_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen.h"
#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/state/sales_report_export.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class SalesReportExportScreen final : public QWidget {
  Q_OBJECT

 public:
  SalesReportExportScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  QDate fromDate() const { return from_; }
  QDate toDate() const { return to_; }
  const QStringList &columns() const { return columns_; }
  std::optional<QString> branchId() const { return branchId_; }
  // The branch Generate sends: the chosen one while the list holds it, else all branches.
  std::optional<QString> shownBranchId() const;
  // Tests pick dates through their own picker.
  void setDatePicker(DateFilterField::DatePicker picker) { picker_ = std::move(picker); }
  // The picked date for the from (true) or to field; from never lies after to; the result is cleared.
  void applyDate(bool from, QDate date);
  QCoro::Task<void> pickDate(bool from);
  void toggleColumn(const QString &key);
  void generate();

 private:
  SalesReportExportController &controller() const;
  void render(const AsyncValue<SalesReportExportState> &state);
  void refreshDates();
  void refreshBranches();
  void refreshGrouping();
  QWidget *dateField(bool from, QWidget *parent);
  QWidget *columnPicker(QWidget *parent);
  QWidget *summaryCard(const SalesReportSummary &summary, QWidget *parent) const;

  ProviderContainer &container_;
  bool bn_ = false;
  TwoLanguageTexts words_{false};
  QDate from_;
  QDate to_;
  std::optional<QString> branchId_;
  QList<Branch> branches_;
  SalesReportFormat format_ = SalesReportFormat::both;
  SalesReportGroupBy groupBy_ = SalesReportGroupBy::none;
  QStringList columns_;
  bool watermark_ = false;
  DateFilterField::DatePicker picker_;
  QLabel *fromText_ = nullptr;
  QLabel *toText_ = nullptr;
  QComboBox *branch_ = nullptr;
  QLabel *groupHint_ = nullptr;
  QWidget *columnsBox_ = nullptr;
  QList<QCheckBox *> columnChecks_;
  QCheckBox *watermarkToggle_ = nullptr;
  QWidget *watermarkField_ = nullptr;
  QLineEdit *watermarkText_ = nullptr;
  QLabel *watermarkCounter_ = nullptr;
  QPushButton *generate_ = nullptr;
  QVBoxLayout *resultColumn_ = nullptr;
  QWidget *result_ = nullptr;
};

}  // namespace tavro
