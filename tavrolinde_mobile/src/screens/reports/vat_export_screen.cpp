/*
 * Builds the VAT export pages, one for months and one for fiscal quarters, out of a single widget
 * that branches on its kind. The constructor lays the page out once and then watches the export
 * controller; after that, render redraws the button and the area under it whenever the
 * controller's state changes. Pressing the button hands the chosen period to the controller and
 * returns, so the outcome arrives through render and not through the call. Picking a period resets
 * the controller. The free functions at the top make the period lists and the summary card and
 * keep no state.
 */
#include "tavrolinde_mobile/src/screens/reports/vat_export_screen_p.h"

#include "tavrolinde_mobile/src/screens/reports/export_result_parts.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace vat_export_screen_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

QDate firstOfMonth(QDate date) { return QDate(date.year(), date.month(), 1); }

}  // namespace vat_export_screen_detail

namespace vesd = vat_export_screen_detail;

// Year and month are padded with zeros to four and two digits, so January 2026 gives "2026-01" and
// the texts sort in date order.
QString vatMonthText(QDate date) {
  return QStringLiteral("%1-%2").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}

QStringList vatMonthOptions(QDate today) {
  QStringList months;
  // Counting back from the first of the month leaves no day for addMonths to clamp. From 10
  // February 2026 the list runs from "2026-02" down to "2025-03".
  const QDate first = vesd::firstOfMonth(today);
  for (int i = 0; i < 12; ++i) months.append(vatMonthText(first.addMonths(-i)));
  return months;
}

// A quarter is labelled with the calendar year in which its fiscal year began. August 2026 gives
// "2026-Q1" and November 2026 "2026-Q2", while February 2026 belongs to the year begun in July
// 2025 and gives "2025-Q3", and May 2026 gives "2025-Q4".
QString vatQuarterText(QDate date) {
  const int month = date.month();
  if (month >= 7) return QStringLiteral("%1-Q%2").arg(date.year()).arg(month <= 9 ? 1 : 2);
  return QStringLiteral("%1-Q%2").arg(date.year() - 1).arg(month <= 3 ? 3 : 4);
}

QStringList vatQuarterOptions(QDate today) {
  QStringList quarters;
  QDate day = vesd::firstOfMonth(today);
  for (int i = 0; i < 8; ++i) {
    quarters.append(vatQuarterText(day));
    // Three months back always lands in the quarter before, so no quarter is skipped or listed
    // twice. From February 2026 the days are February, November, August and May, giving "2025-Q3",
    // "2025-Q2", "2025-Q1" and "2024-Q4", and the eighth entry is "2023-Q4".
    day = day.addMonths(-3);
  }
  return quarters;
}

