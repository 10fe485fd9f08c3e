/*
 * Shows four compliance audits as tabs under one shared date window and branch filter, each with
 * its own rows and CSV export. ComplianceAuditScreen writes the filter provider and watches the
 * audit providers through follow(), which turns each answer into loading, failure or rows on one
 * AuditList; that widget knows nothing of the row types. The tab bar, pages_, lists_, mock_,
 * showAgain_ and the values of ComplianceAuditTab share the numbering 0 to 3 and must stay in
 * step. Days are Dhaka calendar days, kept in the filter as UTC seconds. A change of tab also
 * swaps the route, and with it the page.
 */
#include "tavrolinde_mobile/src/screens/compliance/audit_screen.h"
#include "tavrolinde_mobile/src/screens/compliance/audit_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/compliance/audit_row.h"
#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/compliance_export.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_subscription.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace tavro {

namespace audit_screen_detail {

QString chipStyle(const ViraroziColors &colors) {
  return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 16px; padding: 6px 12px;"
                        " min-height: 0; }")
      .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::fg), cssColor(colors, ColorToken::border));
}

// The day in Dhaka can differ from the UTC one: at UTC+6, 18:00 UTC already belongs to the next
// day.
QDate dhakaDayOf(qint64 seconds) { return dhakaCalendarDay(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())); }

}  // namespace audit_screen_detail

namespace auditd = audit_screen_detail;

// The last part of the audit's route. mrp leaves the switch and shares the final return with any
// value outside the enum.
QString complianceAuditSlug(ComplianceAuditTab tab) {
  switch (tab) {
    case ComplianceAuditTab::mrp: break;
    case ComplianceAuditTab::expired: return QStringLiteral("expired");
    case ComplianceAuditTab::licenseGrade: return QStringLiteral("license-grade");
    case ComplianceAuditTab::antibiotic: return QStringLiteral("antibiotic");
  }
  return QStringLiteral("mrp");
}

// The reverse of complianceAuditSlug(), which also takes "licenseGrade". Matching is
// case-sensitive, and anything else, an empty argument included, opens the MRP tab.
ComplianceAuditTab complianceAuditTabFrom(const QString &argument) {
  if (argument == QLatin1String("expired")) return ComplianceAuditTab::expired;
  if (argument == QLatin1String("licenseGrade") || argument == QLatin1String("license-grade")) return ComplianceAuditTab::licenseGrade;
  if (argument == QLatin1String("antibiotic")) return ComplianceAuditTab::antibiotic;
  return ComplianceAuditTab::mrp;
}

// Gives a window that includes its start and excludes its end: Dhaka midnight of the first day to
// the midnight after the last, so the last day counts in full. Midnight is built as UTC and moved
// back by the offset: 2 March 00:00 in Dhaka is 1 March 18:00 UTC. The same day twice gives 86,400
// seconds.
std::pair<qint64, qint64> auditWindowOfDays(QDate first, QDate last) {
  const auto midnight = [](QDate day) { return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch() - kDhakaOffsetSeconds; };
  return {midnight(first), midnight(last.addDays(1))};
}

QString auditWindowLabel(const ComplianceAuditFilter &filter, const QLocale &locale) {
  const auto day = [&locale](QDate date) {
    // Noon is far from both ends of the day, so the formatted date cannot slip to a neighbouring
    // one.
    return formatDhakaDate(QDateTime(date, QTime(12, 0), QTimeZone(int(kDhakaOffsetSeconds))),
                           DhakaDateOptions{locale, QStringLiteral("yMMMd")});
  };
  // The window ends before `until`: its last day is the one holding the second before.
  return day(auditd::dhakaDayOf(filter.since)) + QStringLiteral(" — ") + day(auditd::dhakaDayOf(std::max(filter.since, filter.until - 1)));
}

