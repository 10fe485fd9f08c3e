/*
 * Shows sales count and revenue per doctor for a range of Dhaka calendar days. pick() only stores
 * a day and updates its button; run() turns the two days into epoch seconds, adds the current
 * branch and starts a watch on the report provider. Values from that watch reach showReport(),
 * which builds a new body for the state at hand, and showBody() puts it in place of the old one.
 * query_ holds the range last run, so the report can differ from the dates on the buttons until
 * the next run. A language switch redraws everything from this stored state.
 */
#include "tavrolinde_mobile/src/screens/doctors/doctor_sales_report_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace doctor_report_detail {

// The report's days are cut at a fixed offset from UTC, so each is exactly this long.
constexpr qint64 kDaySeconds = 86'400;

QLabel *cell(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, Qt::Alignment align,
             std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setAlignment(align | Qt::AlignVCenter);
  return label;
}

// An unset date gives an empty text, for which showDates() supplies a placeholder.
QString dateText(const std::optional<QDate> &date, bool bn) {
  if (!date) return QString();
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::Bangladesh);
  options.pattern = QStringLiteral("yMMMd");
  // Noon in Dhaka, well inside the day.
  return formatDhakaDate(QDateTime(*date, QTime(6, 0), Qt::UTC), options);
}

// The header and one line per doctor: name (specialty below it when there is one), sales and revenue, in
// widths of three, one and two parts.
QWidget *reportTable(const QList<DoctorSalesRow> &rows, bool bn, QWidget *parent) {
  // One locale name serves both the counts and the money, so the figures in a row agree in style.
  const QString locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  auto *table = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  table->setObjectName(QStringLiteral("doctor-report-table"));
  auto *column = new QVBoxLayout(table);
  column->setContentsMargins(14, 10, 14, 10);
  column->setSpacing(0);
  // Header and rows share this helper, which keeps their columns in the same 3:1:2 proportions.
  // The layout it returns has no owner yet; the caller must give it to a widget with setLayout().
  const auto line = [&](QWidget *first, QWidget *second, QWidget *third) {
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(first, 3);
    row->addWidget(second, 1);
    row->addWidget(third, 2);
    return row;
  };
  const TextStyle &head = kitTextTheme().labelMedium;
  auto *header = new QWidget(table);
  header->setLayout(line(cell(trEnBn(bn, QStringLiteral("Doctor"), QStringLiteral("ডাক্তার")), head, ColorToken::fgMuted, header, Qt::AlignLeft),
                         cell(trEnBn(bn, QStringLiteral("Sales"), QStringLiteral("বিক্রয়")), head, ColorToken::fgMuted, header, Qt::AlignRight),
                         cell(trEnBn(bn, QStringLiteral("Revenue"), QStringLiteral("আয়")), head, ColorToken::fgMuted, header, Qt::AlignRight)));
  header->layout()->setContentsMargins(0, 4, 0, 8);
  column->addWidget(header);
  for (const DoctorSalesRow &row : rows) {
    // A line one pixel high goes above each row, so the first one also parts the rows from the
    // header and none follows the last row.
    auto *rule = new QWidget(table);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setFixedHeight(1);
    // Bound to the theme's colours instead of being set once, so the line's colour comes from the
    // palette passed in.
    bindStyleSheet(rule, [](const ViraroziColors &colors) {
      return QStringLiteral("QWidget { background: %1; }").arg(cssColor(colors, ColorToken::border));
    });
    column->addWidget(rule);
    auto *shown = new QWidget(table);
    // The doctor's id makes each row findable by name; the labels inside share the same names from
    // row to row.
    shown->setObjectName(QStringLiteral("doctor-report-row-") + row.doctorId);
    auto *who = new QWidget(shown);
    auto *names = new QVBoxLayout(who);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(2);
    // Held to one line, so a long name does not make its row taller.
    auto *name = new LineCappedLabel(1, ColorToken::fg, who);
    name->setObjectName(QStringLiteral("doctor-report-name"));
    name->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
    name->setText(row.doctorName);
    names->addWidget(name);
    // A missing specialty and one of blanks alone are treated alike: no second line is added.
    const QString specialty = trimText(row.specialty.value_or(QString()));
    if (!specialty.isEmpty()) {
      auto *muted = new LineCappedLabel(1, ColorToken::fgMuted, who);
      muted->setObjectName(QStringLiteral("doctor-report-specialty"));
      muted->setFont(kitFont(kitTextTheme().bodySmall));
      muted->setText(specialty);
      names->addWidget(muted);
    }
    QLabel *count = cell(IcuFormat::number(row.saleCount, QStringLiteral("#,##0"), locale, RoundingMode::halfAwayFromZero),
                         kitTextTheme().bodyMedium, ColorToken::fg, shown, Qt::AlignRight);
    count->setObjectName(QStringLiteral("doctor-report-count"));
    MoneyFormatOptions money;
    money.locale = locale;
    // The amount is counted in paisa, 100 to the taka: 125050 stands for 1,250.50 taka.
    QLabel *revenue = cell(Money(row.revenuePaisa, Currency::bdt).format(money), kitTextTheme().bodyMedium, ColorToken::fg, shown,
                           Qt::AlignRight, QFont::DemiBold);
    revenue->setObjectName(QStringLiteral("doctor-report-revenue"));
    QHBoxLayout *cells = line(who, count, revenue);
    cells->setContentsMargins(0, 8, 0, 8);
    shown->setLayout(cells);
    column->addWidget(shown);
  }
  return table;
}

}  // namespace doctor_report_detail

