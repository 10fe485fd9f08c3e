/*
 * Lists the vehicle papers that expire within a chosen window, with counts above them and a CSV
 * share. A chip stores its choice through setWindow or setDocType, and filtersChanged then
 * rebuilds the header and starts a reset load. fetchPage reads both filters, asks the client and
 * returns a closure, which the base class runs if that load is still current; the closure is what
 * writes the rows and counts. The base class draws from them through rowSetup, fillHeader and
 * makeEmpty. headerState must cover what fillHeader shows, or a further page could leave old
 * counts standing.
 */
#include "tavrolinde_mobile/src/screens/vehicles/reports/documents_expiring_tab_p.h"

#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

std::optional<ColorToken> vehicleDocExpiryTone(qint64 daysToExpiry) {
  if (daysToExpiry < 0) return ColorToken::danger;
  // The negative test has to come first, because -3 would also pass this one.
  if (daysToExpiry <= 30) return ColorToken::warning;
  return std::nullopt;
}

QString vehicleDocRowSubtitle(const VehicleDocExpiringRowDto &row, bool bn) {
  const QString type = row.docType == QLatin1String("fitness") ? trEnBn(bn, QStringLiteral("Fitness"), QStringLiteral("ফিটনেস"))
                                                               : trEnBn(bn, QStringLiteral("Tax token"), QStringLiteral("ট্যাক্স টোকেন"));
  // expiresAt counts seconds, not milliseconds; the UTC spec only fixes the instant, and the
  // helper turns it into the day shown.
  const QString date = vehicleReportShownDate(QDateTime::fromSecsSinceEpoch(row.expiresAt, Qt::UTC), bn);
  return bn ? type + QStringLiteral(" · ") + date + QStringLiteral(" পর্যন্ত") : type + QStringLiteral(" · expires ") + date;
}

QString buildVehicleDocumentsExpiringCsv(const QList<VehicleDocExpiringRowDto> &rows) {
  // An absent value becomes an invalid QVariant, so it still takes its place in the line and the
  // cells after it stay under their own headings.
  const auto optional = [](const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); };
  QList<QVariantList> lines;
  lines.reserve(rows.size());
  for (const VehicleDocExpiringRowDto &row : rows) {
    // The cells are matched to the headings below by position alone, so a column added or moved
    // here must be added or moved there too.
    lines.append(QVariantList{row.docType, optional(row.registrationNo), optional(row.vinChassis),
                              vehicleReportCsvDate(QDateTime::fromSecsSinceEpoch(row.expiresAt, Qt::UTC)), row.daysToExpiry,
                              optional(row.band), row.unitStatus, row.listed ? QStringLiteral("yes") : QStringLiteral("no")});
  }
  return csvDocument({QStringLiteral("doc_type"), QStringLiteral("registration_no"), QStringLiteral("vin_chassis"), QStringLiteral("expires_at"),
                      QStringLiteral("days_to_expiry"), QStringLiteral("band"), QStringLiteral("unit_status"), QStringLiteral("listed")},
                     lines);
}

VehicleDocumentsExpiringTab::VehicleDocumentsExpiringTab(ProviderContainer &container, QWidget *parent)
    : PagedReportTab(container, QStringLiteral("vehicle-documents-tab"), parent) {
  // Called from this constructor and not from the base one, because load() calls rowCount() and
  // other virtuals that are pure until this class is in place.
  start();
}

void VehicleDocumentsExpiringTab::setWindow(int days) {
  // Stored before filtersChanged(), since both the chips and the request read the member. Picking
  // the window already selected still loads again.
  windowDays_ = days;
  filtersChanged();
}

void VehicleDocumentsExpiringTab::setDocType(const QString &type) {
  docType_ = type;
  filtersChanged();
}

void VehicleDocumentsExpiringTab::filtersChanged() {
  // The chips show the new choice at once; the rows follow with the reset load, which replaces any load
  // still running for the old filters.
  refreshHeader();
  load(true, true);
}