// The body and the holder of the export button share one grid cell, so the button floats over the
// list in the bottom right corner. The argument is moved into setup_ before the body runs, so
// everything here reads setup_. The list starts as loading, until the screen hands it an answer.
AuditList::AuditList(Setup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("audit-list-") + setup_.fileStem);
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  body_ = new RegisterBody(QStringLiteral("audit-body-") + setup_.fileStem, setup_.refresh, this);
  grid->addWidget(body_, 0, 0);
  export_ = new QPushButton(themedIcon(QStringLiteral("download"), ColorToken::accentFg, this), QStringLiteral("Export CSV"), this);
  export_->setObjectName(QStringLiteral("audit-export-") + setup_.fileStem);
  export_->setProperty("variant", QStringLiteral("filled"));
  export_->setMinimumHeight(48);
  export_->setCursor(Qt::PointingHandCursor);
  connect(export_, &QPushButton::clicked, this, [this] { fireAndForget(exportCsv(), QStringLiteral("audit-export")); });
  auto *corner = new QHBoxLayout;
  corner->setContentsMargins(16, 16, 16, 16);
  corner->addStretch(1);
  corner->addWidget(export_);
  auto *holder = new QWidget(this);
  holder->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  holder->setLayout(corner);
  holder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  grid->addWidget(holder, 0, 0, Qt::AlignBottom | Qt::AlignRight);
  showLoading();
}

// The holder is hidden, not just the button, as its margins would otherwise still cover a corner
// of the list.
void AuditList::showLoading() {
  export_->parentWidget()->setVisible(false);
  body_->showContent(registerListLoadingShimmer(body_, 64));
}

// Retry runs the same setup_.refresh that was given to body_, so both ways of reloading do the
// same thing.
void AuditList::showFailure() {
  export_->parentWidget()->setVisible(false);
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("exclamation-triangle");
  setup.title = QStringLiteral("Couldn't load audit");
  setup.message = QStringLiteral("Check your connection or try again.");
  setup.actionLabel = QStringLiteral("Retry");
  setup.action = setup_.refresh;
  setup.tone = EmptyTone::danger;
  auto *failed = new EmptyState(setup, body_);
  failed->setObjectName(QStringLiteral("audit-error"));
  if (QPushButton *retry = failed->actionButton()) retry->setObjectName(QStringLiteral("audit-retry"));
  failed->setContentsMargins(16, 48, 16, 16);
  body_->showContent(failed);
}

// csv is a function, not a text, so the file's content is made when the export is pressed and not
// for each answer. Without rows there is nothing to export: the button goes, and the panel has the
// success tone, since an audit that finds nothing is good news.
void AuditList::showRows(const QList<QWidget *> &rows, std::function<QString()> csv) {
  csv_ = std::move(csv);
  export_->parentWidget()->setVisible(!rows.isEmpty());
  if (rows.isEmpty()) {
    body_->showContent(body_->emptyPanel(QStringLiteral("check-circle"), setup_.emptyTitle, setup_.emptyText, EmptyTone::success));
    return;
  }
  body_->showContent(body_->rowList(rows, 80));
  export_->raise();
}

// Does nothing until showRows() has supplied csv_. It has no co_await, so it runs through in one
// go once started. A setup without a clock falls back to the system clock.
QCoro::Task<void> AuditList::exportCsv() {
  if (!csv_) co_return;
  const Clock &clock = setup_.clock ? *setup_.clock : systemClock();
  const CsvExportOutcome outcome = exportCsvFile(csv_(), setup_.fileStem, clock.nowMicros());
  const QString message = csvExportSavedText(outcome, isBengaliContext(this));
  // No message is shown for a list that is no longer on screen; the file has been dealt with by
  // then.
  if (isVisible()) showAppSnackBarOn(this, message);
}

