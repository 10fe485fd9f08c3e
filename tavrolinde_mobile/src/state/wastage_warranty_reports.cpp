/*
 * Turns the wastage and warranty answers into typed reports and defines the two providers that
 * fetch them for a date range. Each provider names its path and report type, and the report's
 * fromJson builds the whole from its rows and count maps. Values go through the shared report
 * readers, so the rules for odd or missing numbers are theirs.
 */
#include "tavrolinde_mobile/src/state/wastage_warranty_reports.h"

namespace tavro {

WastageReasonRow WastageReasonRow::fromJson(const Json &object) {
  // The values fill the struct by position, so their order must follow the order of its fields.
  return {reportIdText(object, "reason_code"), reportAsDouble(object, "units"), reportAsInt(object, "value_minor")};
}

WastageProductRow WastageProductRow::fromJson(const Json &object) {
  WastageProductRow row;
  // The check comes first so that an absent or null brand stays none instead of going through the
  // text reader.
  if (const Json *brand = findField(object, "brand_name"); brand && !brand->is_null()) {
    row.brandName = reportIdText(object, "brand_name");
  }
  row.genericName = reportIdText(object, "generic_name");
  row.units = reportAsDouble(object, "units");
  row.valueMinor = reportAsInt(object, "value_minor");
  // The row keeps no product id; the call only puts this field through the same reader as the
  // others.
  reportIdText(object, "product_id");
  return row;
}

WastageReport WastageReport::fromJson(const Json &data) {
  const Json totals = reportObject(data, "totals");
  WastageReport report;
  report.units = reportAsDouble(totals, "units");
  report.valueMinor = reportAsInt(totals, "value_minor");
  report.byReason = reportRowsOf<WastageReasonRow>(data, "by_reason");
  // The products sit one level deeper than the reasons: a list under "items" inside the
  // "by_product" object.
  report.byProduct = reportRowsOf<WastageProductRow>(reportObject(data, "by_product"), "items");
  return report;
}

KeyedAmounts readCountMap(const Json &data, std::string_view key) {
  KeyedAmounts counts;
  const Json object = reportObject(data, key);
  for (auto it = object.begin(); it != object.end(); ++it) {
    // An object {"b": 2, "a": 1} sent in that order gives the entries (b, 2), (a, 1); nothing is
    // sorted or summed.
    counts.entries.append({qStringFromUtf8(it.key()), reportAsInt(&it.value(), it.key())});
  }
  return counts;
}

WarrantySummaryReport WarrantySummaryReport::fromJson(const Json &data) {
  const Json totals = reportObject(data, "totals");
  WarrantySummaryReport report;
  report.open = reportAsInt(totals, "open");
  report.closed = reportAsInt(totals, "closed");
  report.total = reportAsInt(totals, "total");
  report.refundMinor = reportAsInt(totals, "refund_minor");
  // The overall estimate is read but not kept; estimates reach the report only per warrantor,
  // below.
  reportAsInt(totals, "estimate_minor");
  // Some servers send the average as text or leave it out; either way the tile shows no figure.
  if (const Json *average = findField(data, "avg_turnaround_days"); average && average->is_number()) {
    report.avgTurnaroundDays = average->get<double>();
  }
  report.aging = readCountMap(data, "aging");
  report.byStatus = readCountMap(data, "by_status");
  const Json warrantors = reportObject(data, "by_warrantor");
  for (auto it = warrantors.begin(); it != warrantors.end(); ++it) {
    // Skipped before its numbers are read, so one odd entry does not cost the others their rows.
    if (!it.value().is_object()) continue;
    report.byWarrantor.append(WarrantorRow{qStringFromUtf8(it.key()), reportAsInt(it.value(), "count"),
                                           reportAsInt(it.value(), "estimate_minor"),
                                           reportAsInt(it.value(), "refund_minor")});
  }
  report.resolutionMix = readCountMap(data, "resolution_mix");
  return report;
}

const FutureProviderFamily<WastageReport, ReportRange> wastageReportProvider{
    QStringLiteral("wastageReportProvider"), rangeReportCreate<WastageReport>(QStringLiteral("/api/reports/wastage")),
    Lifetime::autoDispose};

const FutureProviderFamily<WarrantySummaryReport, ReportRange> warrantySummaryReportProvider{
    QStringLiteral("warrantySummaryReportProvider"),
    rangeReportCreate<WarrantySummaryReport>(QStringLiteral("/api/reports/warranty/summary")), Lifetime::autoDispose};

}  // namespace tavro
