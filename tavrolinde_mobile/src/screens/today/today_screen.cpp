/*
 * Assembles the landing page and keeps it in step with its providers. The constructor builds the
 * fixed frame, with an empty holder for each data section, then watches the providers and the
 * locale; the callbacks lead to showHeader, showSections or both, which read the current values
 * from the container. showSections compares them with shown_, the record of what stands now, and
 * has place swap the content of the holders whose data changed. refresh touches no widget: it
 * invalidates providers, and the watches bring the result to the screen.
 */
#include "tavrolinde_mobile/src/screens/today/today_screen.h"
#include "tavrolinde_mobile/src/screens/today/today_screen_p.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/today/today_header_p.h"
#include "tavrolinde_mobile/src/screens/today/today_kpi_grid.h"
#include "tavrolinde_mobile/src/screens/today/today_money_section.h"
#include "tavrolinde_mobile/src/widgets/today_parts_p.h"
#include "tavrolinde_mobile/src/screens/today/today_top_lists.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/catalog_sync_banner.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/ambient_background.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace today_screen_detail {

// Recovers the typed API error by rethrowing the unwrapped exception and catching it by type. A
// null pointer or an exception of another type ends in a default ErrorValue, so the panel still
// has something to word.
ErrorValue errorValueOf(std::exception_ptr error) {
  const std::exception_ptr inner = unwrapProviderError(error);
  try {
    if (inner) std::rethrow_exception(inner);
  } catch (const ApiErrorException &failure) {
    return ErrorValue(failure.error());
  } catch (...) {
  }
  return ErrorValue();
}

// The layout set here is the one place() adds content to, so a holder has to keep it.
QWidget *holder(const char *key, QWidget *parent) {
  auto *made = new QWidget(parent);
  made->setObjectName(QString::fromLatin1(key));
  auto *layout = new QVBoxLayout(made);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return made;
}

}  // namespace today_screen_detail

namespace tsd = today_screen_detail;

// Text, support advice and button all follow from the one ErrorValue. At most one of the two
// callbacks is used: the matching case moves it into the setup, and ErrorAction::none leaves both
// label and action unset.
QWidget *todayMetricsErrorPanel(std::exception_ptr error, bool bengali, std::function<void()> retry,
                                std::function<void()> signIn, QWidget *parent) {
  const ErrorValue value = tsd::errorValueOf(error);
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("exclamation-triangle");
  setup.title = trEnBn(bengali, QStringLiteral("Couldn't load today's metrics"), QStringLiteral("আজকের হিসাব লোড করা যায়নি"));
  QString message = humanErrorText(value, bengali);
  if (shouldOfferSupport(value)) {
    message += QLatin1Char('\n') + trEnBn(bengali, QStringLiteral("If this keeps happening, contact support."),
                                          QStringLiteral("বারবার এমন হলে সহায়তায় যোগাযোগ করুন।"));
  }
  setup.message = message;
  switch (errorActionFor(value)) {
    case ErrorAction::signIn:
      setup.actionLabel = trEnBn(bengali, QStringLiteral("Sign in again"), QStringLiteral("আবার সাইন ইন করুন"));
      setup.action = std::move(signIn);
      break;
    case ErrorAction::retry:
      setup.actionLabel = trEnBn(bengali, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
      setup.action = std::move(retry);
      break;
    case ErrorAction::none:
      break;
  }
  setup.tone = EmptyTone::danger;
  auto *panel = new EmptyState(setup, parent);
  panel->setObjectName(QStringLiteral("today-metrics-error"));
  panel->setMinimumHeight(280);
  return panel;
}

// The order of the steps matters. The header and the holders exist before the watches are
// registered, because the callbacks write straight into them, and the fade is connected before the
// first show starts the entrance, which may finish at once.
TodayScreen::TodayScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), entrance_(new TodayEntrance(this)) {
  setObjectName(QStringLiteral("today-screen"));
  // Lets the page itself hold the keyboard focus, so F5 can reach keyPressEvent when no child has
  // it.
  setFocusPolicy(Qt::StrongFocus);
  repaintOnThemeChange(this);
  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("today-scroll"));
  // The column follows the viewport's width, so a narrower page lays the sections out again rather
  // than scrolling sideways.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setAutoFillBackground(false);
  column_ = new QWidget(scroll_);
  column_->setObjectName(QStringLiteral("today-column"));
  column_->setAutoFillBackground(false);
  auto *layout = new QVBoxLayout(column_);
  layout->setContentsMargins(0, 0, 0, 32);
  layout->setSpacing(4);
  // The pointer turns null with the screen's destruction, so a refresh requested after that does
  // nothing.
  const QPointer<TodayScreen> self(this);
  header_ = new TodayHeader(container_, router_, [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("today.refresh"));
  }, column_);
  layout->addWidget(header_);
  layout->addWidget(new CatalogSyncBanner(container_, column_));
  layout->addWidget(new TodayQuickActions(container_, router_, column_));
  kpiHolder_ = tsd::holder("today-kpi-area", column_);
  kpiHolder_->layout()->setContentsMargins(0, 12, 0, 0);
  layout->addWidget(kpiHolder_);
  moneyHolder_ = tsd::holder("today-money-area", column_);
  layout->addWidget(moneyHolder_);
  sellersHolder_ = tsd::holder("today-top-sellers-area", column_);
  layout->addWidget(sellersHolder_);
  cashiersHolder_ = tsd::holder("today-top-cashiers-area", column_);
  layout->addWidget(cashiersHolder_);
  // Takes the spare height, so a short page keeps its sections together at the top.
  layout->addStretch(1);
  scroll_->setWidget(column_);
  // setWidget turns the column's own fill on; the mesh and the page's ground show through it instead.
  column_->setAutoFillBackground(false);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(new AmbientBackground(scroll_, 0.7, this));

  // The whole column fades in with the entrance; the effect goes once it is done.
  fade_ = new QGraphicsOpacityEffect(column_);
  fade_->setOpacity(0.0);
  // The column owns the effect from here on; fade_ only borrows it.
  column_->setGraphicsEffect(fade_);
  connect(entrance_, &TodayEntrance::progressed, this, [this](double t) { followEntrance(t); });

  // The configuration and the session feed only the header, the metrics feed header and sections,
  // and the two flags below feed only the sections. A provider newly read in showHeader or
  // showSections needs a watch here too, or its changes stay unseen until something else triggers
  // a redraw.
  watch(this, container_, siteConfigProvider, [this](const auto &) { showHeader(); });
  watch(this, container_, sessionProvider, [this](const auto &) { showHeader(); });
  watch(this, container_, todayMetricsProvider, [this](const auto &) {
    showHeader();
    showSections();
  });
  watch(this, container_, hasExpiryProvider, [this](bool) { showSections(); });
  watch(this, container_, isNonViraroziProvider, [this](bool) { showSections(); });
  watchLocale(this, [this] {
    showHeader();
    showSections();
  });
  showHeader();
  showSections();
}