// Built from the top down, then connected. lists_ has to be filled before follow() is called,
// because its handlers write to the lists, and showAgain_ is filled by follow() for the language
// switch at the end.
ComplianceAuditScreen::ComplianceAuditScreen(ProviderContainer &container, Router *router, ComplianceAuditTab tab,
                                             QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("compliance-audit-screen"));
  const QPointer<ComplianceAuditScreen> self(this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("audit-mock-pill"));
  mockPill_->setVisible(false);
  outer->addWidget(new BusinessPageHeader(QStringLiteral("Compliance audit"), QString(), {mockPill_},
                                          pageBackButton(QStringLiteral("compliance-audit-back"), QString(), router_,
                                                         [] { return QStringLiteral("/home/compliance"); }, this),
                                          this));

  tabBar_ = new QTabBar(this);
  tabBar_->setObjectName(QStringLiteral("audit-tabs"));
  tabBar_->setDrawBase(false);
  tabBar_->setExpanding(false);
  tabBar_->setUsesScrollButtons(true);
  // The order of the labels gives the tab indexes, which are cast to and from ComplianceAuditTab.
  for (const char *label : {"MRP", "Expired", "License grade", "Antibiotic"}) tabBar_->addTab(QString::fromLatin1(label));
  bindStyleSheet(tabBar_, [](const ViraroziColors &colors) {
    return QStringLiteral("QTabBar::tab { padding: 8px 16px; color: %1; border: none; border-bottom: 3px solid transparent; font-weight: 600; }"
                          " QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }")
        .arg(cssColor(colors, ColorToken::fgMuted), cssColor(colors, ColorToken::accent));
  });
  outer->addWidget(tabBar_, 0, Qt::AlignLeft);

  auto *filters = new QHBoxLayout;
  filters->setContentsMargins(16, 8, 16, 8);
  filters->setSpacing(8);
  dateChip_ = new QPushButton(themedIcon(QStringLiteral("calendar3"), ColorToken::accent, this), QString(), this);
  dateChip_->setObjectName(QStringLiteral("audit-date-chip"));
  branchChip_ = new QPushButton(themedIcon(QStringLiteral("building"), ColorToken::accent, this), QString(), this);
  branchChip_->setObjectName(QStringLiteral("audit-branch-chip"));
  for (QPushButton *chip : {dateChip_, branchChip_}) {
    chip->setCursor(Qt::PointingHandCursor);
    bindStyleSheet(chip, auditd::chipStyle);
    filters->addWidget(chip);
  }
  reset_ = new QToolButton(this);
  reset_->setObjectName(QStringLiteral("audit-filter-reset"));
  reset_->setIcon(themedIcon(QStringLiteral("x-circle"), ColorToken::fgMuted, this));
  reset_->setToolTip(QStringLiteral("Reset"));
  reset_->setAutoRaise(true);
  reset_->setCursor(Qt::PointingHandCursor);
  filters->addWidget(reset_);
  filters->addStretch(1);
  outer->addLayout(filters);
  connect(dateChip_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickDateRange(), QStringLiteral("audit-date"));
  });
  connect(branchChip_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickBranch(), QStringLiteral("audit-branch"));
  });
  connect(reset_, &QToolButton::clicked, this, [this] { container_.notifier(complianceAuditFilterProvider).reset(); });

  pages_ = new QStackedWidget(this);
  outer->addWidget(pages_, 1);
  // Handed to the four lists as their refresh. It holds a QPointer and not the bare page, so a
  // call that comes after the page is gone does nothing.
  const auto retry = [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("audit-refresh"));
  };
  // In tab order. Each entry has the title and text of the empty panel, then the file stem, then
  // the refresh. The stem goes to the CSV export and also into the object names AuditList gives
  // its widgets, so it has to differ between entries.
  const std::array<AuditList::Setup, 4> setups{{
      {QStringLiteral("No MRP-breach sales"), QStringLiteral("No sale_items were priced above their snapshotted MRP in this window."),
       QStringLiteral("mrp-audit"), retry},
      {QStringLiteral("No expired / recalled dispenses"), QStringLiteral("No sales of expired, recalled, or sample batches in this window."),
       QStringLiteral("expired-audit"), retry},
      {QStringLiteral("No over-grade sales"), QStringLiteral("No sales of products above a branch's license grade in this window."),
       QStringLiteral("license-grade-audit"), retry},
      {QStringLiteral("No antibiotic dispenses"), QStringLiteral("No antibiotic dispenses recorded in this window."),
       QStringLiteral("antibiotic-register"), retry},
  }};
  const Clock *clock = container_.read(clockProvider);
  for (int i = 0; i < 4; ++i) {
    // A copy, because the table is const and the clock still has to be filled in.
    AuditList::Setup setup = setups[i];
    setup.clock = clock;
    lists_[i] = new AuditList(setup, pages_);
    pages_->addWidget(lists_[i]);
  }
  // Both are set before currentChanged is connected. Opening the page on a tab other than the
  // first would otherwise run onTabChange() from inside the constructor.
  tabBar_->setCurrentIndex(int(tab));
  pages_->setCurrentIndex(int(tab));
  connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) { onTabChange(index); });

  watch(this, container_, complianceAuditFilterProvider, [this](const ComplianceAuditFilter &filter) { showFilter(filter); });
  // Each call ties a provider to the list of that index and to the CSV writer of the same row
  // type.
  follow<MrpAuditRow>(0, mrpAuditProvider, &mrpAuditCsv);
  follow<ExpiredAuditRow>(1, expiredAuditProvider, &expiredAuditCsv);
  follow<LicenseGradeAuditRow>(2, licenseGradeAuditProvider, &licenseGradeAuditCsv);
  follow<AntibioticAuditRow>(3, antibioticAuditProvider, &antibioticAuditCsv);
  // A language switched while the audits are open: the window's dates and the rows' are written in it, each
  // tab where it was scrolled, nothing asked of the server again.
  watchLocale(this, [this] {
    showFilter(container_.read(complianceAuditFilterProvider));
    for (int i = 0; i < 4; ++i) {
      // Read before the rows are shown again and put back after. scrollAreaOf() is asked a second
      // time because new content may bring a new scroll area.
      const int place = scrollPlaceOf(scrollAreaOf(lists_[i]));
      showAgain_[i]();
      restoreScrollPlace(scrollAreaOf(lists_[i]), place);
    }
  });
}

