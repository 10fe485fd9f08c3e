/*
 * Shows a web shop's figures for a chosen range as a scrolling page of section cards. The
 * constructor builds the cards once; after that followAll ties them to the providers of the
 * current range, and followSection swaps a card's body as its answer moves through loading, error,
 * empty and data. Range, order and language changes replace the watches, because range and texts
 * are captured when a watch is made. Top products have a watch of their own, since they also
 * depend on the order. The geography section is made late, when reachGeo finds it near the visible
 * part, and from then on is told of new ranges directly.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_screen_p.h"

#include "tavrolinde_mobile/src/screens/reports/analytics/geo_section_p.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_widgets_p.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace storefront_screen_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// The order here is the order of the chips from left to right. A range added to it needs a case in
// rangeLabel too, or its chip has an empty text.
constexpr AnalyticsRange kRanges[] = {AnalyticsRange::d7, AnalyticsRange::d30, AnalyticsRange::d90, AnalyticsRange::d365};

QString rangeLabel(AnalyticsRange range, bool bn) {
  switch (range) {
    case AnalyticsRange::d7: return tr(bn, "7 days", "৭ দিন");
    case AnalyticsRange::d30: return tr(bn, "30 days", "৩০ দিন");
    case AnalyticsRange::d90: return tr(bn, "90 days", "৯০ দিন");
    case AnalyticsRange::d365: return tr(bn, "1 year", "১ বছর");
  }
  return {};
}

// The section's body follows its provider: loading bars, the error with its retry, the empty body or the data.
template <class T, class Listenable, class Invalidate, class IsEmpty, class MakeEmpty, class MakeData>
ProviderWatch *followSection(QObject *owner, ProviderContainer &container, SaSectionCard *card, int lines, const Listenable &listenable,
                             Invalidate invalidate, IsEmpty isEmpty, MakeEmpty makeEmpty, MakeData makeData) {
  // The card is held by a guarded pointer because the callback may run after it has been
  // destroyed. The container is held by plain address and must outlive the watch.
  const QPointer<SaSectionCard> target(card);
  ProviderContainer *c = &container;
  return watch(owner, container, listenable, [target, c, lines, invalidate, isEmpty, makeEmpty, makeData](const AsyncValue<T> &state) {
    if (!target) return;
    // The order of the tests matters: value() is read only after loading and error are ruled out,
    // so isEmpty and makeData get a real answer.
    if (state.isLoading()) {
      target->setBody(new SaSectionLoading(lines, target));
    } else if (state.hasError()) {
      // The retry invalidates the provider the section was followed with. The callable is copied
      // into the error body, so it doesn't depend on this watch staying alive.
      target->setBody(new SaSectionError([c, invalidate] { invalidate(*c); }, target));
    } else if (isEmpty(state.value())) {
      target->setBody(makeEmpty(target.data()));
    } else {
      target->setBody(makeData(state.value(), target.data()));
    }
  });
}

// Returns the box and not its layout. Callers that need addSpacing cast box->layout() back to
// QVBoxLayout, which holds because this function makes no other kind.
QWidget *column(QWidget *parent, int spacing = 0) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return box;
}

}  // namespace storefront_screen_detail

namespace ssd = storefront_screen_detail;

QString StorefrontAnalyticsScreen::funnelStepLabel(const QString &code, bool bn) {
  // The codes are matched exactly. An unknown one is returned unchanged at the end, so a step the
  // page has no text for still appears in the funnel.
  if (code == QLatin1String("sessions")) return ssd::tr(bn, "Sessions", "সেশন");
  if (code == QLatin1String("product_views")) return ssd::tr(bn, "Product views", "পণ্য ভিউ");
  if (code == QLatin1String("add_to_carts")) return ssd::tr(bn, "Add to cart", "কার্টে যোগ");
  if (code == QLatin1String("begin_checkouts")) return ssd::tr(bn, "Checkouts started", "চেকআউট শুরু");
  if (code == QLatin1String("purchases")) return ssd::tr(bn, "Purchases", "ক্রয়");
  return code;
}

StorefrontAnalyticsScreen::StorefrontAnalyticsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : ReportPage(container, router, QStringLiteral("storefront-analytics-screen"), QStringLiteral("Website analytics"),
                 QString::fromUtf8("ওয়েবসাইট অ্যানালিটিক্স"), parent) {
  const bool bn = bengali();
  list_ = new QScrollArea(this);
  list_->setObjectName(QStringLiteral("sa-list"));
  list_->setWidgetResizable(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area resizes this panel to its own width, and PageBody::content places the column
  // inside it. The event filter below watches this outer panel, which is what grows and shrinks
  // with the sections.
  auto *content = new TonePanel(ColorToken::bg, std::nullopt, 0, list_);
  auto *outer = new QVBoxLayout(content);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *inner = new QWidget(content);
  column_ = new QVBoxLayout(inner);
  column_->setContentsMargins(16, 16, 16, 32);
  column_->setSpacing(16);
  outer->addWidget(PageBody::content(inner, content));
  list_->setWidget(content);
  // The box gets its layout here, before buildRangeChips, which fills that layout and expects it
  // to exist.
  rangeChips_ = ssd::column(inner, 8);
  column_->addWidget(rangeChips_);
  // Each starts on its loading body, so the page has its loading height from its first layout.
  overview_ = new SaSectionCard(ssd::tr(bn, "Overview", "সারসংক্ষেপ"), new SaSectionLoading(4), inner);
  sales_ = new SaSectionCard(ssd::tr(bn, "Sales trend", "বিক্রয় প্রবণতা"), new SaSectionLoading(3), inner);
  funnel_ = new SaSectionCard(ssd::tr(bn, "Conversion funnel", "রূপান্তর ফানেল"), new SaSectionLoading(5), inner);
  products_ = new SaSectionCard(ssd::tr(bn, "Top products", "শীর্ষ পণ্য"), new SaSectionLoading(4), inner);
  searches_ = new SaSectionCard(ssd::tr(bn, "Top searches", "শীর্ষ অনুসন্ধান"), new SaSectionLoading(3), inner);
  // This card starts with no body because its placeholder takes the card as its parent, and the
  // card must exist first.
  geoCard_ = new SaSectionCard(ssd::tr(bn, "By country", "দেশ অনুযায়ী"), nullptr, inner);
  overview_->setObjectName(QStringLiteral("sa-overview"));
  sales_->setObjectName(QStringLiteral("sa-sales"));
  funnel_->setObjectName(QStringLiteral("sa-funnel-section"));
  products_->setObjectName(QStringLiteral("sa-top-products"));
  searches_->setObjectName(QStringLiteral("sa-top-searches"));
  geoCard_->setObjectName(QStringLiteral("sa-geo"));
  // Until the section comes within reach of the view it waits with a placeholder and asks nothing.
  geoCard_->setBody(new SaSectionLoading(4, geoCard_));
  // The list sets the order on the page. Geography has to stay last of the sections, or at least
  // below what should load first, because reachGeo adds up the heights of the widgets standing
  // before it. The casts give the initializer list one common type.
  for (QWidget *section : {static_cast<QWidget *>(overview_), static_cast<QWidget *>(sales_), static_cast<QWidget *>(funnel_),
                           static_cast<QWidget *>(products_), static_cast<QWidget *>(searches_), static_cast<QWidget *>(geoCard_)}) {
    column_->addWidget(section);
  }
  column_->addStretch(1);
  // The toggle and its line are made once and handed to the card header. Later only the chips
  // inside are replaced, so the card needn't be told again.
  sortToggle_ = new QWidget(products_);
  auto *sortLine = new QHBoxLayout(sortToggle_);
  sortLine->setContentsMargins(0, 0, 0, 0);
  sortLine->setSpacing(4);
  products_->setHeaderControl(sortToggle_);
  setBody(list_);
  buildRangeChips();
  buildSortToggle();
  refresh_ = new QAction(ssd::tr(bn, "Refresh", "রিফ্রেশ"), this);
  refresh_->setObjectName(QStringLiteral("sa-refresh"));
  refresh_->setShortcut(QKeySequence::Refresh);
  // The shortcut works while the focus is on the page or on a widget within it. The action must
  // also be added to the page, as below, for Qt to consider the shortcut at all.
  refresh_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(refresh_);
  connect(refresh_, &QAction::triggered, this, [this] { refresh(); });
  // Scrolling is one of three triggers for the geography section; the resize filter and the first
  // timer cover the cases in which nobody scrolls.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { reachGeo(); });
  list_->viewport()->installEventFilter(this);
  content->installEventFilter(this);
  // Called after the cards, the chips and the header control exist, because the watches write into
  // those cards.
  followAll();
  // A language switched while the page is open: its sections are made again from the answers held, on the
  // range and order chosen, nothing asked of the server again (the geography section follows on its own).
  followLanguage([this] {
    // Titles are changed in place, while chips and bodies are made again, as their texts are fixed
    // at creation. The language is read afresh here; the outer bn still holds the value from
    // construction.
    const bool bn = bengali();
    overview_->setTitle(ssd::tr(bn, "Overview", "সারসংক্ষেপ"));
    sales_->setTitle(ssd::tr(bn, "Sales trend", "বিক্রয় প্রবণতা"));
    funnel_->setTitle(ssd::tr(bn, "Conversion funnel", "রূপান্তর ফানেল"));
    products_->setTitle(ssd::tr(bn, "Top products", "শীর্ষ পণ্য"));
    searches_->setTitle(ssd::tr(bn, "Top searches", "শীর্ষ অনুসন্ধান"));
    geoCard_->setTitle(ssd::tr(bn, "By country", "দেশ অনুযায়ী"));
    refresh_->setText(ssd::tr(bn, "Refresh", "রিফ্রেশ"));
    buildRangeChips();
    buildSortToggle();
    followAll();
  });
  // After the first layout: a tall window shows the geography section at once.
  QTimer::singleShot(0, this, [self = QPointer<StorefrontAnalyticsScreen>(this)] {
    if (self) self->reachGeo();
  });
}

// The watches go in the destructor body, while the cards still exist. The base destructor deletes
// the child widgets only after that, so no watch is left to reach a page half taken down.
StorefrontAnalyticsScreen::~StorefrontAnalyticsScreen() {
  qDeleteAll(watches_);
  delete productsWatch_;
}

void StorefrontAnalyticsScreen::buildRangeChips() {
  const bool bn = bengali();
  QLayout *layout = rangeChips_->layout();
  // takeAt passes the layout item to the caller, so it is deleted here; that does not delete its
  // widget. The widget is hidden at once, to not show beside its successor, and deleted later,
  // since it may be the parent of the chip now being handled.
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  auto *caption = reportsLabel(ssd::tr(bn, "Range", "সময়সীমা"), kitTextTheme().labelMedium, ColorToken::fgMuted, rangeChips_);
  layout->addWidget(caption);
  auto *chips = new QWidget(rangeChips_);
  auto *line = new QHBoxLayout(chips);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  const QPointer<StorefrontAnalyticsScreen> self(this);
  for (const AnalyticsRange range : ssd::kRanges) {
    // The mark is set from range_ at the time of building, so a new choice shows only after the
    // chips are built again.
    auto *chip = new FilterChip(ssd::rangeLabel(range, bn), range == range_, [self, range] {
      // The change waits for the next turn of the event loop, so that the pressed chip has
      // finished its own handler before setRange replaces it. The page is checked at the press and
      // again when the timer fires, as it may go away in between.
      if (self) QTimer::singleShot(0, self, [self, range] {
          if (self) self->setRange(range);
        });
    }, chips);
    chip->setObjectName(QStringLiteral("sa-range-") + analyticsRangeWire(range));
    line->addWidget(chip);
  }
  line->addStretch(1);
  layout->addWidget(chips);
}

void StorefrontAnalyticsScreen::buildSortToggle() {
  const bool bn = bengali();
  QLayout *line = sortToggle_->layout();
  // Emptied in the same way as the range chips, though here the chips lie directly in the line,
  // with no box between.
  while (QLayoutItem *item = line->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const QPointer<StorefrontAnalyticsScreen> self(this);
  for (const ProductSort sort : {ProductSort::views, ProductSort::purchases}) {
    const QString label = sort == ProductSort::views ? ssd::tr(bn, "By views", "ভিউ অনুযায়ী") : ssd::tr(bn, "By purchases", "ক্রয় অনুযায়ী");
    auto *chip = new FilterChip(label, sort == sort_, [self, sort] {
      // Deferred for the same reason as the range: setSort rebuilds the very chips that call it.
      if (self) QTimer::singleShot(0, self, [self, sort] {
          if (self) self->setSort(sort);
        });
    }, sortToggle_);
    chip->setObjectName(QStringLiteral("sa-sort-") + productSortWire(sort));
    chip->setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
    line->addWidget(chip);
  }
}

void StorefrontAnalyticsScreen::setRange(AnalyticsRange range) {
  // Pressing the active chip ends here, which spares the rebuilding of all sections and their
  // watches.
  if (range == range_) return;
  // range_ is stored first because both buildRangeChips and followAll read it.
  range_ = range;
  buildRangeChips();
  followAll();
  // The geography section isn't among the watches, so it must be told separately. If it has not
  // been made yet, nothing is lost: reachGeo creates it with the range_ of that moment.
  if (geo_) geo_->setRange(range_);
}

void StorefrontAnalyticsScreen::setSort(ProductSort sort) {
  if (sort == sort_) return;
  sort_ = sort;
  buildSortToggle();
  // The order touches no other provider, so the other sections keep their watches and bodies.
  followTopProducts();
}

// Drops the held answers for the chosen range, and for top products also the chosen order. Nothing
// is rebuilt here: the existing watches carry the new states into the cards. Answers held for
// other ranges stay as they are. A new section needs its provider added to this list.
void StorefrontAnalyticsScreen::refresh() {
  const AnalyticsRange range = range_;
  container_.invalidate(analyticsOverviewProvider(range));
  container_.invalidate(analyticsSalesProvider(range));
  container_.invalidate(analyticsFunnelProvider(range));
  container_.invalidate(analyticsTopProductsProvider(TopProductsKey{range, sort_}));
  container_.invalidate(analyticsSearchTermsProvider(range));
  container_.invalidate(analyticsGeoProvider(range));
}

void StorefrontAnalyticsScreen::reachGeo() {
  // geo_ being set ends the matter, so the section is made at most once through repeated scrolls
  // and resizes. While the viewport isn't visible its geometry says nothing, and the decision is
  // left to a later call.
  if (geo_ || !geoCard_ || !list_ || !list_->viewport()->isVisible()) return;
  // The lower edge of the view in content coordinates: scrolled by 900 in a view 600 high, it lies
  // at 1500.
  const int shownBottom = list_->verticalScrollBar()->value() + list_->viewport()->height();
  // Where the section stands, or will once the sections above have their own heights: a first layout
  // can squeeze them all into the view for a moment.
  const int width = geoCard_->width() > 0 ? geoCard_->width() : list_->viewport()->width();
  // The sum starts at the top margin and adds a height and a gap for each widget above. With a
  // margin and gaps of 16, chips wanting 60 and one card wanting 300, it comes to 16 + 76 + 316 =
  // 408.
  int expected = column_->contentsMargins().top();
  for (int i = 0; i < column_->count(); ++i) {
    QWidget *above = column_->itemAt(i)->widget();
    if (above == geoCard_) break;
    if (!above) continue;
    // Wrapped text makes the height depend on the width, so heightForWidth is asked where it is
    // supported, and the size hint serves otherwise.
    expected += (above->hasHeightForWidth() ? above->heightForWidth(width) : above->sizeHint().height()) + column_->spacing();
  }
  // The larger of the two positions counts. While the layout is still squeezed the sum is larger
  // and holds the section back; once it has settled, the real position can be the larger one.
  const int top = std::max(expected, geoCard_->mapTo(list_->widget(), QPoint(0, 0)).y());
  if (top > shownBottom + kReachMargin) return;
  geo_ = new GeoSection(container_, range_, geoCard_);
  geoCard_->setBody(geo_);
}

bool StorefrontAnalyticsScreen::eventFilter(QObject *watched, QEvent *event) {
  // A taller view, or sections that shrank, may bring the geography section within reach unscrolled.
  if (list_ && (watched == list_->viewport() || watched == list_->widget()) && event->type() == QEvent::Resize) {
    // The check runs after the resize has been dealt with, when the children have their new
    // places. Measured inside the event, the positions could still be the old ones.
    QTimer::singleShot(0, this, [self = QPointer<StorefrontAnalyticsScreen>(this)] {
      if (self) self->reachGeo();
    });
  }
  // The event is only observed. It goes on to the base class, so the viewport and the panel still
  // receive their resize.
  return ReportPage::eventFilter(watched, event);
}

void StorefrontAnalyticsScreen::followAll() {
  // The old watches go before new ones are made. Otherwise a late answer for the former range
  // could overwrite a card that already follows the new one.
  qDeleteAll(watches_);
  watches_.clear();
  const bool bn = bengali();
  const AnalyticsRange range = range_;
  const auto money = [bn](qint64 minor) { return reportMoney(minor, bn); };
  const QString metricsWillAppear =
      ssd::tr(bn, "Metrics will appear here after visitors browse your website.", "দর্শকরা আপনার ওয়েবসাইট ব্রাউজ করলে এখানে পরিমাপ দেখা যাবে।");

  watches_ << ssd::followSection<AnalyticsOverview>(
      this, container_, overview_, 4, analyticsOverviewProvider(range), [range](ProviderContainer &c) { c.invalidate(analyticsOverviewProvider(range)); },
      [](const AnalyticsOverview &o) { return o.current.sessions == 0 && o.current.orders == 0 && o.current.pageViews == 0; },
      [bn, metricsWillAppear](QWidget *parent) -> QWidget * {
        EmptyState::Setup setup;
        setup.icon = QStringLiteral("shop-window");
        setup.title = ssd::tr(bn, "No website activity yet", "এখনো কোনো ওয়েবসাইট কার্যকলাপ নেই");
        setup.message = metricsWillAppear;
        setup.tone = EmptyTone::neutral;
        auto *empty = new EmptyState(setup, parent);
        empty->setObjectName(QStringLiteral("sa-overview-empty"));
        return empty;
      },
      [bn, money](const AnalyticsOverview &o, QWidget *parent) -> QWidget * {
        const OverviewMetrics &now = o.current;
        const std::optional<OverviewMetrics> &was = o.previous;
        // Gives one figure of the previous period, or nothing when there is no such period, so a
        // tile can tell "no comparison" from a former value of zero. Counts, money and percentages
        // all become double for the tiles. It refers to the answer by reference and is used up
        // within this call.
        const auto prev = [&was](auto pick) -> std::optional<double> {
          if (!was) return std::nullopt;
          return double(pick(*was));
        };
        QWidget *box = ssd::column(parent);
        auto *layout = static_cast<QVBoxLayout *>(box->layout());
        auto *revenue = new SaKpiPrimaryTile(ssd::tr(bn, "Revenue", "রাজস্ব"), money(now.revenueMinor), double(now.revenueMinor),
                                             prev([](const OverviewMetrics &m) { return m.revenueMinor; }), box);
        revenue->setObjectName(QStringLiteral("sa-kpi-revenue"));
        layout->addWidget(revenue, 0, Qt::AlignLeft);
        if (was) {
          layout->addSpacing(4);
          QLabel *vs = reportsLabel(ssd::tr(bn, "vs previous period", "পূর্ববর্তী সময়ের তুলনায়"), kitTextTheme().bodySmall, ColorToken::fgMuted, box);
          vs->setObjectName(QStringLiteral("sa-vs-previous"));
          layout->addWidget(vs);
        }
        layout->addSpacing(12);
        QList<QWidget *> primary{
            new SaKpiPrimaryTile(ssd::tr(bn, "Orders", "অর্ডার"), QString::number(now.orders), double(now.orders),
                                 prev([](const OverviewMetrics &m) { return m.orders; })),
            new SaKpiPrimaryTile(ssd::tr(bn, "Conversion rate", "রূপান্তর হার"), saPercent(now.conversionRatePct, 2), now.conversionRatePct,
                                 prev([](const OverviewMetrics &m) { return m.conversionRatePct; })),
            new SaKpiPrimaryTile(ssd::tr(bn, "Sessions", "সেশন"), QString::number(now.sessions), double(now.sessions),
                                 prev([](const OverviewMetrics &m) { return m.sessions; })),
            new SaKpiPrimaryTile(ssd::tr(bn, "Unique visitors", "অনন্য দর্শক"), QString::number(now.uniqueVisitors), double(now.uniqueVisitors),
                                 prev([](const OverviewMetrics &m) { return m.uniqueVisitors; }))};
        // Paired with the tiles by index. A tile added to the list needs a name at the same place,
        // or the loop reads past the end of this array.
        const char *names[] = {"sa-kpi-orders", "sa-kpi-conversion", "sa-kpi-sessions", "sa-kpi-visitors"};
        for (int i = 0; i < primary.size(); ++i) primary[i]->setObjectName(QString::fromLatin1(names[i]));
        layout->addWidget(new SaWrapGrid(2, primary, box));
        layout->addSpacing(16);
        layout->addWidget(reportsLabel(ssd::tr(bn, "More metrics", "আরও পরিমাপ"), kitTextTheme().labelMedium, ColorToken::fgMuted, box, QFont::DemiBold));
        layout->addSpacing(8);
        QList<QWidget *> compact{new SaKpiCompactTile(ssd::tr(bn, "Page views", "পেজ ভিউ"), QString::number(now.pageViews)),
                                 new SaKpiCompactTile(ssd::tr(bn, "Product views", "পণ্য ভিউ"), QString::number(now.productViews)),
                                 new SaKpiCompactTile(ssd::tr(bn, "Searches", "অনুসন্ধান"), QString::number(now.searches)),
                                 new SaKpiCompactTile(ssd::tr(bn, "Add to cart", "কার্টে যোগ"), QString::number(now.addToCarts)),
                                 new SaKpiCompactTile(ssd::tr(bn, "Checkouts started", "চেকআউট শুরু"), QString::number(now.beginCheckouts)),
                                 new SaKpiCompactTile(ssd::tr(bn, "Returning rate", "ফিরে আসার হার"), saPercent(now.returningRatePct, 1)),
                                 new SaKpiCompactTile(ssd::tr(bn, "Avg. order value", "গড় অর্ডার মূল্য"), money(now.aovMinor()))};
        // The name goes to whichever tile is last, so the average order value has to stay at the
        // end of the list.
        compact.last()->setObjectName(QStringLiteral("sa-kpi-aov"));
        layout->addWidget(new SaWrapGrid(3, compact, box));
        return box;
      });

  watches_ << ssd::followSection<SalesReport>(
      this, container_, sales_, 3, analyticsSalesProvider(range), [range](ProviderContainer &c) { c.invalidate(analyticsSalesProvider(range)); },
      [](const SalesReport &s) { return s.isEmpty(); }, [metricsWillAppear](QWidget *parent) -> QWidget * { return saEmptyLine(metricsWillAppear, parent); },
      [bn, money](const SalesReport &s, QWidget *parent) -> QWidget * {
        QWidget *box = ssd::column(parent);
        auto *layout = static_cast<QVBoxLayout *>(box->layout());
        QList<QWidget *> tiles{new SaKpiCompactTile(ssd::tr(bn, "Revenue", "রাজস্ব"), money(s.totalGrossMinor)),
                               new SaKpiCompactTile(ssd::tr(bn, "Orders", "অর্ডার"), QString::number(s.orders)),
                               new SaKpiCompactTile(ssd::tr(bn, "Avg. order value", "গড় অর্ডার মূল্য"), money(s.aovMinor))};
        layout->addWidget(new SaWrapGrid(3, tiles, box));
        layout->addSpacing(12);
        QList<qint64> values;
        // The strip gets bare amounts in the order of the series; the dates of the points aren't
        // passed on.
        for (const SalesPoint &point : s.series) values << point.grossMinor;
        layout->addWidget(new SaSalesTrendStrip(values, box));
        return box;
      });

  watches_ << ssd::followSection<FunnelReport>(
      this, container_, funnel_, 5, analyticsFunnelProvider(range), [range](ProviderContainer &c) { c.invalidate(analyticsFunnelProvider(range)); },
      [](const FunnelReport &f) { return f.isEmpty(); },
      [bn](QWidget *parent) -> QWidget * { return saEmptyLine(ssd::tr(bn, "No funnel activity in this window.", "এই সময়ে কোনো ফানেল কার্যকলাপ নেই।"), parent); },
      [bn](const FunnelReport &f, QWidget *parent) -> QWidget * {
        QWidget *box = ssd::column(parent);
        auto *layout = static_cast<QVBoxLayout *>(box->layout());
        const qint64 top = f.maxValue();
        QList<SaFunnelStepData> steps;
        for (const FunnelStep &step : f.steps) {
          // The bar length is the step's share of the top value: 50 against a top of 200 gives
          // 0.25. A top of zero gives 0.0, which avoids the division. The percentage beside it is
          // a separate figure taken from the report, not derived from the bar.
          steps << SaFunnelStepData{funnelStepLabel(step.step, bn), QString::number(step.value), step.rateOfSessionsPct,
                                    top != 0 ? double(step.value) / double(top) : 0.0};
        }
        layout->addWidget(new SaFunnelBars(steps, box));
        layout->addSpacing(12);
        auto *footer = new QWidget(box);
        auto *line = new QHBoxLayout(footer);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        line->addWidget(reportsLabel(ssd::tr(bn, "Overall conversion", "সামগ্রিক রূপান্তর") + QStringLiteral(": "), kitTextTheme().bodySmall,
                                     ColorToken::fgMuted, footer));
        QLabel *rate = reportsLabel(saPercent(f.conversionRatePct, 2), kitTextTheme().bodySmall, ColorToken::fg, footer, QFont::Bold);
        rate->setObjectName(QStringLiteral("sa-funnel-overall"));
        line->addWidget(rate);
        line->addStretch(1);
        layout->addWidget(footer);
        return box;
      });

  watches_ << ssd::followSection<SearchTermsReport>(
      this, container_, searches_, 3, analyticsSearchTermsProvider(range),
      [range](ProviderContainer &c) { c.invalidate(analyticsSearchTermsProvider(range)); }, [](const SearchTermsReport &r) { return r.rows.isEmpty(); },
      [bn](QWidget *parent) -> QWidget * { return saEmptyLine(ssd::tr(bn, "No searches in this window yet.", "এই সময়ে এখনো কোনো অনুসন্ধান নেই।"), parent); },
      [bn](const SearchTermsReport &r, QWidget *parent) -> QWidget * {
        QWidget *box = ssd::column(parent);
        for (int i = 0; i < r.rows.size(); ++i) {
          const SearchTermRow &row = r.rows.at(i);
          // Ranks shown to the user count from 1, while object names count from 0. The flag is
          // true for all rows but the last: with three rows it runs true, true, false.
          auto *line = new SaRankedRow(i + 1, row.term, QString(),
                                       QString::number(row.searches) + QLatin1Char(' ') + ssd::tr(bn, "searches", "অনুসন্ধান"), i + 1 < r.rows.size(), box);
          line->setObjectName(QStringLiteral("sa-search-row-") + QString::number(i));
          box->layout()->addWidget(line);
        }
        return box;
      });
  // The top products key contains the range too, so a new range or language must renew this watch
  // along with the others.
  followTopProducts();
}

void StorefrontAnalyticsScreen::followTopProducts() {
  // This watch is kept out of watches_, so that a new order can replace it alone. The pointer is
  // set again below in the same call and does not stay on the deleted watch.
  delete productsWatch_;
  const bool bn = bengali();
  // The key is copied into the retry, so a retry asks for the range and order this section was
  // followed with.
  const TopProductsKey key{range_, sort_};
  productsWatch_ = ssd::followSection<TopProductsReport>(
      this, container_, products_, 4, analyticsTopProductsProvider(key), [key](ProviderContainer &c) { c.invalidate(analyticsTopProductsProvider(key)); },
      [](const TopProductsReport &r) { return r.isEmpty(); },
      [bn](QWidget *parent) -> QWidget * {
        return saEmptyLine(ssd::tr(bn, "No product views in this window yet.", "এই সময়ে এখনো কোনো পণ্য ভিউ নেই।"), parent);
      },
      [bn](const TopProductsReport &r, QWidget *parent) -> QWidget * {
        QWidget *box = ssd::column(parent);
        for (int i = 0; i < r.rows.size(); ++i) {
          const TopProductRow &row = r.rows.at(i);
          // Views and purchases are both shown whatever the order, so a switch changes which
          // products are listed and how they are ranked, not the form of a row.
          const QString subtitle = QString::number(row.views) + QLatin1Char(' ') + ssd::tr(bn, "views", "ভিউ") + QStringLiteral(" · ") +
                                   QString::number(row.purchases) + QLatin1Char(' ') + ssd::tr(bn, "bought", "কেনা");
          auto *line = new SaRankedRow(i + 1, row.label(bn), subtitle, saPercent(row.viewToBuyPct, 1), i + 1 < r.rows.size(), box);
          line->setObjectName(QStringLiteral("sa-product-row-") + QString::number(i));
          box->layout()->addWidget(line);
        }
        return box;
      });
}

}  // namespace tavro
