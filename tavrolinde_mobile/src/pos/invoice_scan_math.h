// The arithmetic the invoice review screens share: totals and reconciled header charges of the lines the
// server read off a supplier invoice, whether the printed pack agrees with the product's own pack (and the
// question to ask when it does not), the two readings of a line (per pack or per piece), the gap between
// the computed and the printed total, printed expiry dates, waiting for the extraction, and a serialized
// unit from a scanned code. All pure except the waiting.
#pragma once

#include "tavrolinde_mobile/src/pos/invoice_scan_dto.h"
#include "tavrolinde_mobile/src/pos/grn_unit_input.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/result.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QDate>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace tavro {

template <class Line, class Amount>
qint64 scanGoodsTotalMinor(const QList<Line> &lines, Amount amountOf) {
  qint64 total = 0;
  for (const Line &line : lines) total += amountOf(line);
  return total;
}

// None without lines or when any line lacks its amount.
template <class Line, class Amount>
std::optional<qint64> capturedLineTotalMinor(const QList<Line> &lines, Amount amountOf) {
  if (lines.isEmpty()) return std::nullopt;
  qint64 total = 0;
  for (const Line &line : lines) {
    const std::optional<qint64> amount = amountOf(line);
    if (!amount) return std::nullopt;
    total += *amount;
  }
  return total;
}

// Every line has it: their sum. Some have it: the larger of the header's amount and their sum. None (or no
// lines): the header's amount.
template <class Line, class Amount>
qint64 reconciledHeaderChargeMinor(qint64 headerMinor, const QList<Line> &lines, Amount amountOf) {
  qint64 sum = 0;
  int have = 0;
  for (const Line &line : lines) {
    if (const std::optional<qint64> amount = amountOf(line)) {
      sum += *amount;
      ++have;
    }
  }
  if (have == 0) return headerMinor;
  if (have == lines.size()) return sum;
  return std::max(headerMinor, sum);
}

enum class ScanPackBasisKind { none, agree, conflict, unstated };
enum class ScanPackConflict { disagree, measure, noFactor };
enum class ScanCostBasis { pack, piece };

struct ScanPackProduct {
  std::optional<qint64> packSize;
  std::optional<QString> baseUom;
  std::optional<QString> dosageForm;
  std::optional<QString> uomHierarchyJson;
  bool operator==(const ScanPackProduct &) const = default;
};

struct ScanPackBasis {
  std::optional<ScanPackConflict> conflict;
  ScanPackBasisKind kind = ScanPackBasisKind::none;
  std::optional<qint64> productCount;
  qint64 printedCount = 0;
  QString printedText;
  std::optional<qint64> offeredCount;

  // "unstated:10", "conflict:disagree:12:10:10"; none for the other kinds.
  std::optional<QString> question() const;
  bool operator==(const ScanPackBasis &) const = default;
};

ScanPackBasis scanPackBasis(const std::optional<QString> &printedPack, const std::optional<ScanPackProduct> &product);

struct ScanBasisReading {
  qint64 printedQty = 0;
  qint64 printedCostMinor = 0;
  qint64 pieces = 0;
  qint64 costPerPieceMinor = 0;
  qint64 lineTotalMinor = 0;
  bool operator==(const ScanBasisReading &) const = default;
};

// Read as packs, then read as pieces.
std::array<ScanBasisReading, 2> scanBasisReadings(qint64 piecesPerPack, qint64 printedQty, qint64 printedCostMinor);

// "" for none or a negative amount; else taka with two decimals.
QString minorToLineAmountInput(std::optional<qint64> amountMinor);

std::optional<QDate> parsePrintedExpiry(const QString &text);

struct ScanVariance {
  qint64 computedMinor = 0;
  qint64 printedMinor = 0;
  // printed − computed.
  qint64 differenceMinor = 0;
  bool flagged = false;
  bool operator==(const ScanVariance &) const = default;
};

// Flagged when a printed total is given and the gap exceeds the larger of 100 paisa and 0.5 % of the
// computed total.
ScanVariance scanVariance(qint64 computedMinor, qint64 printedMinor);

bool isTerminalScanStatus(const QString &status);

using InvoiceScanResult = Result<InvoiceScanDetailDto, InvoiceScanError>;
using InvoiceScanCall = std::function<QCoro::Task<InvoiceScanResult>()>;

inline constexpr std::chrono::seconds kScanPollInterval{3};
inline constexpr std::chrono::seconds kScanPollLimit{90};

// Starts the extraction, then fetches the scan every 3 s until its status is terminal, a non-transient
// error comes, or 90 s have passed (then the latest scan, perhaps still pending).
QCoro::Task<InvoiceScanResult> extractAndAwait(InvoiceScanCall start, InvoiceScanCall fetch, TimerFactory &timers,
                                               const Clock &clock);


}  // namespace tavro