void TodayScreen::paintEvent(QPaintEvent *) {
  // The page's own ground under the decorative mesh, which is transparent between its blobs.
  QPainter painter(this);
  // The colour is looked up at each paint, so the repaint that follows a theme change picks up the
  // new one.
  painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::bg));
}

void TodayScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  entrance_->start();
}

void TodayScreen::followEntrance(double t) {
  if (!fade_) return;
  if (t >= 1.0) {
    // Setting a null effect deletes the old one, so fade_ has to be cleared along with it. The
    // check at the top then ignores any later progress, and the column is painted directly again.
    column_->setGraphicsEffect(nullptr);
    fade_ = nullptr;
    return;
  }
  fade_->setOpacity(todayDecelerate(t));
}

void TodayScreen::showHeader() {
  header_->showFigures(container_.read(siteConfigProvider), container_.read(sessionProvider), container_.read(todayMetricsProvider));
}

// Swaps a holder's content. The sections are built with the holder as their parent, so the new
// content is already among the children found here and must be skipped. Null content hides the
// whole holder, which also takes its spacing out of the column.
void TodayScreen::place(QWidget *holder, QWidget *content) {
  for (QWidget *old : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    if (old == content) continue;
    // Hidden at once, deleted after the event that replaced it.
    old->hide();
    old->deleteLater();
  }
  holder->setVisible(content != nullptr);
  if (content) holder->layout()->addWidget(content);
}