// Keeps one list in step with one provider. An error that is not being reloaded shows the failure;
// no value, or any load in progress, shows placeholders; what remains is a settled answer and
// shows rows. A reload over an old answer or an old error therefore goes back to placeholders.
template <class Row>
void ComplianceAuditScreen::follow(int index, const FutureProvider<AuditSnapshot<Row>> &provider,
                                   QString (*csv)(const QList<Row> &)) {
  const auto show = [this, index, csv](const AsyncValue<AuditSnapshot<Row>> &value) {
    AuditList *list = lists_[index];
    // Taken from a settled answer alone. Loading and failure clear it, so the pill does not speak
    // for rows that are no longer shown.
    mock_[index] = value.hasValue() && !value.hasError() && !value.isLoading() && value.value().isMock;
    updateMock();
    if (value.hasError() && !value.isLoading()) {
      list->showFailure();
      return;
    }
    if (!value.hasValue() || value.isLoading()) {
      list->showLoading();
      return;
    }
    // The copy goes into the export closure as well, so the CSV holds the rows the cards were made
    // from, even if the provider has moved on since. QList shares its data, which keeps the copies
    // cheap.
    const QList<Row> rows = value.value().page.rows;
    QList<QWidget *> cards;
    cards.reserve(rows.size());
    for (const Row &row : rows) cards.append(auditRowFrame(auditRowView(row, this), list));
    list->showRows(cards, [rows, csv] { return csv(rows); });
  };
  watch(this, container_, provider, show);
  // The rows' dates are written in the language in force: a switch writes them again from the answer held.
  showAgain_[index] = [this, held = &provider, show] { show(container_.read(*held)); };
}

ComplianceAuditTab ComplianceAuditScreen::currentTab() const { return ComplianceAuditTab(tabBar_->currentIndex()); }

// Goes through the tab bar, so onTabChange() follows with the page and the route. Choosing the tab
// already shown sends no signal and changes nothing.
void ComplianceAuditScreen::selectTab(ComplianceAuditTab tab) { tabBar_->setCurrentIndex(int(tab)); }