// Reads the filters before the await and touches no member after it, because the tab may be gone
// or the load replaced by then. Changes to the tab are left to the closure in the answer.
QCoro::Task<PagedReportTab::PageAnswer> VehicleDocumentsExpiringTab::fetchPage(std::shared_ptr<VehicleReports> client,
                                                                              std::optional<QString> cursor) {
  std::optional<QString> type;
  // "all" exists just on this side: it is sent as no type, which leaves the request unfiltered.
  if (docType_ != QLatin1String("all")) type = docType_;
  auto result = co_await client->documentsExpiring(std::move(cursor), std::move(type), windowDays_);
  PageAnswer answer;
  if (result.isErr()) {
    answer.error = result.error();
    co_return answer;
  }
  // Shared ownership lets the report outlive this coroutine, which has finished by the time the
  // closure runs, and keeps copies of the std::function cheap.
  auto report = std::make_shared<VehicleDocumentsExpiringReportDto>(std::move(result.value()));
  answer.nextCursor = report->nextCursor;
  // Holds a plain this, so it may run only after the caller has checked that the tab lives and the
  // generation is current, as PagedReportTab::run does. Rows are appended while the counts are
  // replaced: a second page of 30 makes 60 rows, but the counts are those of the latest answer.
  answer.take = [this, report] {
    rows_.append(report->items);
    countsLoaded_ = true;
    expired_ = report->expired;
    within30_ = report->within30;
    within60_ = report->within60;
    total_ = report->total;
  };
  co_return answer;
}

ReportListRowSetup VehicleDocumentsExpiringTab::rowSetup(int index) const {
  const VehicleDocExpiringRowDto &row = rows_.at(index);
  const bool bn = bn_;
  ReportListRowSetup setup;
  // The registration number is preferred, then the chassis number; the fixed label stands in when
  // the row has neither.
  if (row.registrationNo) {
    setup.title = *row.registrationNo;
  } else if (row.vinChassis) {
    setup.title = *row.vinChassis;
  } else {
    setup.title = trEnBn(bn, QStringLiteral("No reg."), QStringLiteral("রেজি নেই"));
  }
  setup.subtitle = vehicleDocRowSubtitle(row, bn);
  setup.value = expiryPhrase(row.daysToExpiry, bn);
  // A listed vehicle shows that fact in place of the band label, so the band of such a row appears
  // in the CSV but not here.
  setup.valueCaption = row.listed ? trEnBn(bn, QStringLiteral("Listed"), QStringLiteral("লিস্টেড")) : docBandLabel(row.band, bn);
  setup.tone = vehicleDocExpiryTone(row.daysToExpiry);
  return setup;
}

void VehicleDocumentsExpiringTab::fillHeader(QWidget *holder, QVBoxLayout *column) {
  const bool bn = bn_;
  const QPointer<VehicleDocumentsExpiringTab> self(this);
  column->addWidget(makeReportWindowChips({30, 60, 90}, windowDays_, [self](int days) {
    if (self) self->setWindow(days);
  }, QStringLiteral("Window"), QStringLiteral("সময়সীমা"), holder));

  column->addWidget(vehicleReportText(trEnBn(bn, QStringLiteral("Document type"), QStringLiteral("কাগজের ধরন")), kitTextTheme().labelMedium,
                                      ColorToken::fgMuted, holder));
  auto *chips = new QWidget(holder);
  auto *chipLine = new QHBoxLayout(chips);
  chipLine->setContentsMargins(0, 0, 0, 0);
  chipLine->setSpacing(8);
  // The value is both the filter text and the end of the chip's object name, so it stays the same
  // in both languages; the labels are UTF-8 because of the Bangla text.
  const struct {
    const char *value, *en, *bn;
  } types[] = {{"all", "All", "সব"}, {"tax_token", "Tax token", "ট্যাক্স টোকেন"}, {"fitness", "Fitness", "ফিটনেস"}};
  for (const auto &type : types) {
    const QString value = QString::fromLatin1(type.value);
    // A click replaces the header that holds this chip while its callback is still running;
    // refreshHeader() deletes the old header later for that reason.
    auto *chip = new FilterChip(trEnBn(bn, QString::fromUtf8(type.en), QString::fromUtf8(type.bn)), docType_ == value, [self, value] {
      if (self) self->setDocType(value);
    }, chips);
    chip->setObjectName(QStringLiteral("vehicle-doc-expiry-type-") + value);
    chipLine->addWidget(chip);
  }
  chipLine->addStretch(1);
  column->addWidget(chips);

  // The tone starts at one paper, so a count of 0 stays neutral.
  auto *expired = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ")), localizedInt(expired_, bn),
                                        expired_ >= 1 ? std::optional(ColorToken::danger) : std::nullopt);
  expired->setObjectName(QStringLiteral("vehicle-doc-expiry-count-expired"));
  auto *soon = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Next 30d"), QStringLiteral("৩০ দিনে")), localizedInt(within30_, bn),
                                     within30_ >= 1 ? std::optional(ColorToken::warning) : std::nullopt);
  soon->setObjectName(QStringLiteral("vehicle-doc-expiry-count-within-30"));
  auto *later = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Next 60d"), QStringLiteral("৬০ দিনে")), localizedInt(within60_, bn));
  later->setObjectName(QStringLiteral("vehicle-doc-expiry-count-within-60"));
  QWidget *counts = reportTileGrid({expired, soon, later}, 3, holder);
  counts->setObjectName(QStringLiteral("vehicle-doc-expiry-counts"));
  column->addWidget(counts);

  // The button depends on whether rows are held, which headerState() does not record; the base
  // class adds that to its own key.
  if (!rows_.isEmpty()) {
    auto *share = new ReportCsvShareButton([self] {
      if (!self) return;
      // The file is built at the click from the rows loaded so far. With 30 rows loaded and
      // further pages waiting, it has 30 lines under the headings.
      fireAndForget(shareVehicleReportCsv(QPointer<QWidget>(self.data()), self->container_, buildVehicleDocumentsExpiringCsv(self->rows_),
                                          QStringLiteral("vehicle-documents-expiring.csv"),
                                          trEnBn(self->bn_, QStringLiteral("Documents expiring (CSV)"), QStringLiteral("কাগজের মেয়াদ (CSV)"))),
                    QStringLiteral("vehicle-reports.share"));
    }, QStringLiteral("vehicle-doc-expiry-share-csv"), holder);
    column->addWidget(share, 0, Qt::AlignRight);
  }
}