QWidget *exportSummaryCard(const ExportSummary &summary, const QString &title, const std::optional<QString> &subtitle, bool bn,
                           QWidget *parent) {
  // The object names of the card and its rows are the same for both kinds of export, so a lookup
  // by name has to start from the page it means.
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("export-summary-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  QLabel *heading = reportsLabel(title, kitTextTheme().titleMedium, ColorToken::fg, card, QFont::Bold);
  heading->setObjectName(QStringLiteral("export-summary-title"));
  column->addWidget(heading);
  if (subtitle) {
    QLabel *under = reportsLabel(*subtitle, kitTextTheme().bodySmall, ColorToken::fgMuted, card);
    under->setObjectName(QStringLiteral("export-summary-subtitle"));
    column->addWidget(under);
  }
  // The row labels stay English: they name the return's own fields.
  column->addWidget(exportMetricRow(QStringLiteral("Sales"), QString::number(summary.salesCount), QStringLiteral("export-summary-sales"), card));
  column->addWidget(exportMetricRow(QStringLiteral("Revenue"), reportsMoney(summary.totalRevenuePaisa, bn, false),
                                    QStringLiteral("export-summary-revenue"), card));
  column->addWidget(exportMetricRow(QStringLiteral("VAT"), reportsMoney(summary.totalVatPaisa, bn, false), QStringLiteral("export-summary-vat"), card));
  // The test is on the optional, not on the amount: a reconciliation of 0 still gets its row, and
  // a missing one leaves the row out.
  if (summary.vatReconciliationPaisa) {
    column->addWidget(exportMetricRow(QStringLiteral("VAT reconciliation"), reportsMoney(*summary.vatReconciliationPaisa, bn, false),
                                      QStringLiteral("export-summary-reconciliation"), card));
  }
  QLabel *generated = reportsLabel(vesd::tr(bn, "Generated ", "তৈরি ") + exportGeneratedTime(summary.generatedAtIso, bn),
                                   kitTextTheme().bodySmall, ColorToken::fgMuted, card);
  generated->setObjectName(QStringLiteral("export-summary-generated"));
  column->addWidget(generated);
  return card;
}

VatExportScreen::VatExportScreen(Kind kind, ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), kind_(kind), container_(container) {
  const bool mushak = kind_ == Kind::mushak;
  setObjectName(prefix() + QStringLiteral("-export-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  // Today comes from the clock provider, turned from UTC to the device's local date, so near
  // midnight the local day decides which period heads the list. The list is made once, here.
  const QDate today = container_.read(clockProvider)->nowUtc().toLocalTime().date();
  options_ = mushak ? vatMonthOptions(today) : vatQuarterOptions(today);
  // The newest period is chosen from the start, which matches the first entry the combo box shows
  // once it is filled.
  selected_ = options_.value(0);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // The texts that depend on the language are lambdas taking it as an argument, so the first
  // layout and a later language switch share one wording. They capture the kind by value because
  // the locale handler keeps copies after the constructor has returned.
  const auto title = [mushak](bool inBengali) {
    return mushak ? vesd::tr(inBengali, "Mushak export", "মুশক রপ্তানি") : vesd::tr(inBengali, "NBR export", "এনবিআর রপ্তানি");
  };
  QWidget *header = reportsPageHeader(title(bn_), router, QStringLiteral("/home/reports"), {}, this);
  outer->addWidget(header);
  auto *area = new QScrollArea(this);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(area, 1);
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, area);
  auto *bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  auto *content = new QWidget(body);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(0);

  const auto introText = [mushak](bool inBengali) {
    return mushak ? vesd::tr(inBengali, "Select the month and generate a Mushak 6.3 CSV + PDF for NBR submission.",
                             "মাস বাছাই করুন এবং এনবিআর জমার জন্য মুশক ৬.৩ CSV + PDF তৈরি করুন।")
                  : vesd::tr(inBengali, "Select a fiscal quarter (Jul–Jun) and generate the NBR sales + VAT reconciliation pack.",
                             "একটি অর্থবছরের ত্রৈমাসিক (জুলাই-জুন) বাছাই করুন এবং এনবিআর বিক্রয় + ভ্যাট রিকনসিলিয়েশন প্যাক তৈরি করুন।");
  };
  QLabel *intro = reportsLabel(introText(bn_), kitTextTheme().bodyMedium, ColorToken::fgMuted, content);
  intro->setObjectName(prefix() + QStringLiteral("-intro"));
  intro->setWordWrap(true);
  column->addWidget(intro);
  column->addSpacing(16);

  // The picker shows only the period chosen: its caption says what it picks.
  const auto pickerText = [mushak](bool inBengali) {
    return mushak ? vesd::tr(inBengali, "Month", "মাস") : vesd::tr(inBengali, "Fiscal quarter", "অর্থবছরের ত্রৈমাসিক");
  };
  QLabel *pickerCaption = reportsLabel(pickerText(bn_), kitTextTheme().labelMedium, ColorToken::fgMuted, content);
  pickerCaption->setObjectName(prefix() + QStringLiteral("-period-caption"));
  column->addWidget(pickerCaption);
  column->addSpacing(4);
  auto *pickerBox = new TonePanel(ColorToken::surface, ColorToken::border, 10, content);
  auto *pickerRow = new QHBoxLayout(pickerBox);
  pickerRow->setContentsMargins(12, 4, 8, 4);
  pickerRow->setSpacing(10);
  auto *calendar = new QLabel(pickerBox);
  calendar->setPixmap(themedIcon(mushak ? QStringLiteral("calendar-date") : QStringLiteral("calendar-month"), ColorToken::fgMuted, calendar)
                          .pixmap(20, 20));
  pickerRow->addWidget(calendar);
  picker_ = new QComboBox(pickerBox);
  picker_->setObjectName(mushak ? QStringLiteral("mushak-month-picker") : QStringLiteral("nbr-period-picker"));
  pickerCaption->setBuddy(picker_);
  picker_->addItems(options_);
  picker_->setMinimumHeight(40);
  picker_->setFrame(false);
  // The bordered box is the field: the dropdown inside draws no border of its own.
  bindStyleSheet(picker_, [](const ViraroziColors &) { return QStringLiteral("QComboBox { border: none; background: transparent; }"); });
  pickerRow->addWidget(picker_, 1);
  // The activated signal comes from a user's choice, also of the entry already shown, and not from
  // setCurrentIndex. So choose can move the picker without being called again by it.
  connect(picker_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && index < options_.size()) choose(options_.at(index));
  });
  column->addWidget(pickerBox);
  column->addSpacing(20);

  generate_ = reportsButton(prefix() + QStringLiteral("-generate"), vesd::tr(bn_, "Generate", "তৈরি করুন"), QStringLiteral("filled"), content);
  generate_->setFixedHeight(48);
  connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
  column->addWidget(generate_);
  column->addSpacing(20);

  // An empty layout holds the place between the button and the stretch, where render puts the
  // result or the error.
  resultColumn_ = new QVBoxLayout;
  resultColumn_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(resultColumn_);
  column->addStretch(1);
  bodyLayout->addWidget(PageBody::form(content, body));
  area->setWidget(body);

  const auto &provider = mushak ? mushakExportControllerProvider : nbrExportControllerProvider;
  // The watch is set up after the button and the result layout exist, because render uses both.
  watch(this, container_, provider, [this](const AsyncValue<ExportState> &value) { render(value); });
  // A language switched while the page is open: its title, intro, button and the pack it shows turn to it, on
  // the period chosen, nothing asked of the server again.
  watchLocale(this, [this, header, intro, title, introText, pickerCaption, pickerText] {
    // A locale notice that leaves the language as it was ends here, so the result is not rebuilt
    // for nothing.
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    if (auto *label = header->findChild<QLabel *>(QStringLiteral("business-page-header-title"))) label->setText(title(bn_));
    intro->setText(introText(bn_));
    pickerCaption->setText(pickerText(bn_));
    // Drawing the held state again also gives the button its text, unless it is loading, and
    // rebuilds the card in the new language.
    render(state());
  });
}

