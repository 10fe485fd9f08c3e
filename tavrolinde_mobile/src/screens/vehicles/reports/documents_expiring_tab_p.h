// The widget classes of documents_expiring_tab.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/documents_expiring_tab.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/paged_report_tab_p.h"

namespace tavro {

class VehicleDocumentsExpiringTab final : public PagedReportTab {
  Q_OBJECT

 public:
  VehicleDocumentsExpiringTab(ProviderContainer &container, QWidget *parent = nullptr);

  const QList<VehicleDocExpiringRowDto> &rows() const { return rows_; }
  int windowDays() const { return windowDays_; }
  const QString &docType() const { return docType_; }

  // Each sets its filter and starts the list again; the other filter stays.
  void setWindow(int days);
  void setDocType(const QString &type);

 protected:
  QCoro::Task<PageAnswer> fetchPage(std::shared_ptr<VehicleReports> client, std::optional<QString> cursor) override;
  void clearRows() override { rows_.clear(); }
  int rowCount() const override { return int(rows_.size()); }
  ReportListRowSetup rowSetup(int index) const override;
  void fillHeader(QWidget *holder, QVBoxLayout *column) override;
  QString headerState() const override;
  QWidget *makeEmpty(QWidget *parent) override;
  QString rowsKey() const override { return QStringLiteral("vehicle-doc-expiry-rows"); }

 private:
  void filtersChanged();

  QList<VehicleDocExpiringRowDto> rows_;
  int windowDays_ = 60;
  QString docType_ = QStringLiteral("all");
  qint64 expired_ = 0, within30_ = 0, within60_ = 0, total_ = 0;
  bool countsLoaded_ = false;
};

}  // namespace tavro
