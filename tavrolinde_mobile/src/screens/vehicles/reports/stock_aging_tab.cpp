/*
 * Lists the vehicles in stock with their age, under a header that shows the total, the share
 * standing longer than 60 days and one bar for each age bucket. fetchPage gets a page and returns
 * a closure that stores it; until that closure runs, the tab's fields are unchanged. The rows, the
 * header and the CSV are all built from those stored units and four bucket counts. The CSV
 * therefore holds the units loaded so far, while the header's bars rest on the counts sent with
 * the report.
 */
#include "tavrolinde_mobile/src/screens/vehicles/reports/stock_aging_tab_p.h"

#include "tavrolinde_mobile/src/state/vehicle_stock.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

namespace stock_aging_detail {

// key is the code compared with the report's bucket field; en and bn are the UTF-8 texts shown for
// it.
struct Bucket {
  const char *key, *en, *bn;
  ColorToken tone;
};

// The order is part of the contract: fillHeader pairs these entries by index with its four counts,
// and the first entry is the fallback of vehicleStockBucketLabel. Adding or moving an entry means
// changing the counts and the loop there too.
const Bucket kBuckets[] = {{"0-30", "0–30 days", "০–৩০ দিন", ColorToken::success},
                           {"31-60", "31–60 days", "৩১–৬০ দিন", ColorToken::info},
                           {"61-90", "61–90 days", "৬১–৯০ দিন", ColorToken::warning},
                           {"90+", "90+ days", "৯০+ দিন", ColorToken::danger}};

}  // namespace stock_aging_detail

namespace sad = stock_aging_detail;

QString vehicleStockBucketLabel(const QString &key, bool bn) {
  for (const sad::Bucket &bucket : sad::kBuckets) {
    // The codes are plain ASCII and can be compared as Latin-1, but the texts hold Bengali letters
    // and long dashes and have to be decoded as UTF-8.
    if (key == QLatin1String(bucket.key)) return QString::fromUtf8(bn ? bucket.bn : bucket.en);
  }
  // An unknown code still gets a text, that of the first bucket, whereas vehicleStockBucketTone
  // answers an unknown code with no tone.
  return QString::fromUtf8(bn ? sad::kBuckets[0].bn : sad::kBuckets[0].en);
}

std::optional<ColorToken> vehicleStockBucketTone(const QString &key) {
  for (const sad::Bucket &bucket : sad::kBuckets) {
    if (key == QLatin1String(bucket.key)) return bucket.tone;
  }
  return std::nullopt;
}

qint64 vehicleStalePercent(qint64 b0, qint64 b31, qint64 b61, qint64 b90) {
  // The two older buckets are measured against all four. Counts of 10, 5, 3 and 2 give 5 of 20,
  // which is 25; with no units at all the result is 0.
  return bucketPercent(b61 + b90, b0 + b31 + b61 + b90);
}

ColorToken vehicleStaleTone(qint64 percent) {
  // The percent arrives already rounded, and the limits apply to the rounded figure: 1 stale unit
  // in 300 rounds to 0 and counts as success, while 59 in 200 is 29.5, rounds to 30 and is danger.
  if (percent == 0) return ColorToken::success;
  return percent < 30 ? ColorToken::warning : ColorToken::danger;
}

QString buildVehicleStockAgingCsv(const QList<VehicleStockAgingUnitDto> &units) {
  // A missing text becomes an invalid QVariant instead of an empty string, so the difference
  // reaches csvDocument.
  const auto optional = [](const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); };
  QList<QVariantList> rows;
  rows.reserve(units.size());
  for (const VehicleStockAgingUnitDto &unit : units) {
    // The cells follow the order of the column names passed to csvDocument below, so both lists
    // have to change together. The bucket code and the price go out raw, without translation or
    // money formatting, which keeps the file the same in either language.
    rows.append(QVariantList{unit.id, optional(unit.vinChassis), optional(unit.registrationNo), optional(unit.branchId), unit.vehicleClass,
                             unit.daysInStock, unit.bucket, unit.pricePaisa});
  }
  return csvDocument({QStringLiteral("id"), QStringLiteral("vin_chassis"), QStringLiteral("registration_no"), QStringLiteral("branch_id"),
                      QStringLiteral("vehicle_class"), QStringLiteral("days_in_stock"), QStringLiteral("bucket"), QStringLiteral("price_paisa")},
                     rows);
}

VehicleStockAgingTab::VehicleStockAgingTab(ProviderContainer &container, QWidget *parent)
    : PagedReportTab(container, QStringLiteral("vehicle-stock-aging-tab"), parent) {
  // Called from this constructor because a virtual call made while the base is still being
  // constructed would not reach this class.
  start();
}