namespace drd = doctor_report_detail;

std::optional<qint64> dhakaDayStartEpochSeconds(const std::optional<QDate> &date) {
  if (!date || !date->isValid()) return std::nullopt;
  // Takes midnight as if it were UTC and moves it back by Dhaka's offset of six hours. For 2
  // January 1970 that is 86,400 - 21,600 = 64,800, which is 18:00 UTC on the day before.
  return QDateTime(*date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch() - kDhakaOffsetSeconds;
}

// Uses the calendar day as the value itself states it; the time of day and the time zone are
// dropped without conversion.
std::optional<qint64> dhakaDayStartEpochSeconds(const std::optional<QDateTime> &picked) {
  if (!picked) return std::nullopt;
  return dhakaDayStartEpochSeconds(std::optional<QDate>(picked->date()));
}

DoctorSalesReportScreen::DoctorSalesReportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("doctor-sales-report-screen"));
  // The language is looked up from the parent when there is one.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Its texts are set by retranslate(), which a language switch runs again.
  header_ = new BusinessPageHeader(QStringLiteral(" "), QStringLiteral(" "), {}, pageBackButton(QStringLiteral("doctor-report-back"), QString(), router_, [] { return QStringLiteral("/home/doctors"); }, this), this);
  outer->addWidget(header_);
  // One page that scrolls as a whole: the warning, when it shows, pushes the report down instead of
  // squeezing the date boxes.
  area_ = new QScrollArea(this);
  area_->setObjectName(QStringLiteral("doctor-report-area"));
  area_->setWidgetResizable(true);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, area_);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  auto *controls = new QWidget(sheet);
  auto *column = new QVBoxLayout(controls);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(10);
  auto *dates = new QHBoxLayout;
  dates->setSpacing(12);
  fromButton_ = stockEntryDateButton(QStringLiteral("doctor-report-from"), controls);
  toButton_ = stockEntryDateButton(QStringLiteral("doctor-report-to"), controls);
  for (QPushButton *button : {fromButton_, toButton_}) {
    button->setIcon(themedIcon(QStringLiteral("calendar3"), ColorToken::fgMuted, this));
    button->setCursor(Qt::PointingHandCursor);
  }
  QWidget *fromBox = stockEntryLabelled(trEnBn(bn, QStringLiteral("From"), QStringLiteral("থেকে")), fromButton_, controls);
  QWidget *toBox = stockEntryLabelled(trEnBn(bn, QStringLiteral("To"), QStringLiteral("পর্যন্ত")), toButton_, controls);
  // The captions are fetched back from the boxes so that retranslate() can change them. Only
  // direct children are searched, and a caption that is not found stays null, which retranslate()
  // checks.
  fromLabel_ = fromBox->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
  toLabel_ = toBox->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
  dates->addWidget(fromBox, 1);
  dates->addWidget(toBox, 1);
  column->addLayout(dates);
  const QPointer<DoctorSalesReportScreen> self(this);
  // pick() is a coroutine and can outlast the click, so it is started without waiting for it.
  connect(fromButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pick(true), QStringLiteral("doctor-report-pick"));
  });
  connect(toButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pick(false), QStringLiteral("doctor-report-pick"));
  });

  auto *runButton = new QPushButton(themedIcon(QStringLiteral("play-circle"), ColorToken::accentFg, this), QString(), controls);
  runButton_ = runButton;
  runButton->setObjectName(QStringLiteral("doctor-report-run"));
  runButton->setProperty("variant", QStringLiteral("filled"));
  runButton->setMinimumHeight(44);
  runButton->setCursor(Qt::PointingHandCursor);
  connect(runButton, &QPushButton::clicked, this, [this] { run(); });
  column->addWidget(runButton);

  auto *warning = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 10, controls);
  warning->setObjectName(QStringLiteral("doctor-report-warning"));
  auto *warningRow = new QHBoxLayout(warning);
  warningRow->setContentsMargins(12, 10, 12, 10);
  warningRow->setSpacing(8);
  auto *warningIcon = new QLabel(warning);
  warningIcon->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::warningStrong, this).pixmap(18, 18));
  warningRow->addWidget(warningIcon, 0, Qt::AlignTop);
  warningText_ = drd::cell(QString(), kitTextTheme().bodyMedium, ColorToken::warningStrong, warning, Qt::AlignLeft);
  warningText_->setObjectName(QStringLiteral("doctor-report-warning-text"));
  warningText_->setWordWrap(true);
  warningRow->addWidget(warningText_, 1);
  // Hidden until run() refuses a range; the next accepted run hides it again.
  warning->setVisible(false);
  warningBox_ = warning;
  column->addWidget(warning);
  // Holds one report body at a time, exchanged by showBody().
  reportSlot_ = new QVBoxLayout;
  reportSlot_->setContentsMargins(0, 8, 0, 0);
  column->addLayout(reportSlot_);
  column->addStretch(1);
  sheetLayout->addWidget(PageBody::form(controls, sheet));
  area_->setWidget(sheet);
  outer->addWidget(area_, 1);
  // The first fill comes after all the widgets exist, since these methods write into the header,
  // captions, buttons and report slot.
  retranslate();
  showDates();
  // No query has been run, so showReport() shows the hint to pick a range and does not look at
  // this loading value.
  showReport(AsyncValue<QList<DoctorSalesRow>>::loading());
  // A language switched while the page is open: its texts, dates and report turn to it on the range chosen,
  // nothing asked of the server again.
  watchLocale(this, [this] {
    retranslate();
    showDates();
    // warning_ is non-empty exactly while the warning box is shown, so this test tells whether
    // there is a text to translate.
    if (!warning_.isEmpty()) {
      warning_ = trEnBn(this, QStringLiteral("\"From\" must be earlier than \"To\"."), QStringLiteral("\"থেকে\" তারিখ \"পর্যন্ত\" তারিখের আগে হতে হবে।"));
      warningText_->setText(warning_);
    }
    // Reads the provider for the query already run and not for the dates now on the buttons, which
    // may have changed since.
    showReport(query_ ? container_.read(doctorSalesReportProvider(*query_)) : AsyncValue<QList<DoctorSalesRow>>::loading());
  });
}

