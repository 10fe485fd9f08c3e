/*
 * Works out what an invoice review needs from a scan: how the printed pack relates to the
 * product's own, what a line means per pack or per piece, which date a printed expiry gives and
 * whether two totals differ too much. scanPackBasis answers from a per-thread table and falls back
 * to readScanPackBasis; question() turns such an answer into a text key. extractAndAwait is the
 * one function that waits, polling until isTerminalScanStatus holds. GrnUnitInput sorts a scanned
 * code into its fields and writes them as JSON.
 */
#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"

#include "tavrolinde_mobile/src/pos/grn_pack_math.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_shared/src/utils/pack_entry.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QRegularExpression>

namespace tavro {

namespace invoice_scan_math_detail {

QString conflictCode(ScanPackConflict conflict) {
  switch (conflict) {
    case ScanPackConflict::disagree:
      return QStringLiteral("disagree");
    case ScanPackConflict::measure:
      return QStringLiteral("measure");
    case ScanPackConflict::noFactor:
      break;
  }
  return QStringLiteral("no-factor");
}

// An absent count gives an empty part, so a conflict without a product count reads
// "conflict:no-factor:10::10" and the positions stay fixed.
QString countText(std::optional<qint64> count) { return count ? QString::number(*count) : QString(); }

std::optional<QDate> endOfMonth(int year, int month) {
  if (month < 1 || month > 12 || year < 2000 || year > 2999) return std::nullopt;
  const QDate first(year, month, 1);
  return QDate(year, month, first.daysInMonth());
}

QRegularExpressionMatch wholeMatch(const char *pattern, const QString &text) {
  const QRegularExpression expression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
  return expression.match(text);
}

}  // namespace invoice_scan_math_detail

using namespace invoice_scan_math_detail;

std::optional<QString> ScanPackBasis::question() const {
  if (kind == ScanPackBasisKind::unstated) return QStringLiteral("unstated:") + countText(productCount);
  if (kind != ScanPackBasisKind::conflict || !conflict) return std::nullopt;
  return QStringList{QStringLiteral("conflict"), conflictCode(*conflict), QString::number(printedCount),
                     countText(productCount), countText(offeredCount)}
      .join(QLatin1Char(':'));
}

namespace {

ScanPackBasis readScanPackBasis(const std::optional<QString> &printedPack, const ScanPackProduct *product);

// A question's inputs as one text: each part with a mark for "absent", apart by separators no input carries.
QString scanPackBasisQuestion(const std::optional<QString> &printedPack, const ScanPackProduct &product) {
  // The mark keeps an absent text ("-") apart from an empty one ("+") and from the text "-" itself
  // ("+-").
  const auto part = [](const std::optional<QString> &text) { return text ? u'+' + *text : QStringLiteral("-"); };
  // The key holds all four product fields; a further field that readScanPackBasis came to use
  // would have to join them, or products differing only in it would share an answer.
  return part(printedPack) + u'\x1f' + (product.packSize ? QString::number(*product.packSize) : QStringLiteral("-")) + u'\x1f' +
         part(product.baseUom) + u'\x1f' + part(product.dosageForm) + u'\x1f' + part(product.uomHierarchyJson);
}

}  // namespace

ScanPackBasis scanPackBasis(const std::optional<QString> &printedPack, const std::optional<ScanPackProduct> &product) {
  if (!product) return ScanPackBasis{};
  // Asked for every line of a review on each keystroke (the count of lines still to confirm, the confirm
  // gate): reading the printed pack and the product's unit hierarchy again each time was a quarter of a
  // keystroke over 200 lines, so the answers are kept by their inputs.
  thread_local QHash<QString, ScanPackBasis> known;
  const QString question = scanPackBasisQuestion(printedPack, *product);
  if (const auto found = known.constFind(question); found != known.cend()) return *found;
  // Emptied as a whole at 4096 entries, which bounds the memory; a dropped answer is simply
  // computed again. The table belongs to one thread, so it needs no lock.
  if (known.size() >= 4096) known.clear();
  const ScanPackBasis basis = readScanPackBasis(printedPack, &*product);
  known.insert(question, basis);
  return basis;
}

namespace {

// Dereferences product untested, so the caller has to rule out a missing one. With 12 printed, a
// product count of 12 agrees, and a count of 10 disagrees and is offered.
ScanPackBasis readScanPackBasis(const std::optional<QString> &printedPack, const ScanPackProduct *product) {
  const std::optional<qint64> productCount =
      packSizeHint(product->baseUom, product->dosageForm, product->packSize, product->uomHierarchyJson);
  const QString text = printedPack ? trimText(*printedPack) : QString();
  const std::optional<PackSpec> spec = printedPack ? parsePackSpec(*printedPack) : std::nullopt;
  const qint64 printed = spec ? spec->packSize : 0;
  ScanPackBasis basis;
  basis.productCount = productCount;
  basis.printedCount = printed;
  basis.printedText = text;
  if (printed <= 1) {
    // A missing or unreadable print leaves printed at 0 and is "unstated" when the product counts
    // more than 1; a print that was read as 1 raises no question.
    if (spec || !productCount || *productCount <= 1) return ScanPackBasis{};
    basis.kind = ScanPackBasisKind::unstated;
    return basis;
  }
  if (productCount && *productCount > 1) {
    if (*productCount == printed) {
      basis.kind = ScanPackBasisKind::agree;
    } else {
      basis.kind = ScanPackBasisKind::conflict;
      basis.conflict = ScanPackConflict::disagree;
      basis.offeredCount = productCount;
    }
    return basis;
  }
  basis.kind = ScanPackBasisKind::conflict;
  // Here the print gives a count and the product none above 1. If the product still stores a size
  // above 1, no count is offered; otherwise the printed count itself is.
  if (product->packSize.value_or(0) > 1) {
    basis.conflict = ScanPackConflict::measure;
  } else {
    basis.conflict = ScanPackConflict::noFactor;
    basis.offeredCount = printed;
  }
  return basis;
}

}  // namespace

std::array<ScanBasisReading, 2> scanBasisReadings(qint64 piecesPerPack, qint64 printedQty, qint64 printedCostMinor) {
  const qint64 qty = std::max<qint64>(0, printedQty);
  const qint64 cost = std::max<qint64>(0, printedCostMinor);
  const FloorPackConversion packs = floorPackConversion(std::max<qint64>(0, piecesPerPack), qty, cost);
  // Both readings share this total, taken from the printed figures before any division, so 3 at
  // 500 stay 1500 whichever is chosen.
  const qint64 total = qty * cost;
  return {ScanBasisReading{qty, cost, packs.pieces, packs.unitCostMinor, total},
          ScanBasisReading{qty, cost, qty, cost, total}};
}

QString minorToLineAmountInput(std::optional<qint64> amountMinor) {
  if (!amountMinor || *amountMinor < 0) return QString();
  // Padding the remainder to two digits turns 5 into "0.05" and 12305 into "123.05".
  return QStringLiteral("%1.%2").arg(*amountMinor / 100).arg(*amountMinor % 100, 2, 10, QLatin1Char('0'));
}

// The first form that matches decides: "2025-13" gives none and no later form is tried. Only a
// full date keeps its own day; "2025-06", "6-2025" and "06/25" all give 30 June 2025.
std::optional<QDate> parsePrintedExpiry(const QString &text) {
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  if (const QRegularExpressionMatch m = wholeMatch("(\\d{4})-(\\d{2})-(\\d{2})", trimmed); m.hasMatch()) {
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    if (month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > QDate(year, month, 1).daysInMonth()) return std::nullopt;
    return QDate(year, month, day);
  }
  if (const QRegularExpressionMatch m = wholeMatch("(\\d{4})-(\\d{1,2})", trimmed); m.hasMatch()) {
    return endOfMonth(m.captured(1).toInt(), m.captured(2).toInt());
  }
  if (const QRegularExpressionMatch m = wholeMatch("(\\d{1,2})[/-](\\d{4})", trimmed); m.hasMatch()) {
    return endOfMonth(m.captured(2).toInt(), m.captured(1).toInt());
  }
  if (const QRegularExpressionMatch m = wholeMatch("(\\d{1,2})[/-](\\d{2})", trimmed); m.hasMatch()) {
    return endOfMonth(2000 + m.captured(2).toInt(), m.captured(1).toInt());
  }
  return std::nullopt;
}

ScanVariance scanVariance(qint64 computedMinor, qint64 printedMinor) {
  const qint64 computed = std::max<qint64>(0, computedMinor);
  const qint64 printed = std::max<qint64>(0, printedMinor);
  const qint64 difference = printed - computed;
  // 0.5 % in whole numbers, rounded to nearest by the added 500: 50300 gives 252, while 10000
  // gives 50 and is raised to 100.
  const qint64 tolerance = std::max<qint64>(100, (computed * 5 + 500) / 1000);
  const qint64 gap = difference < 0 ? -difference : difference;
  // A gap equal to the tolerance is not flagged, and a printed total of 0 counts as not given.
  return ScanVariance{computed, printed, difference, printed >= 1 && gap > tolerance};
}

bool isTerminalScanStatus(const QString &status) {
  // An unknown status counts as terminal, so polling ends on it instead of running to the limit.
  return status != QLatin1String("pending") && status != QLatin1String("extracting");
}

// timers and clock are held by reference across the waits and must outlive the task; the two calls
// are kept by value. An error from start ends it even when transient, unlike one from fetch.
QCoro::Task<InvoiceScanResult> extractAndAwait(InvoiceScanCall start, InvoiceScanCall fetch, TimerFactory &timers,
                                               const Clock &clock) {
  InvoiceScanResult started = co_await start();
  if (started.isErr()) co_return started;
  InvoiceScanDetailDto latest = started.value();
  if (isTerminalScanStatus(latest.status)) co_return Ok(latest);
  const qint64 waitStartedMs = clock.nowMillis();
  const qint64 limitMs = std::chrono::duration_cast<std::chrono::milliseconds>(kScanPollLimit).count();
  while (true) {
    co_await timers.delay(kScanPollInterval);
    InvoiceScanResult fetched = co_await fetch();
    if (fetched.isOk()) {
      latest = fetched.value();
      if (isTerminalScanStatus(latest.status)) co_return Ok(latest);
    } else if (!fetched.error().isTransient()) {
      co_return fetched;
    }
    // Tested after the fetch, so a scan that finishes in the last round is still seen. Callers
    // must look at the status, since this Ok holds an unfinished scan.
    if (clock.nowMillis() - waitStartedMs >= limitMs) co_return Ok(latest);
  }
}

GrnUnitInput GrnUnitInput::fromCode(const QString &code, const std::optional<QString> &color,
                                    const std::optional<QString> &conditionGrade, const std::optional<QString> &storage) {
  const QString trimmed = trimText(code);
  GrnUnitInput unit;
  static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
  // Fifteen digits go to imei; thirteen digits or "SN-1234" go to serialNo. An empty code becomes
  // an empty serial, which toJson leaves out.
  if (trimmed.size() >= 14 && trimmed.size() <= 16 && digits.match(trimmed).hasMatch()) {
    unit.imei = trimmed;
  } else {
    unit.serialNo = trimmed;
  }
  const auto kept = [](const std::optional<QString> &text) -> std::optional<QString> {
    if (!text) return std::nullopt;
    const QString t = trimText(*text);
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
  };
  unit.color = kept(color);
  unit.storage = kept(storage);
  unit.conditionGrade = conditionGrade;
  return unit;
}

Json GrnUnitInput::toJson() const {
  Json out = Json::object();
  const auto nonEmpty = [&out](const char *key, const std::optional<QString> &value) {
    if (value && !value->isEmpty()) out[key] = jsonText(*value);
  };
  nonEmpty("serial_no", serialNo);
  nonEmpty("imei", imei);
  nonEmpty("color", color);
  nonEmpty("storage", storage);
  // Written whenever present, even when empty, unlike the four texts above.
  if (conditionGrade) out["condition_grade"] = jsonText(*conditionGrade);
  return out;
}

}  // namespace tavro