QCoro::Task<PagedReportTab::PageAnswer> VehicleStockAgingTab::fetchPage(std::shared_ptr<VehicleReports> client,
                                                                       std::optional<QString> cursor) {
  // The reference is taken before the first wait, so the code after it can use the container
  // without going through a tab that may have been deleted meanwhile.
  ProviderContainer &container = container_;
  auto result = co_await client->stockAging(std::move(cursor));
  PageAnswer answer;
  // On failure only the error is filled in; the units and counts already held stay as they are.
  if (result.isErr()) {
    answer.error = result.error();
    co_return answer;
  }
  // Shared ownership lets the closure below keep the report after this coroutine has finished.
  auto report = std::make_shared<VehicleStockAgingReportDto>(std::move(result.value()));
  // The rows are named by their model, which the report does not carry: units not on the device yet are
  // fetched first.
  QStringList unitIds;
  for (const VehicleStockAgingUnitDto &unit : report->items) unitIds.append(unit.id);
  // Waiting here, before the answer is returned, means that rowSetup can already look up the names
  // when it builds the rows of this page.
  co_await mirrorMissingVehicleUnits(container, unitIds);
  answer.nextCursor = report->nextCursor;
  // The closure uses the tab directly, so it may run only while the tab exists. It adds the units
  // to those of earlier pages but replaces the four counts, so the header shows the counts of the
  // page taken last.
  answer.take = [this, report] {
    units_.append(report->items);
    b0_ = report->bucket0To30;
    b31_ = report->bucket31To60;
    b61_ = report->bucket61To90;
    b90_ = report->bucketOver90;
  };
  co_return answer;
}

ReportListRowSetup VehicleStockAgingTab::rowSetup(int index) const {
  // The index must lie within the units held, since at() does no recovery for one outside.
  const VehicleStockAgingUnitDto &unit = units_.at(index);
  const bool bn = bn_;
  ReportListRowSetup setup;
  // The vehicle as its page names it (model · chassis); without it, the numbers the report carries.
  const std::optional<QString> label = vehicleUnitLabel(container_, unit.id);
  if (label) {
    setup.title = *label;
  } else if (unit.registrationNo) {
    setup.title = *unit.registrationNo;
  } else if (unit.vinChassis) {
    setup.title = *unit.vinChassis;
  } else {
    setup.title = trEnBn(bn, QStringLiteral("Unknown vehicle"), QStringLiteral("অজানা গাড়ি"));
  }
  // Every class other than "motorbike" is shown as a car.
  QStringList line{unit.vehicleClass == QLatin1String("motorbike") ? trEnBn(bn, QStringLiteral("Motorbike"), QStringLiteral("মোটরসাইকেল"))
                                                                   : trEnBn(bn, QStringLiteral("Car"), QStringLiteral("গাড়ি"))};
  // The registration number is left out when it already serves as the title, so it is not shown
  // twice. A full line reads, for example, "Car · <registration> · 45d in stock".
  if (unit.registrationNo && !unit.registrationNo->isEmpty() && *unit.registrationNo != setup.title) line.append(*unit.registrationNo);
  const QString days = localizedInt(unit.daysInStock, bn);
  line.append(bn ? days + QStringLiteral(" দিন মজুদে") : days + QStringLiteral("d in stock"));
  setup.subtitle = line.join(QStringLiteral(" · "));
  // Empty when the tab has no opener or the unit has no id, and the row then opens nothing.
  setup.open = unitOpener(unit.id);
  setup.value = reportMoney(unit.pricePaisa, bn);
  setup.valueCaption = vehicleStockBucketLabel(unit.bucket, bn);
  // Only the oldest bucket colours its row; the others keep the default tone of
  // ReportListRowSetup.
  if (unit.bucket == QLatin1String("90+")) setup.tone = ColorToken::danger;
  return setup;
}