// Run by the constructor and by each language switch; it covers the fixed texts, while dates,
// warning and report are redone by their own code.
void DoctorSalesReportScreen::retranslate() {
  const bool bn = isBengaliContext(this);
  header_->titleLabel()->setText(trEnBn(bn, QStringLiteral("Doctor-wise sales"), QStringLiteral("ডাক্তার-ভিত্তিক বিক্রয়")));
  // The header may have no subtitle label, so the pointer is tested first.
  if (QLabel *subtitle = header_->subtitleLabel()) {
    subtitle->setText(trEnBn(bn, QStringLiteral("Which prescribing doctors drive the most revenue."),
                             QStringLiteral("কোন প্রেসক্রাইবিং ডাক্তার সবচেয়ে বেশি বিক্রয় এনেছেন।")));
  }
  if (fromLabel_) fromLabel_->setText(trEnBn(bn, QStringLiteral("From"), QStringLiteral("থেকে")));
  if (toLabel_) toLabel_->setText(trEnBn(bn, QStringLiteral("To"), QStringLiteral("পর্যন্ত")));
  runButton_->setText(trEnBn(bn, QStringLiteral("Run report"), QStringLiteral("রিপোর্ট চালান")));
}

void DoctorSalesReportScreen::showDates() {
  const bool bn = isBengaliContext(this);
  const QString none = trEnBn(bn, QStringLiteral("Pick a date"), QStringLiteral("বাছাই করুন"));
  setStockEntryDateButton(fromButton_, drd::dateText(from_, bn), none, ColorToken::fgMuted);
  setStockEntryDateButton(toButton_, drd::dateText(to_, bn), none, ColorToken::fgMuted);
}

