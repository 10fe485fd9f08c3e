// Two more analytics reports keyed by a ReportRange: the wastage report (stock written off, by reason and by
// product) and the warranty summary (the span's claims: open and closed, ageing, status and resolution
// mixes, totals by warrantor). They read by the rules of the other analytics reports (analytics_reports.h)
// and fail the same way, with one exception: "avg_turnaround_days" of another type is no value, never a
// failure.
#pragma once

#include "tavrolinde_mobile/src/state/analytics_reports.h"
#include "tavrolinde_mobile/src/state/report_range.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace tavro {

struct WastageReasonRow {
  QString reasonCode;  // the write-off reason key
  double units = 0.0;  // loose and weighed goods are written off in fractions
  qint64 valueMinor = 0;

  static WastageReasonRow fromJson(const Json &object);
  bool operator==(const WastageReasonRow &) const = default;
};

struct WastageProductRow {
  std::optional<QString> brandName;  // none when absent or null; an empty text stays empty
  QString genericName;
  double units = 0.0;
  qint64 valueMinor = 0;

  static WastageProductRow fromJson(const Json &object);
  bool operator==(const WastageProductRow &) const = default;
};

struct WastageReport {
  double units = 0.0;
  qint64 valueMinor = 0;
  QList<WastageReasonRow> byReason;
  QList<WastageProductRow> byProduct;

  bool isEmpty() const { return byReason.isEmpty() && byProduct.isEmpty(); }
  static WastageReport fromJson(const Json &data);
  bool operator==(const WastageReport &) const = default;
};

struct WarrantorRow {
  QString warrantor;  // the key the server listed it under
  qint64 count = 0;
  qint64 estimateMinor = 0;
  qint64 refundMinor = 0;
  bool operator==(const WarrantorRow &) const = default;
};

// The object at the key with the server's keys in the server's order, each value by the number rule.
KeyedAmounts readCountMap(const Json &data, std::string_view key);

struct WarrantySummaryReport {
  qint64 open = 0;
  qint64 closed = 0;
  qint64 total = 0;
  qint64 refundMinor = 0;
  std::optional<double> avgTurnaroundDays;
  KeyedAmounts aging;
  KeyedAmounts byStatus;
  QList<WarrantorRow> byWarrantor;  // entries whose value is no object are skipped
  KeyedAmounts resolutionMix;

  static WarrantySummaryReport fromJson(const Json &data);
  bool operator==(const WarrantySummaryReport &) const = default;
};

// GET "/api/reports/wastage" and "/api/reports/warranty/summary" with the range's query; disposed when
// unwatched.
extern const FutureProviderFamily<WastageReport, ReportRange> wastageReportProvider;
extern const FutureProviderFamily<WarrantySummaryReport, ReportRange> warrantySummaryReportProvider;

}  // namespace tavro