void VehicleStockAgingTab::fillHeader(QWidget *holder, QVBoxLayout *column) {
  const bool bn = bn_;
  // Sharing is offered only when there is at least one unit to write.
  if (!units_.isEmpty()) {
    const QPointer<VehicleStockAgingTab> self(this);
    auto *share = new ReportCsvShareButton([self] {
      if (!self) return;
      // The CSV is built at the moment of the click, from the units held then, and handed over as
      // a finished string, so later changes to the list do not affect a share in progress.
      fireAndForget(shareVehicleReportCsv(QPointer<QWidget>(self.data()), self->container_, buildVehicleStockAgingCsv(self->units_),
                                          QStringLiteral("vehicle-stock-aging.csv"),
                                          trEnBn(self->bn_, QStringLiteral("Stock aging report (CSV)"), QStringLiteral("স্টক বয়স রিপোর্ট (CSV)"))),
                    QStringLiteral("vehicle-reports.share"));
    }, QStringLiteral("vehicle-stock-aging-share-csv"), holder);
    column->addWidget(share, 0, Qt::AlignRight);
  }
  // The local variable hides the method of the same name even within its own initializer, so
  // this-> is needed.
  const qint64 total = this->total();
  const qint64 stale = vehicleStalePercent(b0_, b31_, b61_, b90_);
  auto *totalTile = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Available units"), QStringLiteral("মোট উপলব্ধ")), localizedInt(total, bn));
  totalTile->setObjectName(QStringLiteral("vehicle-aging-total"));
  QString staleText = localizedInt(stale, bn) + QLatin1Char('%');
  if (!units_.isEmpty()) {
    // The first unit is taken as the oldest, which rests on the units arriving in descending order
    // of age and on later pages being added at the end.
    const QString oldest = localizedInt(units_.first().daysInStock, bn);
    staleText += bn ? QStringLiteral(" · প্রাচীনতম ") + oldest + QStringLiteral(" দিন") : QStringLiteral(" · oldest ") + oldest + QLatin1Char('d');
  }
  auto *staleTile = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Sitting 60+ days"), QStringLiteral("৬০+ দিন ধরে")), staleText,
                                          vehicleStaleTone(stale));
  staleTile->setObjectName(QStringLiteral("vehicle-aging-stale-share"));
  column->addWidget(reportTileGrid({totalTile, staleTile}, 2, holder));

  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
  card->setObjectName(QStringLiteral("vehicle-aging-distribution"));
  auto *inside = new QVBoxLayout(card);
  inside->setContentsMargins(16, 14, 16, 14);
  inside->setSpacing(6);
  inside->addWidget(reportHeading(trEnBn(bn, QStringLiteral("Age distribution"), QStringLiteral("বয়স অনুযায়ী বণ্টন")), card));
  // Same order as kBuckets; the loop uses one index for both.
  const qint64 counts[] = {b0_, b31_, b61_, b90_};
  for (int i = 0; i < 4; ++i) {
    const sad::Bucket &bucket = sad::kBuckets[i];
    const QString label = QString::fromUtf8(bn ? bucket.bn : bucket.en);
    // Made without a parent because ReportBucketBar adopts the label it is given.
    QLabel *name = vehicleReportText(label, kitTextTheme().bodySmall, ColorToken::fg, nullptr);
    // The spoken text gives the count against the total, such as "31–60 days: 5 / 20", while the
    // visible figure gives count and percent. The bucket code ends the object name, so each bar
    // can be found by its bucket in either language.
    inside->addWidget(new ReportBucketBar(name, counts[i], total, bucket.tone,
                                          label + QStringLiteral(": ") + localizedInt(counts[i], bn) + QStringLiteral(" / ") + localizedInt(total, bn),
                                          QStringLiteral("vehicle-aging-bar-") + QLatin1String(bucket.key), card));
  }
  column->addWidget(card);
}

QString VehicleStockAgingTab::headerState() const {
  QStringList parts = {QString::number(b0_), QString::number(b31_), QString::number(b61_), QString::number(b90_)};
  // Joins the figures that the header draws into one string, so two states can be compared at
  // once: counts of 10, 5, 3 and 2 with a first unit at 120 days give "10,5,3,2,120". The fifth
  // part is missing when there are no units, which also sets apart the header without a share
  // button. The language is not part of the string.
  if (!units_.isEmpty()) parts.append(QString::number(units_.first().daysInStock));
  return parts.join(QLatin1Char(','));
}

QWidget *VehicleStockAgingTab::makeEmpty(QWidget *parent) {
  // The texts are chosen from bn_ at the time of the call, so a switch of language needs a new
  // widget; the parent passed in owns it.
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("car-front");
  setup.title = trEnBn(bn_, QStringLiteral("No available units"), QStringLiteral("বিক্রির জন্য কোনো ইউনিট নেই"));
  setup.message = trEnBn(bn_, QStringLiteral("No available vehicles in inventory."), QStringLiteral("ইনভেন্টরিতে কোনো উপলব্ধ যানবাহন নেই।"));
  auto *empty = new EmptyState(setup, parent);
  empty->setObjectName(QStringLiteral("vehicle-stock-aging-empty"));
  return empty;
}

}  // namespace tavro