// The list is switched first, so the tab responds even without a router or when the route already
// fits. QTabBar reports -1 when no tab is current, and that is not an index into pages_.
void ComplianceAuditScreen::onTabChange(int index) {
  if (index < 0) return;
  pages_->setCurrentIndex(index);
  const QString slug = complianceAuditSlug(ComplianceAuditTab(index));
  if (!router_) return;
  const QString location = router_->location();
  // The query is cut off before the comparison: "/home/compliance/audit/mrp?x=1" ends in "/mrp"
  // without it, and needs no swap for that tab. The slash keeps a longer last part that merely
  // ends in the slug from matching.
  if (location.section(QLatin1Char('?'), 0, 0).endsWith(QLatin1Char('/') + slug)) return;
  // The top step is replaced, not stacked: Back still returns to where the audits were opened from. The page
  // that takes this one's place opens on the new tab; the four audits are held loaded across the swap, so it
  // shows them at once instead of asking the server again.
  const auto hold = [this](const auto &provider) {
    // The handler is empty because the subscription itself is what counts: it keeps the provider
    // listened to while one page goes and the next one comes.
    return std::make_shared<ProviderSubscription>(container_.listen(provider, [](const auto &, const auto &) {}));
  };
  // The timer's lambda takes these over, so they last until it is destroyed, after the new page
  // has been pushed.
  std::vector<std::shared_ptr<ProviderSubscription>> held{hold(mrpAuditProvider), hold(expiredAuditProvider),
                                                         hold(licenseGradeAuditProvider), hold(antibioticAuditProvider)};
  QPointer<Router> router = router_;
  const QString target = QStringLiteral("/home/compliance/audit/") + slug;
  // Later, never inside this page's own signal: leaving the step deletes this page.
  QTimer::singleShot(0, router, [router, target, held = std::move(held)] {
    if (!router || router->stack().empty()) return;
    if (router->canPop()) router->pop();
    router->push(target);
  });
}

// Called for each new filter and again on a language switch, since the window's dates follow
// locale(). An empty branch id counts as none, and Reset shows only while a branch is set.
void ComplianceAuditScreen::showFilter(const ComplianceAuditFilter &filter) {
  dateChip_->setText(auditWindowLabel(filter, locale()));
  const bool branch = filter.branchId && !filter.branchId->isEmpty();
  branchChip_->setText(branch ? *filter.branchId : QStringLiteral("All branches"));
  reset_->setVisible(branch);
}

// One mock answer among the four is enough to show the pill, whichever tab is in front.
void ComplianceAuditScreen::updateMock() {
  mockPill_->setVisible(std::any_of(mock_.cbegin(), mock_.cend(), [](bool mock) { return mock; }));
}

// Reloads the tab in front and leaves the other three as they are. Each case drops the held answer
// and then waits for the new one, which reaches the list through the watch in follow(). The
// container and the tab are taken into locals first, so nothing after a wait reads the page, which
// may be gone by then.
QCoro::Task<void> ComplianceAuditScreen::refresh() {
  ProviderContainer &container = container_;
  const ComplianceAuditTab tab = currentTab();
  try {
    switch (tab) {
      case ComplianceAuditTab::mrp:
        container.invalidate(mrpAuditProvider);
        co_await readFuture(container, mrpAuditProvider);
        break;
      case ComplianceAuditTab::expired:
        container.invalidate(expiredAuditProvider);
        co_await readFuture(container, expiredAuditProvider);
        break;
      case ComplianceAuditTab::licenseGrade:
        container.invalidate(licenseGradeAuditProvider);
        co_await readFuture(container, licenseGradeAuditProvider);
        break;
      case ComplianceAuditTab::antibiotic:
        container.invalidate(antibioticAuditProvider);
        co_await readFuture(container, antibioticAuditProvider);
        break;
    }
  } catch (...) {
    // The tab shows the failure.
  }
}

