/*
 * Turns one warranty summary into two outputs: a scrolling page of tiles and row cards, and a CSV
 * handed to the share dialogs. The page follows the summary provider for range_, and dataView
 * builds a fresh widget tree for each summary it is given. The share button carries a copy of that
 * same summary into share, which makes the bytes, waits for the dialogs and then tells of a
 * failure or a cancel. Status, warrantor and resolution wording comes from the same label
 * functions for both outputs, with the file fixed to English.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/warranty_report_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/state/warranty.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace tavro {

namespace warranty_report_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// One row of a label table: the key as it stands in the report, then the English and the Bengali
// text, both read as UTF-8.
struct Label {
  const char *key, *en, *bn;
};

// Scans the table in order and returns the text of the first row whose key matches.
QString labelOf(const QString &key, bool bn, std::initializer_list<Label> labels) {
  for (const Label &label : labels) {
    if (key == QLatin1String(label.key)) return QString::fromUtf8(bn ? label.bn : label.en);
  }
  // A key the table lacks is returned as it stands, so an unlisted status still gets a readable
  // row instead of a blank one.
  return key;
}

// Differs from agingLabel in its plain hyphen, "0-7 days" against "0–7 days", which keeps these
// labels ASCII in the file. The Bengali column is empty because bn is passed as false, so that
// text is never picked.
QString csvAgingKey(const QString &key) {
  return labelOf(key, false, {{"0_7", "0-7 days", ""}, {"8_14", "8-14 days", ""}, {"15_30", "15-30 days", ""}, {"30_plus", "30+ days", ""}});
}

// Keeps the entries above zero in their order: requested 3, ready 0, approved 1 gives requested 3,
// approved 1. dataView uses it for the status and resolution cards, while the CSV walks the full
// maps.
QList<std::pair<QString, qint64>> nonZero(const KeyedAmounts &map) {
  QList<std::pair<QString, qint64>> kept;
  for (const auto &entry : map.entries) {
    if (entry.second > 0) kept.append(entry);
  }
  return kept;
}

}  // namespace warranty_report_detail

namespace wrd = warranty_report_detail;

// Static, so that the CSV builder can ask for the English text without having a page.
QString WarrantyReportScreen::statusLabel(const QString &key, bool bn) {
  return wrd::labelOf(key, bn, {{"requested", "Requested", "অনুরোধকৃত"},
                                {"inspecting", "Inspecting", "পরীক্ষাধীন"},
                                {"estimate_pending", "Estimate pending", "এস্টিমেট অপেক্ষমাণ"},
                                {"approved", "Approved", "অনুমোদিত"},
                                {"repairing", "Repairing", "মেরামত চলছে"},
                                {"ready", "Ready", "প্রস্তুত"},
                                {"delivered", "Delivered", "ডেলিভার্ড"},
                                {"rejected", "Rejected", "প্রত্যাখ্যাত"},
                                {"refunded", "Refunded", "ফেরত দেওয়া"}});
}

QString WarrantyReportScreen::warrantorLabel(const QString &key, bool bn) {
  return wrd::labelOf(key, bn, {{"manufacturer", "Manufacturer", "প্রস্তুতকারক"}, {"importer", "Importer", "আমদানিকারক"}, {"retailer", "Retailer (shop)", "বিক্রেতা (দোকান)"}});
}

// dataView tests for the same "30_plus" key when it picks the danger tone, so the two places have
// to change together.
QString WarrantyReportScreen::agingLabel(const QString &key, bool bn) {
  return wrd::labelOf(key, bn, {{"0_7", "0–7 days", "০–৭ দিন"}, {"8_14", "8–14 days", "৮–১৪ দিন"}, {"15_30", "15–30 days", "১৫–৩০ দিন"}, {"30_plus", "30+ days", "৩০+ দিন"}});
}

QString WarrantyReportScreen::turnaroundText(double days) {
  // Without this test, NaN or infinity would reach the last line and print as "nan" or "inf".
  if (!std::isfinite(days)) return QString();
  // Whole values get ".0" added by hand, because the shortest form of 4.0 is "4". The bound of
  // 1e15 keeps the value well inside qint64 before the cast. 3.25 fails the whole-number test and
  // goes on to the shortest text that reads back as the same double.
  if (days == std::trunc(days) && std::fabs(days) < 1e15) return QString::number(qint64(days)) + QStringLiteral(".0");
  return QString::number(days, 'g', QLocale::FloatingPointShortest);
}

// Each line fills all five columns of the header; sections without money figures put null values
// in the last two so that the columns stay aligned. Amounts go in as raw paisa, so 12550 is
// written as that number and not as formatted money.
QString buildWarrantyReportCsv(const WarrantySummaryReport &report) {
  const QVariantList header{QStringLiteral("section"), QStringLiteral("key"), QStringLiteral("count"), QStringLiteral("estimate_paisa"), QStringLiteral("refund_paisa")};
  QList<QVariantList> rows;
  for (const auto &[key, count] : report.aging.entries) rows.append(QVariantList{QStringLiteral("aging"), wrd::csvAgingKey(key), count, QVariant(), QVariant()});
  for (const auto &[key, count] : report.byStatus.entries)
    rows.append(QVariantList{QStringLiteral("status"), WarrantyReportScreen::statusLabel(key, false), count, QVariant(), QVariant()});
  for (const WarrantorRow &row : report.byWarrantor)
    rows.append(QVariantList{QStringLiteral("warrantor"), WarrantyReportScreen::warrantorLabel(row.warrantor, false), row.count, row.estimateMinor, row.refundMinor});
  for (const auto &[key, count] : report.resolutionMix.entries)
    rows.append(QVariantList{QStringLiteral("resolution"), warrantyResolutionLabel(key, false), count, QVariant(), QVariant()});
  // The average sits in the count column. The line is written even when there is no average, with
  // that cell null, so the file closes with the same line for every summary.
  rows.append(QVariantList{QStringLiteral("turnaround"), QStringLiteral("avg_days"),
               report.avgTurnaroundDays ? QVariant(WarrantyReportScreen::turnaroundText(*report.avgTurnaroundDays)) : QVariant(), QVariant(), QVariant()});
  return csvDocument(header, rows);
}

// QString::number writes ASCII digits, so the name does not change with the page's language.
QString warrantyReportFileName(const ReportRange &range) {
  return QStringLiteral("warranty-report-last-") + QString::number(range.inclusiveDays()) + QStringLiteral("d.csv");
}

WarrantyReportScreen::WarrantyReportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : RangeReportPage(container, router, QStringLiteral("warranty-report-screen"), QStringLiteral("Warranty report"),
                      QString::fromUtf8("ওয়ারেন্টি রিপোর্ট"), ReportDatePreset::last90, parent) {
  // A virtual call in a constructor resolves to the class being built, which is this one here. The
  // base constructor could not have reached this override, so the page has to start following the
  // report itself.
  watchRange();
  // The report is made again from the answer held, in the new language, on the period chosen.
}

// Ties the page to the summary for the current range_. The callback returns the widget for each
// summary, so dataView must give a complete view every time and rely on nothing from the one
// before.
void WarrantyReportScreen::watchRange() {
  follow(warrantySummaryReportProvider, range_, [this](const WarrantySummaryReport &report) { return dataView(report); });
}

// Takes the summary by value because the coroutine has to keep it across the wait, when the page
// may show another one or be gone. Language, file name and bytes are settled before the wait for
// the same reason.
QCoro::Task<void> WarrantyReportScreen::share(WarrantySummaryReport report) {
  const QPointer<WarrantyReportScreen> self(this);
  const bool bn = bengali();
  const QByteArray bytes = csvBytes(buildWarrantyReportCsv(report));
  const QString fileName = warrantyReportFileName(range_);
  const QString subject = wrd::tr(bn, "Warranty report (CSV)", "ওয়ারেন্টি রিপোর্ট (CSV)");
  bool shared = false;
  QString failure;
  // A throwing bridge must not end the program: it is told like any failed share.
  try {
    const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
    // Thrown and not returned, so that a missing bridge ends in the same failure notice as one
    // that throws.
    if (!dialogs) throw std::runtime_error("No share bridge");
    shared = co_await shareDataFileChecked(*dialogs, bytes, fileName, subject);
  } catch (const std::exception &e) {
    failure = QString::fromUtf8(e.what());
  } catch (...) {
    failure = QStringLiteral("unknown error");
  }
  // The page can be closed while the dialog is open; after that no member may be touched.
  if (!self) co_return;
  // failure stays null unless a catch block ran, which separates an exception (failed) from a
  // plain false (cancelled). Success shows no notice here.
  if (!failure.isNull()) {
    reportsSnack(self, wrd::tr(bn, "Share failed", "শেয়ার ব্যর্থ") + QStringLiteral(": ") + humanErrorText(ErrorValue(failure), bn));
  } else if (!shared) {
    reportsSnack(self, wrd::tr(bn, "Sharing cancelled", "শেয়ার বাতিল হয়েছে"));
  }
}

QWidget *WarrantyReportScreen::dataView(const WarrantySummaryReport &report) {
  const bool bn = bengali();
  QVBoxLayout *column = nullptr;
  // rangeList hands the column back through its argument; the content widget is then reached as
  // that layout's parent.
  QScrollArea *area = rangeList(column);
  QWidget *inner = column->parentWidget();
  const auto money = [bn](qint64 paisa) { return reportMoney(paisa, bn); };
  const auto count = [bn](qint64 value) { return localizedInt(value, bn); };
  // Without claims the page ends here, with no share button, tiles or sections.
  if (report.total == 0) {
    column->addWidget(reportEmptyPanel({QStringLiteral("patch-check"),
                                        wrd::tr(bn, "No warranty claims in this period", "এই সময়ে কোনো ওয়ারেন্টি দাবি নেই"),
                                        wrd::tr(bn, "Claims you open from the Warranty board will appear here.",
                                                "ওয়ারেন্টি বোর্ড থেকে খোলা দাবিগুলো এখানে দেখা যাবে।")},
                                       inner));
    column->addStretch(1);
    return area;
  }
  auto *shareButton = new QPushButton(wrd::tr(bn, "Share as CSV", "CSV শেয়ার করুন"), inner);
  shareButton->setObjectName(QStringLiteral("warranty-report-share-csv"));
  shareButton->setProperty("variant", QStringLiteral("outlined"));
  shareButton->setIcon(themedIcon(QStringLiteral("upload"), ColorToken::accent, shareButton));
  shareButton->setIconSize(QSize(18, 18));
  const QPointer<WarrantyReportScreen> self(this);
  // The lambda holds its own copy of the summary, so the file has the same figures as the view the
  // button belongs to.
  connect(shareButton, &QPushButton::clicked, this, [self, report] {
    if (self) fireAndForget(self->share(report), QStringLiteral("warranty.share"));
  });
  column->addWidget(shareButton, 0, Qt::AlignRight);
  column->addSpacing(8);
  auto *open = new ReportSummaryTile(wrd::tr(bn, "Open claims", "খোলা দাবি"), count(report.open), ColorToken::warning);
  auto *closed = new ReportSummaryTile(wrd::tr(bn, "Closed claims", "বন্ধ দাবি"), count(report.closed));
  // A missing average shows a dash, which keeps it apart from a real average of "0.0 days".
  auto *turnaround = new ReportSummaryTile(wrd::tr(bn, "Avg turnaround", "গড় সমাধান সময়"),
                                           report.avgTurnaroundDays ? turnaroundText(*report.avgTurnaroundDays) + (bn ? QStringLiteral(" দিন") : QStringLiteral(" days"))
                                                                    : QStringLiteral("—"));
  turnaround->setObjectName(QStringLiteral("warranty-tile-turnaround"));
  auto *refunds = new ReportSummaryTile(wrd::tr(bn, "Refunds paid", "মোট রিফান্ড"), money(report.refundMinor), ColorToken::danger);
  column->addWidget(reportTileGrid({open, closed, turnaround, refunds}, 2, inner));
  // Adds one titled card to the column. rows and keys run in parallel, keys.at(i) naming
  // rows.at(i), so a caller must append to both in the same pass. The names join the two, as in
  // "warranty-aging-8_14".
  const auto section = [&](const QString &title, const QString &name, const QList<ReportListRowSetup> &rows, const QStringList &keys) {
    column->addSpacing(16);
    column->addWidget(reportHeading(title, inner));
    column->addSpacing(8);
    QList<ReportCardRow> keyed;
    for (int i = 0; i < rows.size(); ++i) keyed << ReportCardRow{name + QLatin1Char('-') + keys.at(i), rows.at(i)};
    column->addWidget(reportRowsCard(name, keyed, inner));
  };
  // With no open claims there is nothing to age and the card is left out. Otherwise zero buckets
  // keep their rows, unlike the zero counts of the status card.
  if (report.open > 0) {
    QList<ReportListRowSetup> rows;
    QStringList keys;
    for (const auto &[key, value] : report.aging.entries) {
      ReportListRowSetup setup;
      setup.title = agingLabel(key, bn);
      setup.value = count(value);
      // An empty bucket keeps the normal tone; a count of 1 is enough for danger.
      if (key == QLatin1String("30_plus") && value > 0) setup.tone = ColorToken::danger;
      rows << setup;
      keys << key;
    }
    section(wrd::tr(bn, "Open-claim aging", "খোলা দাবির বয়স"), QStringLiteral("warranty-aging"), rows, keys);
  }
  {
    QList<ReportListRowSetup> rows;
    QStringList keys;
    for (const auto &[key, value] : wrd::nonZero(report.byStatus)) {
      ReportListRowSetup setup;
      setup.title = statusLabel(key, bn);
      setup.value = count(value);
      rows << setup;
      keys << key;
    }
    section(wrd::tr(bn, "By status", "স্ট্যাটাস অনুযায়ী"), QStringLiteral("warranty-status"), rows, keys);
  }
  if (!report.byWarrantor.isEmpty()) {
    QList<ReportListRowSetup> rows;
    QStringList keys;
    for (const WarrantorRow &row : report.byWarrantor) {
      ReportListRowSetup setup;
      setup.title = warrantorLabel(row.warrantor, bn);
      setup.subtitle = bn ? count(row.count) + QStringLiteral("টি দাবি") : QString::number(row.count) + QStringLiteral(" claims");
      setup.value = money(row.estimateMinor);
      setup.valueCaption = (bn ? QStringLiteral("রিফান্ড ") : QStringLiteral("refund ")) + money(row.refundMinor);
      rows << setup;
      keys << row.warrantor;
    }
    section(wrd::tr(bn, "By warrantor", "ওয়ারেন্টর অনুযায়ী"), QStringLiteral("warranty-warrantor"), rows, keys);
  }
  // Filtered before the test, so a map holding only zero counts drops the whole section, heading
  // included.
  const auto mix = wrd::nonZero(report.resolutionMix);
  if (!mix.isEmpty()) {
    QList<ReportListRowSetup> rows;
    QStringList keys;
    for (const auto &[key, value] : mix) {
      ReportListRowSetup setup;
      setup.title = warrantyResolutionLabel(key, bn);
      setup.value = count(value);
      rows << setup;
      keys << key;
    }
    section(wrd::tr(bn, "Resolution mix", "সমাধানের ধরন"), QStringLiteral("warranty-resolution"), rows, keys);
  }
  // The stretch takes up spare height, so the cards stay together at the top of a short page.
  column->addStretch(1);
  return area;
}

}  // namespace tavro
