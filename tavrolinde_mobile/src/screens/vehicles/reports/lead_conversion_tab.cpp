/*
 * Shows how many leads of a time window were won, as four tiles and a bar for each assignee row,
 * and shares those rows as CSV. The base class starts run() with a generation and the window's
 * bounds; run() stores either a report or an error and calls show(), which builds the whole body
 * anew. report_ and error_ are the state behind the drawing, and a stored error takes precedence
 * over an older report. An answer is stored only if its generation still matches, so a slow
 * earlier request cannot overwrite a newer one.
 */
#include "tavrolinde_mobile/src/screens/vehicles/reports/lead_conversion_tab_p.h"

#include "tavrolinde_mobile/src/widgets/report_controls.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/decimal_text.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

qint64 vehicleUnassignedLeads(const VehicleLeadConversionReportDto &report) {
  qint64 unassigned = 0;
  for (const VehicleLeadConversionAssigneeDto &row : report.byAssignee) {
    // Assigns and does not add: two rows without an assignee, of 3 and then 5 leads, give 5.
    if (!row.assignedUserId) unassigned = row.leads;
  }
  return unassigned;
}

QString buildVehicleLeadConversionCsv(const QList<VehicleLeadConversionAssigneeDto> &rows) {
  QList<QVariantList> lines;
  lines.reserve(rows.size());
  for (const VehicleLeadConversionAssigneeDto &row : rows) {
    // The label is taken in English whatever the app's language, and the counts stay plain
    // numbers, so the file does not change with the language setting. The rate keeps its full
    // precision here, while the screen formats it with reportPercent().
    lines.append(QVariantList{row.assignedUserId ? QVariant(*row.assignedUserId) : QVariant(), assigneeLabel(row, false), row.leads, row.won,
                              shortestDoubleText(row.conversionRate)});
  }
  return csvDocument({QStringLiteral("assigned_user_id"), QStringLiteral("assigned_user_name"), QStringLiteral("leads"), QStringLiteral("won"),
                      QStringLiteral("conversion_rate")},
                     lines);
}

VehicleLeadConversionTab::VehicleLeadConversionTab(ProviderContainer &container, QWidget *parent)
    : VehicleWindowedReportTab(container, QStringLiteral("vehicle-lead-conversion-tab"), QStringLiteral("vehicle-reports.lead-conversion"), parent) {
  // Called in this constructor's body, where virtual calls already reach the run() and forget() of
  // this class.
  load();
}

void VehicleLeadConversionTab::forget() {
  // Dropping both leaves show() with no report to draw, so neither old figures nor an old error
  // can reappear.
  report_.reset();
  error_.reset();
}

// The parameters are taken by value because the coroutine outlives the call that starts it; its
// own shared_ptr keeps the client alive across the await.
QCoro::Task<void> VehicleLeadConversionTab::run(int generation, std::shared_ptr<VehicleReports> client, qint64 from, qint64 to) {
  const QPointer<VehicleLeadConversionTab> self(this);
  auto answer = co_await client->leadConversion(from, to);
  // The pointer is tested first, since generation_ is itself a member of the tab. A superseded
  // answer leaves before loading_ is cleared, because that flag now belongs to the newer load.
  if (!self || generation != generation_) co_return;
  loading_ = false;
  if (answer.isOk()) {
    report_ = std::move(answer.value());
    error_.reset();
  } else {
    // The previous report stays in report_, but show() tests error_ as well and so does not draw
    // it as if it were current.
    error_ = answer.error();
  }
  show();
}

