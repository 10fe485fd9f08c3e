/*
 * Builds the reports home and keeps it in step with the summary provider of the chosen period. The
 * constructor lays out the lasting parts once: header, range chips and scroll area. Opening the
 * page or choosing a chip goes through watchRange, whose callback stores the value in state_ and
 * calls render. render replaces the whole scrolled body with what stateView makes of state_ and
 * the stored flags, so a change is shown by storing it and rendering again. refresh only
 * invalidates the provider and waits; the new figures arrive through the same watch.
 */
#include "tavrolinde_mobile/src/screens/reports/reports_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/reports/reports_home_sections.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace reports_screen_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

struct ReportsRangeChip {
  ReportsRange range;
  const char *key, *en, *bn;
};
// The order of the rows matters in two places: selectRange turns a chip's index into a
// ReportsRange, and the language switch takes a chip's texts from the row of the same index. The
// enum's values must therefore run 0, 1, 2 in this order, so that index 1 is thisWeek.
constexpr ReportsRangeChip kReportsRangeChips[] = {{ReportsRange::today, "reports-range-today", "Today", "আজ"},
                                                   {ReportsRange::thisWeek, "reports-range-week", "This week", "এই সপ্তাহ"},
                                                   {ReportsRange::thisMonth, "reports-range-month", "This month", "এই মাস"}};

}  // namespace reports_screen_detail

namespace repd = reports_screen_detail;

ReportsScreen::ReportsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("reports-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto *pill = new StatusPill(ConnectionStatus::mock, this);
  pill->setObjectName(QStringLiteral("reports-mock-pill"));
  // Stays hidden until render finds a summary whose isMock is set.
  pill->setVisible(false);
  mockPill_ = pill;
  auto *refreshButton = new QToolButton(this);
  refreshButton->setObjectName(QStringLiteral("reports-refresh"));
  refreshButton->setProperty("variant", QStringLiteral("icon"));
  refreshButton->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, refreshButton));
  refreshButton->setToolTip(repd::tr(bn_, "Refresh", "রিফ্রেশ"));
  refresh_ = refreshButton;
  connect(refreshButton, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("reports.refresh")); });
  header_ = new BusinessPageHeader(repd::tr(bn_, "Reports", "প্রতিবেদন"), QString(),
                                   {pill, refreshButton, new HelpAction(QStringLiteral("reports"), this)}, nullptr, this);
  outer->addWidget(header_);

  // The range chips, as the bar's bottom part.
  auto *chipRow = new QWidget(this);
  chipRow->setObjectName(QStringLiteral("reports-range-chips"));
  chipRow->setFixedHeight(56);
  auto *chips = new QHBoxLayout(chipRow);
  chips->setContentsMargins(16, 8, 16, 8);
  chips->setSpacing(8);
  for (const repd::ReportsRangeChip &entry : repd::kReportsRangeChips) {
    const ReportsRange range = entry.range;
    auto *chip = new FilterChip(repd::tr(bn_, entry.en, entry.bn), range == range_, [this, range] { selectRange(range); }, chipRow);
    chip->setObjectName(QString::fromLatin1(entry.key));
    chips->addWidget(chip);
    chips_.append(chip);
  }
  chips->addStretch(1);
  outer->addWidget(chipRow);

  area_ = new QScrollArea(this);
  area_->setObjectName(QStringLiteral("reports-body"));
  area_->setWidgetResizable(true);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(area_, 1);

  // Pull-to-refresh on the desktop.
  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 acts only while the focus is on this screen or a widget inside it, so other pages in the
  // same window don't refresh the reports.
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] { fireAndForget(refresh(), QStringLiteral("reports.refresh")); });
  addAction(f5);

  // The vertical decides the links and the line under each best seller; they follow a change of workspace.
  watch(this, container_, isMotorsProvider, [this](bool motors) {
    motors_ = motors;
    // Until watchRange has built the first body there is nothing to replace, so the flag is only
    // stored and the first render picks it up.
    if (area_->widget()) render();
  });
  watch(this, container_, hasExpiryProvider, [this](bool hasExpiry) {
    hasExpiry_ = hasExpiry;
    if (area_->widget()) render();
  });
  watch(this, container_, isNonViraroziProvider, [this](bool other) {
    // The provider answers the opposite question, so its value is turned round: false there makes
    // pharmacy_ true, and the best sellers then show their generic names.
    pharmacy_ = !other;
    if (area_->widget()) render();
  });
  // Comes after the flag watches, so that the first body is built with whatever flags they have
  // already delivered, and after area_ exists, because it renders at once.
  watchRange();
  // A language switched while the page is open: the bar's texts and the body in the new one.
  watchLocale(this, [this] {
    const bool bn = isBengaliContext(this);
    if (bn == bn_) return;
    bn_ = bn;
    header_->titleLabel()->setText(repd::tr(bn_, "Reports", "প্রতিবেদন"));
    refresh_->setToolTip(repd::tr(bn_, "Refresh", "রিফ্রেশ"));
    for (int i = 0; i < chips_.size(); ++i) {
      chips_[i]->setText(repd::tr(bn_, repd::kReportsRangeChips[i].en, repd::kReportsRangeChips[i].bn));
      chips_[i]->updateGeometry();
    }
    render();
  });
}

// Choosing the period already shown is not ignored: its watch is dropped and made again, and the
// body goes back to the placeholders until a value is delivered.
void ReportsScreen::selectRange(ReportsRange range) {
  range_ = range;
  for (int i = 0; i < chips_.size(); ++i) chips_[i]->setSelectedChip(ReportsRange(i) == range);
  watchRange();
}