QString VatExportScreen::prefix() const { return kind_ == Kind::mushak ? QStringLiteral("mushak") : QStringLiteral("nbr"); }

QString VatExportScreen::baseName(const QString &period) const {
  return kind_ == Kind::mushak ? mushakExportBaseName(period) : nbrExportBaseName(period);
}

ExportsController &VatExportScreen::controller() const {
  return container_.notifier(kind_ == Kind::mushak ? mushakExportControllerProvider : nbrExportControllerProvider);
}

const AsyncValue<ExportState> &VatExportScreen::state() const { return controller().state(); }

// Resetting the controller drops the pack or error of an earlier request, so it does not stay
// under a newly picked period. A period outside the options is still stored, but the picker then
// stays where it is.
void VatExportScreen::choose(const QString &period) {
  selected_ = period;
  const int index = int(options_.indexOf(period));
  if (index >= 0 && picker_->currentIndex() != index) picker_->setCurrentIndex(index);
  controller().reset();
}

void VatExportScreen::generate() {
  // A second press while a request runs is ignored, so one page does not start two at once.
  if (state().isLoading()) return;
  ExportsController &notifier = controller();
  fireAndForget(kind_ == Kind::mushak ? notifier.generateMushak(selected_) : notifier.generateNbr(selected_),
                prefix() + QStringLiteral("_export.generate"));
}

// The old result is always removed first and a new one is built from the state. Loading leaves the
// area empty with the button busy, an error shows its panel, and a value without a bundle or a
// period shows nothing.
void VatExportScreen::render(const AsyncValue<ExportState> &value) {
  const bool loading = value.isLoading();
  reportsBusyButton(generate_, loading, loading ? QString() : vesd::tr(bn_, "Generate", "তৈরি করুন"));
  if (result_) {
    // The widget is deleted later, from the event loop, so it is hidden now to keep it from
    // showing beside its successor.
    result_->hide();
    result_->deleteLater();
    result_ = nullptr;
  }
  if (loading) return;
  if (value.hasError()) {
    result_ = exportErrorPanel(value.error(), prefix() + QStringLiteral("-error"), this);
  } else if (value.hasValue() && value.value().bundle && value.value().period) {
    const ExportBundle &bundle = *value.value().bundle;
    // Everything names the period the files were made for.
    const QString period = *value.value().period;
    const bool mushak = kind_ == Kind::mushak;
    // The subtitle is the fiscal year for the monthly return and the branch for the quarterly one;
    // when the summary lacks it, the card has no such line.
    const std::optional<QString> subtitle = mushak ? (bundle.summary.fiscalYear ? std::optional<QString>(QStringLiteral("Fiscal year ") + *bundle.summary.fiscalYear) : std::nullopt)
                                                   : (bundle.summary.branchId ? std::optional<QString>(QStringLiteral("Branch ") + *bundle.summary.branchId) : std::nullopt);
    result_ = new QWidget(this);
    result_->setObjectName(prefix() + QStringLiteral("-result"));
    auto *column = new QVBoxLayout(result_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(exportSummaryCard(bundle.summary, (mushak ? QStringLiteral("Mushak ") : QStringLiteral("NBR ")) + period, subtitle, bn_, result_));
    ExportActions actions;
    actions.keyPrefix = prefix();
    // The buttons' callbacks hold a guarded pointer and check it first, so a call that comes after
    // the page is gone does nothing.
    const QPointer<VatExportScreen> self(this);
    actions.download = [self, period](bool pdf) {
      if (!self) return;
      showExportSavedPath(self, self->controller().savedPath(pdf), pdf);
    };
    // The bundle and period are copied into the callback, so the file shared and its name stay
    // those of the card the button sits under, whatever the picker shows by then.
    actions.share = [self, period, bundle](bool pdf) {
      if (!self) return;
      const QString name = self->baseName(period) + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"));
      fireAndForget(shareExportFile(self, self->container_, pdf ? bundle.pdf : bundle.csv, name, self->bn_),
                    QStringLiteral("vat_export.share"));
    };
    column->addWidget(exportActionButtons(actions, bn_, result_));
  }
  if (result_) resultColumn_->addWidget(result_);
}

}  // namespace tavro
