/*
 * Shows a traffic report by country as a ranked list and a turning globe that share one metric and
 * one selection. GeoSection::follow watches the report of the current range; when it arrives,
 * showReport builds the body, starts a second watch for the globe's outlines and calls showList.
 * The list and the globe both take their figures from geoView, worked out afresh at each change,
 * so the two agree. A new metric or selection is stored first, then showList remakes the rows and
 * updates the globe in place. showList and the outline watch read report_ unchecked, so it must
 * hold a value before either runs.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/geo_section_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/screens/reports/analytics/country_names.h"
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_widgets_p.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/storefront_analytics.h"
#include "tavrolinde_mobile/src/util/alpha2_numeric.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QBoxLayout>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

// Lays the flag out in the font and looks at the glyph indexes: index 0 is the glyph a font shows
// for a character it lacks, so a single one makes the whole flag undrawable. Text without glyph
// runs, such as an empty flag, counts as undrawable too. The answer is kept per font and flag for
// the life of the process, because rows are remade at each tap and would otherwise repeat the
// layout.
bool geoFlagDrawable(const QString &flag, const QFont &font) {
  static QHash<QString, bool> known;
  const QString key = font.key() + QLatin1Char('|') + flag;
  if (const auto it = known.constFind(key); it != known.constEnd()) return it.value();
  QTextLayout layout(flag, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  bool drawable = !runs.isEmpty();
  for (const QGlyphRun &run : runs) {
    for (const quint32 glyph : run.glyphIndexes()) drawable = drawable && glyph != 0;
  }
  known.insert(key, drawable);
  return drawable;
}


namespace geo_section_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// The order of the metric chips, left to right; a metric missing here gets no chip.
constexpr GeoMetric kMetrics[] = {GeoMetric::sessions, GeoMetric::pageViews, GeoMetric::addToCart, GeoMetric::orders};

// The globe's spoken name. showList builds the same sentence itself when the metric changes, so a
// new wording has to go into both places.
QString globeLabel(GeoMetric metric, bool bn) {
  const QString label = geoMetricLabel(metric, bn);
  return bn ? QStringLiteral("ঘূর্ণায়মান গ্লোব: দেশ অনুযায়ী ") + label + QStringLiteral("। বিস্তারিত জানতে নিচের তালিকা দেখুন।")
            : QStringLiteral("Rotating globe: ") + label + QStringLiteral(" by country. See the ranked list below for details.");
}

QString globeResetTip(bool bn) { return tr(bn, "Reset view", "ভিউ রিসেট করুন"); }

// The section's placeholder: a round block over four bars.
QWidget *geoLoading(QWidget *parent) {
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("sa-geo-loading"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  column->addWidget(new Skeleton(220, 220, 110, box), 0, Qt::AlignHCenter);
  column->addWidget(new SaSectionLoading(4, box));
  return box;
}

}  // namespace geo_section_detail

namespace gsd = geo_section_detail;

// Also ends the object name of the metric's chip, for example "sa-geo-metric-views".
QString geoMetricCode(GeoMetric metric) {
  switch (metric) {
    case GeoMetric::sessions: return QStringLiteral("count");
    case GeoMetric::pageViews: return QStringLiteral("views");
    case GeoMetric::addToCart: return QStringLiteral("add_to_carts");
    case GeoMetric::orders: return QStringLiteral("purchases");
  }
  return QStringLiteral("count");
}

QString geoMetricLabel(GeoMetric metric, bool bengali) {
  switch (metric) {
    case GeoMetric::sessions: return gsd::tr(bengali, "Sessions", "সেশন");
    case GeoMetric::pageViews: return gsd::tr(bengali, "Page views", "পেজ ভিউ");
    case GeoMetric::addToCart: return gsd::tr(bengali, "Add to cart", "কার্টে যোগ");
    case GeoMetric::orders: return gsd::tr(bengali, "Orders", "অর্ডার");
  }
  return {};
}

qint64 geoMetricValue(const GeoRow &row, GeoMetric metric) {
  switch (metric) {
    case GeoMetric::sessions: return row.count;
    case GeoMetric::pageViews: return row.views;
    case GeoMetric::addToCart: return row.addToCarts;
    case GeoMetric::orders: return row.purchases;
  }
  return 0;
}

// Sorts a copy of the rows, so the report keeps its own order, and derives everything else from
// that. With values 10, 30 and 10 the order is 30, 10, 10, top is 30 and total 50; the shares are
// 60, 20 and 20 percent and the bars 1, 0.33 and 0.33 of the full length. The sort is stable, so
// countries with equal values stay in the report's order and do not swap places between two calls.
GeoView geoView(const GeoTrafficReport &report, GeoMetric metric, const std::optional<QString> &selected) {
  GeoView view;
  QList<GeoRow> sorted = report.rows;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [metric](const GeoRow &a, const GeoRow &b) { return geoMetricValue(a, metric) > geoMetricValue(b, metric); });
  view.top = sorted.isEmpty() ? 0 : geoMetricValue(sorted.first(), metric);
  for (const GeoRow &row : sorted) view.total += geoMetricValue(row, metric);
  // The stored code counts as a selection just when a row carries exactly the same key, case
  // included. Otherwise view.selection stays empty and neither the list nor the globe marks a
  // country.
  if (selected) {
    for (const GeoRow &row : sorted) {
      if (row.key == *selected) view.selection = selected;
    }
  }
  for (const GeoRow &row : sorted) {
    const qint64 value = geoMetricValue(row, metric);
    // Upper case serves the lookup alone; the datum carries the key as the report spells it, so
    // that it still equals the selection and the row. A key the table does not know stays in the
    // list and in the total but is left off the globe.
    if (const std::optional<QString> numeric = alpha2ToNumeric(row.key.toUpper())) {
      view.globe << GlobeDatum{row.key, *numeric, double(value)};
    }
    GeoListRow shown;
    shown.row = row;
    shown.value = value;
    // A total of 0 leaves the share empty rather than dividing by it, and geoShareText turns that
    // into a dash. The fraction has no such third state: with a top of 0 each bar is simply empty.
    if (view.total > 0) shown.share = double(value) / double(view.total) * 100.0;
    shown.fraction = view.top != 0 ? double(value) / double(view.top) : 0.0;
    shown.selected = view.selection && row.key == *view.selection;
    view.rows << shown;
  }
  return view;
}

// Each share is rounded by itself, so a column need not add up to 100: three equal countries show
// 33% each. A share under half a percent shows as 0%, which differs from the dash for no total at
// all.
QString geoShareText(const std::optional<double> &share) {
  if (!share) return QStringLiteral("—");
  return QString::number(std::round(*share), 'f', 0) + QLatin1Char('%');
}

// --- GeoCountryRow -----------------------------------------------------------------------------------------

GeoCountryRow::GeoCountryRow(int rank, const GeoListRow &row, const QString &metricLabel, bool divider, bool bengali,
                             std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), selected_(row.selected), divider_(divider), onTap_(std::move(onTap)) {
  // A screen reader hears a button named by the country, that picks it as a tap does.
  announceAsButton(this, [this] {
    // An empty std::function throws when called, so each way of activating the row checks onTap_
    // first.
    if (onTap_) onTap_();
  });
  setObjectName(QStringLiteral("sa-geo-row-") + row.row.key);
  setMinimumHeight(48);
  setCursor(Qt::PointingHandCursor);
  // Lets the row take focus by Tab as well as by click; without focus keyPressEvent would not be
  // reached.
  setFocusPolicy(Qt::StrongFocus);
  name_ = countryName(row.row.key, bengali);
  flag_ = countryFlagEmoji(row.row.key);
  share_ = geoShareText(row.share);
  setAccessibleName(name_);
  // Set once: a row does not change its selection, the section replaces the row instead.
  setAccessibleDescription(selected_ ? QStringLiteral("selected") : QString());
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);
  auto *line = new QHBoxLayout;
  line->setSpacing(0);
  QLabel *rankLabel = reportsLabel(QString::number(rank), kitTextTheme().bodySmall, ColorToken::fgMuted, this, QFont::Bold);
  rankLabel->setFixedWidth(24);
  line->addWidget(rankLabel);
  // The label is left out when the font lacks the flag, and its spacing with it, so the name moves
  // up to the rank. flagText() still returns the flag in that case.
  if (!flag_.isEmpty() && geoFlagDrawable(flag_, kitFont(kitTextTheme().bodyLarge))) {
    QLabel *flag = reportsLabel(flag_, kitTextTheme().bodyLarge, ColorToken::fg, this);
    flag->setObjectName(QStringLiteral("sa-geo-flag"));
    line->addWidget(flag);
    line->addSpacing(8);
  }
  QLabel *name = reportsLabel(name_, kitTextTheme().bodyMedium, ColorToken::fg, this, QFont::DemiBold);
  name->setObjectName(QStringLiteral("sa-geo-name"));
  // The name's own width is ignored and it takes what the rank, flag and value leave over. A long
  // country name therefore cannot push the value out of the row or widen the whole section.
  name->setMinimumWidth(0);
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  line->addWidget(name, 1);
  line->addSpacing(12);
  auto *right = new QVBoxLayout;
  right->setSpacing(0);
  QLabel *value = reportsLabel(QString::number(row.value) + QLatin1Char(' ') + metricLabel, kitTextTheme().bodyMedium, ColorToken::fg, this, QFont::Bold);
  value->setObjectName(QStringLiteral("sa-geo-value"));
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  right->addWidget(value);
  QLabel *share = reportsLabel(share_, kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  share->setObjectName(QStringLiteral("sa-geo-share"));
  share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  right->addWidget(share);
  line->addLayout(right);
  column->addLayout(line);
  bar_ = new SaFractionBar(row.fraction, 6, this);
  column->addWidget(bar_);
  repaintOnThemeChange(this);
}

// The selection's fill takes the place of the divider, so a selected row draws no line at its
// lower edge. Colours are read at each paint, which lets a repaint alone pick up another theme.
void GeoCountryRow::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  if (selected_) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, colors.get(ColorToken::accentSubtle));
  } else if (divider_) {
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors.get(ColorToken::border));
  }
}

// Taken, so that the release comes here too.
void GeoCountryRow::mousePressEvent(QMouseEvent *event) { event->accept(); }

// Counts as a tap when the left button is released inside the row; pressing, sliding off and
// letting go does nothing.
void GeoCountryRow::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// Return, Enter and Space act as a tap. Other keys go on to QWidget, which ignores them so that
// the parent can handle them.
void GeoCountryRow::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- GlobeSquare -------------------------------------------------------------------------------------------

GlobeSquare::GlobeSquare(QWidget *child, QWidget *parent) : QWidget(parent), child_(child) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The square owns the child from here on. There is no layout: resizeEvent alone gives the child
  // its place.
  child_->setParent(this);
}

// A width of 300 asks for a height of 300, a width of 500 for 340.
int GlobeSquare::heightForWidth(int width) const { return std::clamp(width, 0, 340); }

// Takes the smaller of width, height and 340 as the side and centres it: in 400 by 340 the child
// gets 340 by 340, starting 30 from the left and 0 from the top.
void GlobeSquare::resizeEvent(QResizeEvent *) {
  const int side = std::max(0, std::min({width(), height(), 340}));
  child_->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

// --- GeoSection --------------------------------------------------------------------------------------------

GeoSection::GeoSection(ProviderContainer &container, AnalyticsRange range, QWidget *parent)
    : QWidget(parent), container_(container), range_(range) {
  setObjectName(QStringLiteral("sa-geo-section"));
  bn_ = isBengaliContext(parent ? parent : this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  chips_ = new QWidget(this);
  chips_->setAccessibleName(gsd::tr(bn_, "Metric", "মেট্রিক"));
  new QHBoxLayout(chips_);
  chips_->layout()->setContentsMargins(0, 0, 0, 0);
  chips_->layout()->setSpacing(8);
  column_->addWidget(chips_);
  column_->addSpacing(16);
  // The chips come before follow, and their holder is already in the column, so the body that
  // follow appends lands below them.
  setMetric(metric_);
  follow();
  // A language switched while the section shows: its chips, hint and list turn to it on the metric and
  // country chosen; a failed or loading section is made again from the state held.
  watchLocale(this, [this] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    chips_->setAccessibleName(gsd::tr(bn_, "Metric", "মেট্রিক"));
    setMetric(metric_);
    // Without a report there is no list to relabel. Watching again rebuilds the placeholder or the
    // error in the new language from the state the provider holds.
    if (!report_) {
      follow();
      return;
    }
    // With a report, the globe stays the same widget and gets new texts. Both the globe and its
    // hint may be absent, as the outlines can still be loading or have failed.
    if (globe_) globe_->setTexts(gsd::globeLabel(metric_, bn_), gsd::globeResetTip(bn_));
    if (auto *hint = findChild<QLabel *>(QStringLiteral("sa-globe-hint"))) {
      hint->setText(gsd::tr(bn_, "Drag to rotate · pinch to zoom", "ঘোরাতে টানুন · জুম করতে পিঞ্চ করুন"));
    }
    showList();
  });
}

// Both watches end while the members their callbacks use are still alive; the base class's
// destructor would run after those members are gone.
GeoSection::~GeoSection() {
  delete watch_;
  delete geometryWatch_;
}

void GeoSection::setRange(AnalyticsRange range) {
  if (range == range_) return;
  range_ = range;
  follow();
}

RotatingGlobe *GeoSection::globe() const { return globe_.data(); }

// False as well while the placeholder or an error stands in the body, since split_ is null then.
bool GeoSection::sideBySide() const { return split_ && split_->direction() == QBoxLayout::LeftToRight; }

// Replaces the watch on the report. The old one is deleted first, so a late answer for the
// previous range can no longer reach the section.
void GeoSection::follow() {
  delete watch_;
  watch_ = nullptr;
  const AnalyticsRange range = range_;
  const QPointer<GeoSection> self(this);
  watch_ = watch(this, container_, analyticsGeoProvider(range), [this, self, range](const AsyncValue<GeoTrafficReport> &state) {
    QWidget *next = nullptr;
    // Cleared before the state is looked at: chips, select and the language change take an empty
    // report_ as the sign that there is no list to refresh.
    report_.reset();
    if (state.isLoading()) {
      next = gsd::geoLoading(this);
    } else if (state.hasError()) {
      // The retry holds the range by value, so it asks again for the range that failed, and the
      // guarded pointer covers a section that has gone in the meantime.
      next = new SaSectionError([self, range] {
        if (self) self->container_.invalidate(analyticsGeoProvider(range));
      }, this);
    }
    if (next) {
      // The outline watch goes before the body, because its callback fills globeHolder_, which is
      // destroyed with that body.
      delete geometryWatch_;
      geometryWatch_ = nullptr;
      if (body_) {
        // Deletion waits for the event loop, as a handler of this very body, such as the error's
        // retry, may still be running. Hiding it at once keeps the old and new bodies from showing
        // together.
        body_->hide();
        body_->deleteLater();
      }
      body_ = next;
      // Stops layOut from touching the old body. globeHolder_ and listHolder_ keep their old
      // values, so they may be used just when split_ or report_ is set.
      split_ = nullptr;
      column_->addWidget(body_);
      return;
    }
    report_ = state.value();
    showReport();
  });
}

// Stores the metric and remakes the chips, but leaves the list alone; the caller runs showList if
// there is a report. The language change calls it with the same metric to get new labels.
void GeoSection::setMetric(GeoMetric metric) {
  metric_ = metric;
  // The chips are made again with the new one selected.
  while (QLayoutItem *item = chips_->layout()->takeAt(0)) {
    if (QWidget *chip = item->widget()) {
      // The chip being removed may be the one whose handler is running, so it is hidden now and
      // deleted later.
      chip->hide();
      chip->deleteLater();
    }
    delete item;
  }
  const QPointer<GeoSection> self(this);
  for (const GeoMetric each : gsd::kMetrics) {
    auto *chip = new FilterChip(geoMetricLabel(each, bn_), each == metric_, [self, each] {
      // A tap on the chosen chip changes nothing: one metric is chosen at all times.
      if (self && self->metric_ != each) {
        self->setMetric(each);
        if (self->report_) self->showList();
      }
    }, chips_);
    chip->setObjectName(QStringLiteral("sa-geo-metric-") + geoMetricCode(each));
    chips_->layout()->addWidget(chip);
  }
  // The loop above took the stretch out with the chips, so it is added again to keep them together
  // at the start of the line.
  static_cast<QHBoxLayout *>(chips_->layout())->addStretch(1);
}

// Stores the code without comparing it to the rows, which is geoView's part; no value clears the
// selection.
void GeoSection::select(std::optional<QString> code) {
  selected_ = std::move(code);
  if (report_) showList();
}

void GeoSection::showReport() {
  delete geometryWatch_;
  geometryWatch_ = nullptr;
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("sa-geo-data"));
  split_ = new QBoxLayout(QBoxLayout::TopToBottom, body_);
  split_->setContentsMargins(0, 0, 0, 0);
  split_->setSpacing(12);
  globeHolder_ = new QWidget(body_);
  auto *globeColumn = new QVBoxLayout(globeHolder_);
  globeColumn->setContentsMargins(0, 0, 0, 0);
  listHolder_ = new QWidget(body_);
  auto *listColumn = new QVBoxLayout(listHolder_);
  listColumn->setContentsMargins(0, 0, 0, 0);
  split_->addWidget(globeHolder_, 55, Qt::AlignTop);
  split_->addWidget(listHolder_, 45, Qt::AlignTop);
  column_->addWidget(body_);
  // The previous globe lives on until its deferred deletion, so the guarded pointer would not be
  // null yet and showList would update a globe that is on its way out.
  globe_ = nullptr;
  const QPointer<GeoSection> self(this);
  // Refills the globe's side at each state of the outlines, whatever the list shows. It reads
  // report_, metric_ and selected_ when it runs, so outlines that arrive late still show the
  // metric and country chosen by then.
  geometryWatch_ = watch(this, container_, globeGeometryProvider, [this, self](const AsyncValue<std::shared_ptr<const GlobeGeometry>> &state) {
    QLayout *holder = globeHolder_->layout();
    while (QLayoutItem *item = holder->takeAt(0)) {
      if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
      delete item;
    }
    globe_ = nullptr;
    if (state.isLoading()) {
      auto *skeleton = new Skeleton(std::nullopt, 280, 140, globeHolder_);
      skeleton->setObjectName(QStringLiteral("sa-globe-skeleton"));
      holder->addWidget(new GlobeSquare(skeleton, globeHolder_));
      return;
    }
    if (state.hasError()) return;  // no globe; the list works on
    const GeoView view = geoView(*report_, metric_, selected_);
    RotatingGlobe::Inputs inputs;
    inputs.geometry = state.value();
    inputs.data = view.globe;
    inputs.maxValue = double(view.top);
    inputs.selectedCode = view.selection;
    // Unlike a tap on a row this sets the country and does not toggle it. It needs no deferral,
    // since showList keeps the globe and replaces the rows.
    inputs.onSelect = [self](const QString &code) {
      if (self) self->select(code);
    };
    inputs.onReset = [self] {
      if (self) self->select(std::nullopt);
    };
    inputs.semanticsLabel = gsd::globeLabel(metric_, bn_);
    inputs.resetTooltip = gsd::globeResetTip(bn_);
    // Made without a parent; the GlobeSquare around it adopts it.
    globe_ = new RotatingGlobe(std::move(inputs), *container_.read(clockProvider), *container_.read(timerFactoryProvider));
    holder->addWidget(new GlobeSquare(globe_, globeHolder_));
    static_cast<QVBoxLayout *>(holder)->addSpacing(8);
    QLabel *hint = reportsLabel(gsd::tr(bn_, "Drag to rotate · pinch to zoom", "ঘোরাতে টানুন · জুম করতে পিঞ্চ করুন"), kitTextTheme().bodySmall,
                                ColorToken::fgMuted, globeHolder_);
    hint->setObjectName(QStringLiteral("sa-globe-hint"));
    hint->setAlignment(Qt::AlignHCenter);
    holder->addWidget(hint);
  });
  // The list does not wait for the outlines. If they are already there, the globe just receives
  // the same figures once more.
  showList();
  // The new body starts stacked, and a resize need not follow, so the arrangement is worked out
  // here too.
  layOut();
}

void GeoSection::showList() {
  const GeoView view = geoView(*report_, metric_, selected_);
  if (globe_) {
    // Updating the inputs spares the globe from being built again at each tap.
    globe_->setInputs(view.globe, double(view.top), view.selection);
    const QString metric = geoMetricLabel(metric_, bn_);
    globe_->setAccessibleName(bn_ ? QStringLiteral("ঘূর্ণায়মান গ্লোব: দেশ অনুযায়ী ") + metric + QStringLiteral("। বিস্তারিত জানতে নিচের তালিকা দেখুন।")
                                  : QStringLiteral("Rotating globe: ") + metric + QStringLiteral(" by country. See the ranked list below for details."));
  }
  QLayout *holder = listHolder_->layout();
  while (QLayoutItem *item = holder->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  // Empty means that the report has no rows at all; countries whose value is 0 are still listed.
  if (view.rows.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("globe");
    setup.title = gsd::tr(bn_, "No country data yet", "এখনো কোনো দেশ ডেটা নেই");
    setup.message = gsd::tr(bn_, "Country data collection recently began — it will appear here after website visits.",
                            "দেশ ডেটা সংগ্রহ সম্প্রতি শুরু হয়েছে — ওয়েবসাইট ভিজিটের পর এখানে দেখা যাবে।");
    setup.tone = EmptyTone::neutral;
    auto *empty = new EmptyState(setup, listHolder_);
    empty->setObjectName(QStringLiteral("sa-geo-empty"));
    holder->addWidget(empty);
    return;
  }
  const QString metricLabel = geoMetricLabel(metric_, bn_);
  const QPointer<GeoSection> self(this);
  // The rank is the position, so equal values get different ranks: 30, 10, 10 are numbered 1, 2,
  // 3. Each row but the last asks for a divider.
  for (int i = 0; i < view.rows.size(); ++i) {
    const GeoListRow &row = view.rows.at(i);
    const QString code = row.row.key;
    holder->addWidget(new GeoCountryRow(i + 1, row, metricLabel, i + 1 < view.rows.size(), bn_, [self, code] {
      if (!self) return;
      // Deferred: the row that was tapped is replaced by this.
      QMetaObject::invokeMethod(self, [self, code] {
        // Compared when the queued call runs, against the selection of that moment: with BD
        // selected, a tap on BD clears it and a tap on US moves it there.
        if (self) self->select(self->selected_ == code ? std::nullopt : std::optional<QString>(code));
      }, Qt::QueuedConnection);
    }, listHolder_));
  }
}

// Stacked at a width of 639, side by side from 640. Each property is set for both cases, because a
// resize can cross the limit in either direction.
void GeoSection::layOut() {
  if (!split_) return;
  const bool wide = width() >= kSideBySideFrom;
  split_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  split_->setSpacing(wide ? 16 : 12);
  // Stretch works along the layout's direction: side by side it shares the width 55 to 45, while
  // stacked it would share out the height, so there it is 0.
  split_->setStretchFactor(globeHolder_, wide ? 55 : 0);
  split_->setStretchFactor(listHolder_, wide ? 45 : 0);
  split_->setAlignment(globeHolder_, wide ? Qt::AlignTop : Qt::Alignment());
  split_->setAlignment(listHolder_, wide ? Qt::AlignTop : Qt::Alignment());
}

void GeoSection::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  layOut();
}

}  // namespace tavro