void ReportsScreen::watchRange() {
  // The member of the range left behind is dropped once nothing watches it.
  delete summaryWatch_;
  summaryWatch_ = nullptr;
  // Without this the old period's figures would stand under the newly chosen chip until the first
  // value of the new one came.
  state_.reset();
  render();
  summaryWatch_ = watch(this, container_, reportSummaryProvider(range_), [this](const AsyncValue<ReportSummary> &value) {
    state_ = value;
    render();
  });
}

QCoro::Task<void> ReportsScreen::refresh() {
  // The period is read once, so that the member invalidated and the member awaited are the same.
  const ReportsRange range = range_;
  container_.invalidate(reportSummaryProvider(range));
  try {
    // No member is read after this wait, so the screen may be closed while the fetch runs. Code
    // added after it would need a QPointer check first.
    co_await readFuture(container_, reportSummaryProvider(range));
  } catch (...) {
    // The state view shows the failure; the refresh itself says nothing.
  }
}

void ReportsScreen::render() {
  const bool mock = state_ && state_->hasValue() && state_->value().isMock;
  mockPill_->setVisible(mock);
  // The offset is read while the old body is still in place and set again after the swap; the
  // first render has no body and starts at 0.
  const int scroll = area_->widget() ? area_->verticalScrollBar()->value() : 0;
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, area_);
  auto *outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget *content = stateView(body);
  outer->addWidget(PageBody::content(content, body));
  // setWidget alone would delete the old body on the spot. This render may have been started by a
  // button inside it, such as the error's "Retry", so the body is taken out first and deleted
  // later from the event loop.
  QWidget *old = area_->takeWidget();
  area_->setWidget(body);
  if (old) old->deleteLater();
  area_->verticalScrollBar()->setValue(scroll);
}

// A value in state_ decides before an error does: whenever there is one, the figures or the "No
// reports yet" view are shown, even if an error is held as well. With neither a value nor an error
// the placeholders are shown.
QWidget *ReportsScreen::stateView(QWidget *parent) {
  auto *content = new QWidget(parent);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 48);
  column->setSpacing(24);
  ReportsLinkContext links;
  links.bn = bn_;
  links.motors = motors_;
  links.hasExpiry = hasExpiry_;
  // The callback holds its own QPointer, which turns null when the router is destroyed; a link
  // then does nothing.
  links.go = [router = router_](const QString &name) {
    if (router) router->goNamed(name);
  };
  links.openSalesExport = [this] { openSalesExport(); };

  if (!state_ || (!state_->hasValue() && !state_->hasError())) {
    column->addWidget(reportsLoading(content));
  } else if (!state_->hasValue()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("wifi-off");
    setup.title = repd::tr(bn_, "Retry", "আবার চেষ্টা");
    setup.message = repd::tr(bn_, "Network unreachable. Showing cached data.", "নেটওয়ার্ক নেই। ক্যাশড ডেটা দেখানো হচ্ছে।");
    setup.actionLabel = repd::tr(bn_, "Retry", "আবার চেষ্টা");
    setup.action = [this] { fireAndForget(refresh(), QStringLiteral("reports.retry")); };
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(setup, content);
    failed->setObjectName(QStringLiteral("reports-error"));
    column->addWidget(failed);
  } else if (state_->value().transactionCount == 0) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("bar-chart");
    setup.title = repd::tr(bn_, "No reports yet", "এখনো কোনো প্রতিবেদন নেই");
    setup.message = repd::tr(bn_, "Reports populate as sales accumulate.", "বিক্রি জমা হলে প্রতিবেদন দেখা যাবে।");
    auto *empty = new EmptyState(setup, content);
    empty->setObjectName(QStringLiteral("reports-empty"));
    column->addWidget(empty);
    // A period without sales still offers the links, while the loading and error views leave them
    // out.
    column->addWidget(reportsLinks(links, content));
  } else {
    const ReportSummary &summary = state_->value();
    auto *figures = new QVBoxLayout;
    figures->setSpacing(8);
    figures->addWidget(reportsKpiGrid(summary, bn_, content));
    if (summary.salesCapReached) {
      // The totals were added up over the first 2,000 sales only: say so rather than pass them as whole.
      QLabel *note = reportsLabel(repd::tr(bn_, "Showing the first 2,000 sales", "প্রথম ২,০০০টি বিক্রয় দেখানো হচ্ছে"),
                                  kitTextTheme().bodySmall, ColorToken::warningStrong, content, QFont::Medium);
      note->setObjectName(QStringLiteral("reports-sales-cap-note"));
      figures->addWidget(note);
    }
    column->addLayout(figures);
    // Both builders return null when their part of the summary is empty, and the column then gets
    // neither a card nor the spacing around it.
    if (QWidget *sellers = reportsTopSellers(summary, bn_, pharmacy_, content)) column->addWidget(sellers);
    if (QWidget *mix = reportsPaymentMix(summary, bn_, content)) column->addWidget(mix);
    column->addWidget(reportsLinks(links, content));
  }
  column->addStretch(1);
  return content;
}

void ReportsScreen::openSalesExport() {
  // The links replace the place with goNamed, while this pushes, so the home stays underneath the
  // export page.
  if (router_) router_->push(QStringLiteral("/home/reports"), SalesReportExportPage{});
}

}  // namespace tavro