void TodayScreen::showSections() {
  const bool bn = isBengaliContext(this);
  const AsyncValue<TodayMetrics> metrics = container_.read(todayMetricsProvider);
  const bool pharmacy = !container_.read(isNonViraroziProvider);
  const bool hasExpiry = container_.read(hasExpiryProvider);
  // Each section is rebuilt only when what it shows changed: a branch change that moves the key figures
  // keeps the top sellers and cashiers standing, and rebuilding those dozens of cards was most of its frame.
  const std::optional<Shown> before = shown_;
  // The first call, with nothing recorded yet, and a change of language or of either flag count as
  // a change for every slice, so all four sections are built again.
  const bool sameContext = before && before->bengali == bn && before->hasExpiry == hasExpiry && before->pharmacy == pharmacy;
  // Takes a function that picks the part of the day a section depends on, and tells whether that
  // part is the same as before. A move between loading, value and error counts as a change.
  const auto unchanged = [&](auto slice) {
    if (!sameContext) return false;
    const AsyncValue<TodayMetrics> &was = before->metrics;
    if (metrics.hasValue() && !metrics.hasError() && was.hasValue() && !was.hasError()) {
      return slice(metrics.value()) == slice(was.value());
    }
    const bool stillLoading = !metrics.hasValue() && !metrics.hasError() && !was.hasValue() && !was.hasError();
    // Exception pointers are equal only when they refer to the same exception object, so a retry
    // that fails with a newly thrown error rebuilds the panel even if its text is the same.
    const bool sameError = metrics.hasError() && was.hasError() && metrics.error() == was.error();
    return stillLoading || sameError;
  };
  // The slice here is the whole day: if nothing differs, no section is touched and the record
  // stays as it is.
  if (unchanged([](const TodayMetrics &day) -> const TodayMetrics & { return day; })) return;
  // The record is replaced before the sections are built. The comparisons below still see the
  // earlier state because before is a copy, not a reference to shown_.
  shown_ = Shown{metrics, bn, hasExpiry, pharmacy};
  const QPointer<Router> router = router_;
  const auto push = [router](QString location) {
    return [router, location] {
      if (router) pushLater(router, location);
    };
  };

  // The key figures read neither the lists nor the money by method.
  const auto figures = [](TodayMetrics day) {
    day.topSellers.clear();
    day.topCashiers.clear();
    day.moneyToday.reset();
    return day;
  };
  if (!unchanged(figures)) showFigures(metrics, bn, hasExpiry, pharmacy);

  TodayMoneyActions money;
  money.openReports = [router] {
    if (router) goLater(router, QStringLiteral("/home/reports"));
  };
  money.openDueBook = push(QStringLiteral("/home/customers/due-book"));
  money.openExpenses = push(QStringLiteral("/home/expenses"));
  // A slice must cover whatever its section reads from the day; a section that starts reading
  // another field needs a wider slice, or it will show stale data.
  if (!unchanged([](const TodayMetrics &day) { return day.moneyToday; })) {
    place(moneyHolder_, todayMoneySection(metrics, bn, money, moneyHolder_));
  }
  if (!unchanged([](const TodayMetrics &day) -> const QList<TopSeller> & { return day.topSellers; })) {
    place(sellersHolder_, todayTopSellersSection(metrics, bn, pharmacy, sellersHolder_));
  }
  if (!unchanged([](const TodayMetrics &day) -> const QList<TopCashier> & { return day.topCashiers; })) {
    place(cashiersHolder_, todayTopCashiersSection(metrics, bn, cashiersHolder_));
  }
}

void TodayScreen::showFigures(const AsyncValue<TodayMetrics> &metrics, bool bn, bool hasExpiry, bool pharmacy) {
  const QPointer<Router> router = router_;
  ProviderContainer *container = &container_;
  const auto go = [router](QString location) {
    return [router, location] {
      if (router) goLater(router, location);
    };
  };
  QWidget *kpis = nullptr;
  // Metrics that carry both a value and an error go to the failure panel, not to the figures of
  // the earlier load.
  if (metrics.hasValue() && !metrics.hasError()) {
    TodayKpiActions actions;
    actions.openSales = go(QStringLiteral("/home/sales"));
    actions.drillLowStock = [router, container] {
      // The inventory opens already filtered.
      container->set(inventoryFilterProvider, InventoryFilter::lowStock);
      if (router) goLater(router, QStringLiteral("/home/inventory"));
    };
    // The path is looked up by route name while the cards are built, not at the tap. Without a
    // router it is empty, but then the callback does not navigate either.
    actions.openExpiring = go(router ? router->locationFor(QStringLiteral("expiring-soon")) : QString());
    actions.openRx = go(QStringLiteral("/home/rx"));
    actions.openBranches = go(QStringLiteral("/home/branches"));
    TodayKpiContext context;
    context.bengali = bn;
    context.hasExpiry = hasExpiry;
    context.pharmacy = pharmacy;
    kpis = todayKpiGrid(todayKpiCards(metrics.value(), context, actions), entrance_, kpiHolder_);
  } else if (metrics.hasError()) {
    const QPointer<TodayScreen> self(this);
    kpis = todayMetricsErrorPanel(
        metrics.error(), bn,
        [self] {
          if (self) fireAndForget(self->refresh(), QStringLiteral("today.refresh"));
        },
        [container] {
          // The adapter lives in the container: the sign-out outlasts this panel.
          fireAndForget(container->read(sessionAdapterProvider)->signOut(), QStringLiteral("today.sign-out"));
        },
        kpiHolder_);
  } else {
    kpis = todayKpiGridSkeleton(kpiHolder_);
  }
  place(kpiHolder_, kpis);
}

// Both providers are invalidated before the wait, yet only the metrics are awaited, so the task
// can end while the configuration is still loading. Nothing after the suspension touches a member
// of the screen.
QCoro::Task<void> TodayScreen::refresh() {
  ProviderContainer &container = container_;
  container.invalidate(todayMetricsProvider);
  container.invalidate(siteConfigProvider);
  try {
    (void)co_await readFuture(container, todayMetricsProvider);
  } catch (...) {
    // The key figures show the failure.
  }
}

void TodayScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    // Returning without the base call leaves the event accepted, so F5 does not travel on to the
    // parent widget.
    fireAndForget(refresh(), QStringLiteral("today.refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