// Before the first answer this reads "60,all,0,0,0,0,0". total_ and countsLoaded_ are not shown in
// the header, but makeEmpty() chooses its panel by them and is called again on the same refresh.
QString VehicleDocumentsExpiringTab::headerState() const {
  return QStringList{QString::number(windowDays_), docType_, QString::number(expired_), QString::number(within30_), QString::number(within60_),
                     QString::number(total_), QString::number(countsLoaded_)}
      .join(QLatin1Char(','));
}

QWidget *VehicleDocumentsExpiringTab::makeEmpty(QWidget *parent) {
  EmptyState::Setup setup;
  QString key;
  // countsLoaded_ tells a total of 0 that was reported from the 0 the member starts with. No rows
  // with a total of 12 takes the other branch, which suggests a wider window or no type filter.
  if (countsLoaded_ && total_ == 0) {
    key = QStringLiteral("vehicle-doc-expiry-empty-untracked");
    setup.icon = QStringLiteral("calendar-event");
    setup.tone = EmptyTone::info;
    setup.title = trEnBn(bn_, QStringLiteral("No renewal dates recorded yet"), QStringLiteral("এখনও কোনো মেয়াদের তারিখ রাখা হয়নি"));
    setup.message = trEnBn(
        bn_,
        QStringLiteral("This tab watches tax-token and fitness expiry across the whole lot. Record a renewal date on a vehicle’s papers and it "
                       "appears here — flagged from 60 days out. A listed vehicle publishes a lapsed token on its public page, so these are the "
                       "rows buyers see too."),
        QStringLiteral("এই ট্যাব পুরো লটের ট্যাক্স টোকেন ও ফিটনেসের মেয়াদ দেখায়। কোনো গাড়ির কাগজপত্রে মেয়াদ শেষের তারিখ যোগ করলে সেটি এখানে আসবে — শেষ "
                       "হওয়ার ৬০ দিন আগে থেকেই সতর্ক করা হবে। লিস্টেড গাড়ির মেয়াদোত্তীর্ণ কাগজ ক্রেতারাও দেখতে পান।"));
  } else {
    key = QStringLiteral("vehicle-doc-expiry-empty-window");
    setup.icon = QStringLiteral("calendar-check");
    setup.tone = EmptyTone::success;
    setup.title = trEnBn(bn_, QStringLiteral("No documents expiring"), QStringLiteral("কোনো কাগজের মেয়াদ শেষ হচ্ছে না"));
    setup.message = trEnBn(bn_,
                           QStringLiteral("No tax token or fitness certificate on a vehicle still on the floor expires in this window. Widen the "
                                          "window or clear the document-type filter to see more."),
                           QStringLiteral("এই সময়ের মধ্যে ফ্লোরে থাকা কোনো গাড়ির ট্যাক্স টোকেন বা ফিটনেসের মেয়াদ শেষ হচ্ছে না। সময়সীমা বাড়িয়ে বা ফিল্টার "
                                          "সরিয়ে দেখুন।"));
  }
  auto *empty = new EmptyState(setup, parent);
  empty->setObjectName(key);
  return empty;
}

}  // namespace tavro