// Sets the "From" day when from is true and the "To" day otherwise. The report is left alone until
// run() is called.
QCoro::Task<void> DoctorSalesReportScreen::pick(bool from) {
  const QPointer<DoctorSalesReportScreen> self(this);
  const QDate first(2020, 1, 1);
  const QDate last(2100, 1, 1);
  // Today is taken as the day in Dhaka, which from 18:00 UTC is already the next one.
  const QDate today = dhakaCalendarDay(container_.read(clockProvider)->nowUtc());
  const std::optional<QDate> current = from ? from_ : to_;
  // Opens on the day chosen before or else on today. The clamp keeps the opening day within the
  // limits given to the panel, so a device clock set to 2015 opens it at 1 January 2020.
  const std::optional<QDate> picked = co_await showDatePickerPanel(this, std::clamp(current.value_or(today), first, last), first, last);
  // The page may be gone by the time the panel closes, and a panel closed without a choice keeps
  // the earlier day.
  if (!self || !picked) co_return;
  (from ? from_ : to_) = *picked;
  showDates();
}

void DoctorSalesReportScreen::run() {
  const bool bn = isBengaliContext(this);
  const std::optional<qint64> from = dhakaDayStartEpochSeconds(from_);
  std::optional<qint64> to = dhakaDayStartEpochSeconds(to_);
  // "To" is included in full by moving the end to the start of the following day. With 5 March in
  // both boxes the range is one day, from its start to 86,400 seconds later.
  if (to) *to += drd::kDaySeconds;
  // With 6 March to 5 March the moved end equals the start, so the range is empty and is refused.
  // If either day is unset there is nothing to compare, and that side of the query stays open.
  if (from && to && *from >= *to) {
    warning_ = trEnBn(bn, QStringLiteral("\"From\" must be earlier than \"To\"."),
                      QStringLiteral("\"থেকে\" তারিখ \"পর্যন্ত\" তারিখের আগে হতে হবে।"));
    warningText_->setText(warning_);
    warningBox_->setVisible(true);
    // Leaves query_ and its watch untouched: the report of the last accepted range stays below the
    // warning.
    return;
  }
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  // Without a current branch the query carries none.
  DoctorReportQuery query{from, to, branch ? std::optional<QString>(branch->branchId) : std::nullopt};
  warning_.clear();
  warningBox_->setVisible(false);
  // The same range and branch as before keep the present watch and its report. This comes after
  // the warning is cleared, so going back to the range last run still removes the warning.
  if (query_ == query) return;
  // Set before the watch starts, because showReport() shows the hint for as long as query_ is
  // empty.
  query_ = query;
  // The old watch goes first, so a late answer for the earlier range cannot replace the new
  // report. On the first run the pointer is null and the delete does nothing.
  delete reportWatch_;
  reportWatch_ = watch(this, container_, doctorSalesReportProvider(query),
                       [this](const AsyncValue<QList<DoctorSalesRow>> &value) { showReport(value); });
}