void VehicleLeadConversionTab::show() {
  // The code below dereferences report_, so this must return whenever there is no report; the
  // argument tells the helper so.
  if (showLoadingOrFailure(error_ || !report_)) return;
  const QPointer<VehicleLeadConversionTab> self(this);
  const bool bn = bn_;
  // This reference is good for the length of this call only. Callbacks that run later must read
  // report_ again through self.
  const VehicleLeadConversionReportDto &report = *report_;
  QVBoxLayout *column = nullptr;
  QWidget *inner = nullptr;
  QWidget *list = scrollingList(column, inner);
  column->addWidget(makeReportWindowChips({7, 30, 90}, windowDays(), [self](int days) {
    if (self) self->selectWindow(days);
  }, QStringLiteral("Window"), QStringLiteral("সময়কাল"), inner));

  const qint64 unassigned = vehicleUnassignedLeads(report);
  auto *leads = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Total leads"), QStringLiteral("মোট লিড")), localizedInt(report.leads, bn));
  leads->setObjectName(QStringLiteral("vehicle-lead-total-tile"));
  auto *won = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Won"), QStringLiteral("জয়ী")), localizedInt(report.won, bn),
                                    report.won >= 1 ? std::optional(ColorToken::success) : std::nullopt);
  won->setObjectName(QStringLiteral("vehicle-lead-won-tile"));
  auto *rate = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Conversion"), QStringLiteral("কনভার্শন")), reportPercent(report.conversionRate));
  rate->setObjectName(QStringLiteral("vehicle-lead-rate-tile"));
  // Unlike the won tile, this one has a tone in both cases: none unassigned is the good result,
  // and one or more is a warning.
  auto *open = makeReportSummaryTile(trEnBn(bn, QStringLiteral("Unassigned leads"), QStringLiteral("অনির্ধারিত লিড")), localizedInt(unassigned, bn),
                                     unassigned == 0 ? ColorToken::success : ColorToken::warning);
  open->setObjectName(QStringLiteral("vehicle-lead-unassigned-tile"));
  column->addWidget(reportTileGrid({leads, won, rate, open}, 2, inner));
  QLabel *hint = reportNote(unassigned == 0 ? trEnBn(bn, QStringLiteral("Every lead is assigned."), QStringLiteral("সব লিড বণ্টিত।"))
                                            : trEnBn(bn, QStringLiteral("Assign the unassigned leads to a salesman."),
                                                     QStringLiteral("অনির্ধারিত লিডগুলো কাউকে দায়িত্ব দিন।")),
                            ColorToken::fgMuted, inner);
  hint->setObjectName(QStringLiteral("vehicle-lead-hint"));
  column->addWidget(hint);

  auto *heading = new QHBoxLayout;
  heading->addWidget(reportHeading(trEnBn(bn, QStringLiteral("By salesman"), QStringLiteral("সেলসম্যান অনুযায়ী")), inner));
  heading->addStretch(1);
  if (!report.byAssignee.isEmpty()) {
    heading->addWidget(new ReportCsvShareButton([self] {
      if (!self) return;
      // Copied at the click, because report_ may have been replaced or emptied since the button
      // was drawn. If it is empty, the CSV gets no data lines.
      const QList<VehicleLeadConversionAssigneeDto> rows = self->report_ ? self->report_->byAssignee : QList<VehicleLeadConversionAssigneeDto>();
      fireAndForget(shareVehicleReportCsv(QPointer<QWidget>(self.data()), self->container_, buildVehicleLeadConversionCsv(rows),
                                          QStringLiteral("vehicle-lead-conversion.csv"),
                                          trEnBn(self->bn_, QStringLiteral("Lead conversion (CSV)"), QStringLiteral("লিড কনভার্শন (CSV)"))),
                    QStringLiteral("vehicle-reports.share"));
    }, QStringLiteral("vehicle-lead-conversion-share-csv"), inner));
  }
  column->addLayout(heading);

  if (report.byAssignee.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("people");
    setup.title = trEnBn(bn, QStringLiteral("No leads in this window"), QStringLiteral("এই সময়ে কোনো লিড নেই"));
    auto *empty = new EmptyState(setup, inner);
    empty->setObjectName(QStringLiteral("vehicle-lead-empty"));
    column->addWidget(empty);
  } else {
    auto *card = makeReportCard({}, inner);
    card->setObjectName(QStringLiteral("vehicle-lead-rows"));
    for (int i = 0; i < report.byAssignee.size(); ++i) {
      const VehicleLeadConversionAssigneeDto &row = report.byAssignee.at(i);
      // The rule goes before each row but the first, so three rows have two rules.
      if (i > 0) addToReportCard(card, reportsDivider(card));
      // A row without an assignee has no id to name its widgets by, so it takes a fixed word. Two
      // such rows would share their object names.
      const QString key = row.assignedUserId ? *row.assignedUserId : QStringLiteral("unassigned");
      auto *entry = new QWidget(card);
      entry->setObjectName(QStringLiteral("vehicle-lead-row-") + key);
      auto *rows = new QVBoxLayout(entry);
      rows->setContentsMargins(16, 12, 16, 12);
      rows->setSpacing(6);
      auto *top = new QHBoxLayout;
      top->setSpacing(12);
      const QString label = assigneeLabel(row, bn);
      auto *name = new LineCappedLabel(2, row.assignedUserId ? ColorToken::fg : ColorToken::warning, entry);
      name->setObjectName(QStringLiteral("vehicle-lead-row-label"));
      name->setFont(kitFont(kitTextTheme().bodyLarge, QFont::Bold));
      name->setText(label);
      top->addWidget(name, 1);
      // With 2 won out of 5 leads the English text reads "2/5 won"; the digits go through
      // localizedInt() to follow the language.
      const QString figures = localizedInt(row.won, bn) + QLatin1Char('/') + localizedInt(row.leads, bn) +
                              (bn ? QStringLiteral(" জয়ী") : QStringLiteral(" won"));
      top->addWidget(vehicleReportText(figures, kitTextTheme().bodySmall, ColorToken::fgMuted, entry), 0, Qt::AlignTop);
      rows->addLayout(top);
      const QString percent = reportPercent(row.conversionRate);
      // Made without a parent because it is handed to the bar below and not laid into the row
      // here.
      QLabel *rateLabel = vehicleReportText(percent, kitTextTheme().bodySmall, ColorToken::fg, nullptr);
      rateLabel->setObjectName(QStringLiteral("vehicle-lead-row-rate"));
      rows->addWidget(new ReportBucketBar(rateLabel, row.won, row.leads,
                                          row.won >= 1 ? ColorToken::success : ColorToken::fgMuted,
                                          label + QStringLiteral(": ") + localizedInt(row.won, bn) + QStringLiteral(" / ") + localizedInt(row.leads, bn),
                                          QStringLiteral("vehicle-lead-bar-") + key, entry));
      addToReportCard(card, entry);
    }
    column->addWidget(card);
  }
  // Takes up the spare height, so a short list stays at the top of the view.
  column->addStretch(1);
  setBody(list);
}

}  // namespace tavro
