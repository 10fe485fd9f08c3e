// The tax tokens and fitness certificates across the dealer's stock that expire within a window of 30, 60
// or 90 days, optionally of one type: counts by band and the papers page by page with the days left, shared
// as "vehicle-documents-expiring.csv".
//
// A filter picked while a page is loading replaces that load: its page is dropped when it comes and the
// list starts again under the new filters.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/reports/paged_report_tab.h"

#include <QList>

namespace tavro {

// Danger below 0 days, warning from 0 to 30, none above.
std::optional<ColorToken> vehicleDocExpiryTone(qint64 daysToExpiry);
// "Fitness · expires <date>" / "ফিটনেস · <date> পর্যন্ত"; any other type reads as the tax token.
QString vehicleDocRowSubtitle(const VehicleDocExpiringRowDto &row, bool bn);

// One line per row in list order: doc_type, registration_no, vin_chassis, expires_at (the English Dhaka
// date), days_to_expiry, band, unit_status, listed ("yes"/"no").
QString buildVehicleDocumentsExpiringCsv(const QList<VehicleDocExpiringRowDto> &rows);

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