// Picks one state in a fixed order: no query yet, a settled error, no value yet, an empty list,
// the table. The body is made anew each time, so nothing is carried over from the state before.
void DoctorSalesReportScreen::showReport(const AsyncValue<QList<DoctorSalesRow>> &value) {
  const bool bn = isBengaliContext(this);
  auto *holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("doctor-report-body"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  if (!query_) {
    QLabel *hint = drd::cell(trEnBn(bn, QStringLiteral("Pick a range and run the report."),
                                    QStringLiteral("একটি তারিখ পরিসর বেছে রিপোর্ট চালান।")),
                             kitTextTheme().bodyMedium, ColorToken::fgMuted, holder, Qt::AlignHCenter);
    hint->setObjectName(QStringLiteral("doctor-report-hint"));
    hint->setWordWrap(true);
    column->addSpacing(32);
    column->addWidget(hint);
  } else if (value.hasError() && !value.isLoading()) {
    // Only an error that is not being retried gets here. During a reload the branches below apply:
    // rows already held stay on show, and without a value the spinner appears.
    QString message;
    try {
      // The failure is thrown again to sort it by type. The report's own failure carries its
      // message in its error, and it is caught ahead of std::exception so that this message is the
      // one used.
      std::rethrow_exception(value.error());
    } catch (const DoctorReportFailure &failure) {
      message = failure.error().message;
    } catch (const std::exception &other) {
      message = QString::fromUtf8(other.what());
    } catch (...) {
    }
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not run report"), QStringLiteral("রিপোর্ট লোড করা যায়নি"));
    setup.message = message;
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(setup, holder);
    failed->setObjectName(QStringLiteral("doctor-report-error"));
    column->addWidget(failed);
  } else if (!value.hasValue()) {
    // The first load of a range, with neither rows nor a settled error.
    column->addSpacing(32);
    column->addWidget(new ButtonSpinner(28, ColorToken::accent, holder), 0, Qt::AlignHCenter);
  } else if (value.value().isEmpty()) {
    // An answer without rows is a normal result, so this state has no danger tone and no message,
    // unlike the error above.
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("bar-chart");
    setup.title = trEnBn(bn, QStringLiteral("No sales in this range"), QStringLiteral("এই পরিসরে কোনো বিক্রয় নেই"));
    auto *empty = new EmptyState(setup, holder);
    empty->setObjectName(QStringLiteral("doctor-report-empty"));
    column->addWidget(empty);
  } else {
    column->addWidget(drd::reportTable(value.value(), bn, holder));
  }
  showBody(holder);
}

void DoctorSalesReportScreen::showBody(QWidget *body) {
  // There is no earlier body when the constructor calls this for the first time.
  if (body_) {
    reportSlot_->removeWidget(body_);
    // deleteLater() acts only when control is back in the event loop, so the old body is taken out
    // of the layout and hidden at once; otherwise both bodies could be seen together until then.
    body_->hide();
    body_->deleteLater();
  }
  // The slot's layout takes over the new body, and body_ remembers it for the next exchange.
  body_ = body;
  reportSlot_->addWidget(body_);
}

}  // namespace tavro