// Asks for the first day and then the last in two panels. Leaving either without a day keeps the
// filter as it was, and setRange() is called once with both ends. The page may be deleted while a
// panel is open, so self is tested after each wait.
QCoro::Task<void> ComplianceAuditScreen::pickDateRange() {
  const QPointer<ComplianceAuditScreen> self(this);
  ProviderContainer &container = container_;
  const ComplianceAuditFilter filter = container.read(complianceAuditFilterProvider);
  const QDate today = dhakaCalendarDay(container.read(clockProvider)->nowUtc());
  // The first of January five years back: any day in 2030 gives 1 January 2025. It is always
  // before today, as std::clamp below needs its lower bound not to exceed the upper.
  const QDate earliest(today.year() - 5, 1, 1);
  // The filter's window may lie partly outside the days on offer, so both presets are brought into
  // range. The end is exclusive, so its day is found from the second before it.
  const QDate from = std::clamp(auditd::dhakaDayOf(filter.since), earliest, today);
  const QDate to = std::clamp(auditd::dhakaDayOf(std::max(filter.since, filter.until - 1)), earliest, today);
  const std::optional<QDate> first = co_await showDatePickerPanel(this, from, earliest, today);
  if (!self || !first) co_return;
  // The second panel is offered days from the chosen first one on, so the range cannot run
  // backwards. It opens on the old last day, or on the first if that is later: a first of the 10th
  // with an old last of the 7th opens on the 10th.
  const std::optional<QDate> last = co_await showDatePickerPanel(this, std::max(*first, to), *first, today);
  if (!self || !last) co_return;
  const auto [since, until] = auditWindowOfDays(*first, *last);
  container.notifier(complianceAuditFilterProvider).setRange(since, until);
}

// The sheet's answer has two kinds of nothing: an empty string is a choice, all branches, and is
// passed to setBranch(), while an answer without a value leaves the filter alone.
QCoro::Task<void> ComplianceAuditScreen::pickBranch() {
  const QPointer<ComplianceAuditScreen> self(this);
  ProviderContainer &container = container_;
  const QString current = container.read(complianceAuditFilterProvider).branchId.value_or(QString());
  // The builder keeps its own copy of the current branch and nothing of the page, so it depends
  // only on the route it is handed.
  ModalContentBuilder<QString> builder = [current](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("audit-branch-dialog"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("Branch filter"), panel);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    auto *field = new QLineEdit(current, panel);
    field->setObjectName(QStringLiteral("audit-branch-field"));
    field->setPlaceholderText(QStringLiteral("Branch ID (leave empty for all)"));
    field->setMinimumHeight(40);
    column->addWidget(field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *all = new QPushButton(QStringLiteral("All branches"), panel);
    all->setObjectName(QStringLiteral("audit-branch-all"));
    all->setProperty("variant", QStringLiteral("text"));
    auto *apply = new QPushButton(QStringLiteral("Apply"), panel);
    apply->setObjectName(QStringLiteral("audit-branch-apply"));
    apply->setProperty("variant", QStringLiteral("filled"));
    apply->setDefault(true);
    buttons->addWidget(all);
    buttons->addWidget(apply);
    column->addLayout(buttons);
    // The panel is the context of these connections, so they end with it. They hold the route by
    // reference, which means it has to live as long as the panel does.
    QObject::connect(all, &QPushButton::clicked, panel, [&route] { route.close(QString()); });
    // Apply and the return key close with the same trimmed text, so a field holding just spaces
    // means all branches, like an empty one.
    QObject::connect(apply, &QPushButton::clicked, panel, [&route, field] { route.close(trimText(field->text())); });
    QObject::connect(field, &QLineEdit::returnPressed, panel, [&route, field] { route.close(trimText(field->text())); });
    // The focus is set on a later turn of the event loop, after the builder has returned the panel
    // to the sheet. With the field as context, the call is dropped if the field is deleted first.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
    return panel;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  QCoro::Task<std::optional<QString>> shown = showAppModalSheet<QString>(this, std::move(builder), options);
  // From here on only locals are used, the container reference among them, and no member of the
  // page is read after the wait.
  const std::optional<QString> answer = co_await std::move(shown);
  if (!answer) co_return;
  container.notifier(complianceAuditFilterProvider).setBranch(*answer);
}

// F5 arrives here when no focused child has taken the key, and is used up by the refresh. Other
// keys go to QWidget, which lets them pass on to the parent.
void ComplianceAuditScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("audit-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
