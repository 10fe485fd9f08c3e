/*
 * Shows how fast products sell and how sales move over time, for a window of days the user picks.
 * The screen holds the tab bar, the window chips and a stack of three pages: fast sellers, slow
 * sellers and trends. Each page watches a report provider keyed by its own query and redraws its
 * body from whatever state arrives: rows or chart, empty note, error panel or spinner. Refreshing
 * invalidates the provider and waits for the new answer, which reaches the page through its watch
 * and not through the refresh itself. Another window replaces all three pages.
 */
#include "tavrolinde_mobile/src/screens/reports/velocity_reports_screen_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_errors.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace velocity_screen_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// The reorder client's failure behind a provider's error; none for any other.
std::optional<ReorderError> reorderErrorOf(std::exception_ptr error) {
  // Each round opens one layer of provider wrapping. Four rounds see through up to three wrappers
  // around a reorder failure; anything deeper, or a wrapper with nothing inside, counts as no
  // reorder error.
  for (int depth = 0; error && depth < 4; ++depth) {
    try {
      std::rethrow_exception(error);
    } catch (const ReorderFailure &failure) {
      return failure.error();
    } catch (const ProviderException &wrapped) {
      // The handler keeps the wrapper alive until it ends, so overwriting the pointer to it here
      // is fine; the next round rethrows the inner error.
      error = wrapped.original();
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Gives the text for the breadcrumbs: type name and message in parentheses for a reorder failure,
// what() for another standard exception, and a fixed text for the rest. The pointer must hold an
// exception, since a null one cannot be rethrown.
QString errorText(const std::exception_ptr &error) {
  if (const std::optional<ReorderError> reorder = reorderErrorOf(error)) {
    return reorder->typeName() + QLatin1Char('(') + reorder->message() + QLatin1Char(')');
  }
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

// Only an unauthorized reorder error is shown as an expired session, with a lock; every other
// failure, known or not, gets the general title and the offline icon. The name becomes the panel's
// object name, so each tab can tell its own panel apart.
QWidget *errorPanel(const std::exception_ptr &error, bool bn, const QString &name, std::function<void()> retry, QWidget *parent) {
  const std::optional<ReorderError> reorder = reorderErrorOf(error);
  const bool expired = reorder && reorder->kind() == ReorderErrorKind::unauthorized;
  EmptyState::Setup setup;
  setup.icon = expired ? QStringLiteral("lock") : QStringLiteral("wifi-off");
  setup.title = expired ? tr(bn, "Session expired", "সেশন শেষ হয়েছে") : tr(bn, "Could not load report", "রিপোর্ট লোড করা যায়নি");
  setup.message = tr(bn, "This is an online-only feature. Check your connection and try again. Offline POS sync is never blocked.",
                     "এটি একটি অনলাইন ফিচার। ইন্টারনেট সংযোগ দেখে আবার চেষ্টা করুন। অফলাইন POS সিঙ্ক বন্ধ হয় না।");
  setup.actionLabel = tr(bn, "Retry", "আবার চেষ্টা");
  setup.action = std::move(retry);
  setup.tone = EmptyTone::danger;
  auto *panel = new EmptyState(setup, parent);
  panel->setObjectName(name);
  return panel;
}

// The gap above is the caller's: 160 pixels in the velocity tabs, whose body is otherwise empty,
// and 32 in the trends tab, which has its choice rows above the spinner.
QWidget *spinnerBox(int above, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, above, 0, 32);
  auto *spinner = new ButtonSpinner(28, ColorToken::accent, box);
  spinner->setObjectName(QStringLiteral("velocity-loading"));
  column->addWidget(spinner, 0, Qt::AlignHCenter);
  return box;
}

// Returns the scroll area for the caller to lay out, and hands back through the reference the
// layout that content goes into. The caller must end that layout with a stretch, because
// replaceShown counts on one.
QWidget *scrolling(QWidget *owner, QVBoxLayout *&column) {
  auto *area = new QScrollArea(owner);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, area);
  auto *outer = new QVBoxLayout(body);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *content = new QWidget(body);
  column = new QVBoxLayout(content);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(8);
  outer->addWidget(PageBody::content(content, body));
  area->setWidget(body);
  return area;
}

// Swaps the body of a tab and leaves what stands above it alone. The reference is the tab's own
// member, so the tab's record of what is shown changes together with the layout.
void replaceShown(QVBoxLayout *column, QWidget *&shown, QWidget *next) {
  if (shown) {
    shown->hide();
    // Deletion waits for the event loop, so a panel whose own Retry button led to this call is not
    // destroyed while that click is still being handled.
    shown->deleteLater();
  }
  shown = next;
  // The last item is the stretch, so the new widget goes just before it. With the trend choices,
  // the old body and the stretch, the count is 3 and the new body enters at index 2, even though
  // the old one is still in the layout.
  column->insertWidget(column->count() - 1, next);
}

QWidget *velocityTile(int rank, const VelocityRow &row, const QString &order, bool bn, QWidget *parent) {
  auto *tile = new TonePanel(ColorToken::surface, ColorToken::borderSubtle, 12, parent);
  // The order is part of the name because the same product can appear in the fast and in the slow
  // list.
  tile->setObjectName(QStringLiteral("velocity-row-") + order + QLatin1Char('-') + row.productId);
  auto *line = new QHBoxLayout(tile);
  line->setContentsMargins(12, 10, 14, 10);
  line->setSpacing(12);
  QLabel *badge = reportsLabel(QString::number(rank), kitTextTheme().labelLarge, ColorToken::accent, tile, QFont::Bold);
  badge->setObjectName(QStringLiteral("velocity-row-rank"));
  badge->setAlignment(Qt::AlignCenter);
  // A fixed square of 28 with the radius of 14 set below makes the badge a circle.
  badge->setFixedSize(28, 28);
  bindStyleSheet(badge, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 14px; }")
        .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accent));
  });
  line->addWidget(badge, 0, Qt::AlignVCenter);
  auto *names = new QVBoxLayout;
  names->setSpacing(2);
  auto *title = new LineCappedLabel(1, ColorToken::fg, tile);
  title->setObjectName(QStringLiteral("velocity-row-title"));
  title->setFont(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold));
  // A missing variant and one of blanks alone are treated the same: the title is then the brand
  // name, with no dangling separator.
  const QString variant = row.variantLabel.value_or(QString()).trimmed();
  title->setText(variant.isEmpty() ? row.brandName : row.brandName + QStringLiteral(" · ") + variant);
  names->addWidget(title);
  auto *detail = new LineCappedLabel(1, ColorToken::fgMuted, tile);
  detail->setObjectName(QStringLiteral("velocity-row-detail"));
  detail->setFont(kitFont(kitTextTheme().bodySmall));
  detail->setText(velocityTileDetail(row, bn));
  names->addWidget(detail);
  // The names take the width left over, while the figures keep the width they need; a long name is
  // cut to one line and does not push the revenue out.
  line->addLayout(names, 1);
  auto *figures = new QVBoxLayout;
  figures->setSpacing(2);
  QLabel *revenue = reportsLabel(reportsMoney(row.revenuePaisa, bn, true), kitTextTheme().bodyLarge, ColorToken::fg, tile, QFont::DemiBold);
  revenue->setObjectName(QStringLiteral("velocity-row-revenue"));
  revenue->setAlignment(Qt::AlignRight);
  figures->addWidget(revenue);
  QLabel *units = reportsLabel(localizedInt(row.unitsSold, bn) + (bn ? QStringLiteral(" একক") : QStringLiteral(" units")), kitTextTheme().bodySmall,
                               ColorToken::fgMuted, tile);
  units->setObjectName(QStringLiteral("velocity-row-units"));
  units->setAlignment(Qt::AlignRight);
  figures->addWidget(units);
  line->addLayout(figures);
  return tile;
}

// No change at all gets a neutral dash, zero or more the rising look and less than zero the
// falling one. A change of exactly 0 therefore shows as a rise, with the text "+0.0%".
QWidget *deltaChip(const std::optional<double> &change, QWidget *parent) {
  auto *chip = new TokenPill(parent);
  chip->setObjectName(QStringLiteral("trend-delta-chip"));
  if (!change) {
    chip->setLook({QStringLiteral("dash-lg"), ColorToken::fgMuted, ColorToken::surfaceSunken});
  } else if (*change >= 0) {
    chip->setLook({QStringLiteral("graph-up-arrow"), ColorToken::success, ColorToken::successSubtle});
  } else {
    chip->setLook({QStringLiteral("graph-down-arrow"), ColorToken::danger, ColorToken::dangerSubtle});
  }
  chip->setText(trendDeltaText(change));
  return chip;
}

}  // namespace velocity_screen_detail

namespace vsd = velocity_screen_detail;

// Whole numbers lose their decimals and others keep one: 3.0 gives "3" and 2.34 gives "2.3".
// Infinity and NaN are caught first, because neither can be converted to an integer.
QString velocityNumber(double value) {
  if (!std::isfinite(value)) return QStringLiteral("—");
  if (value == std::trunc(value)) return QString::number(qint64(value));
  return QString::number(value, 'f', 1);
}

// With 2.5 units a day, 20 in stock and 8 days of stock, the English line reads "2.5/day • stock
// 20 • 8d left". Unknown days of stock show as a dash in that place.
QString velocityTileDetail(const VelocityRow &row, bool bn) {
  const QString left = row.daysOfStock ? velocityNumber(*row.daysOfStock) + (bn ? QStringLiteral(" দিন") : QStringLiteral("d")) : QStringLiteral("—");
  if (bn) {
    // In Bengali every figure of the line is in Bengali digits.
    return toBengaliDigits(QStringLiteral("প্রতিদিন ") + velocityNumber(row.unitsPerDay) + QStringLiteral(" • মজুদ ") +
                               QString::number(row.stockOnHand) + QStringLiteral(" • ") + left + QStringLiteral(" বাকি"),
                           true);
  }
  return velocityNumber(row.unitsPerDay) + QStringLiteral("/day • stock ") + QString::number(row.stockOnHand) + QStringLiteral(" • ") + left +
         QStringLiteral(" left");
}

QString trendDeltaText(const std::optional<double> &changePct) {
  if (!changePct || !std::isfinite(*changePct)) return QStringLiteral("—");
  const QString number = QString::number(*changePct, 'f', 1);
  // A plus is added for zero and above, while a negative number brings its own minus: 12.34 gives
  // "+12.3%" and -5 gives "-5.0%". Negative zero passes the test for zero and above, so a minus it
  // may print is cut off before the plus goes on.
  return (*changePct >= 0 ? QStringLiteral("+") + (number.startsWith(QLatin1Char('-')) ? number.mid(1) : number) : number) + QStringLiteral("%");
}

// The value's meaning depends on the metric: an amount of money for "revenue", a plain count for
// anything else.
QString trendValueText(const QString &metric, qint64 value, bool bn) {
  if (metric == QLatin1String("revenue")) return reportsMoney(value, bn, false);
  return localizedInt(value, bn);
}

// Works out one rectangle per value, relative to a corner at 0,0, and kept apart from the
// painting. Take the values 50 and 100 in a box of 300 by 116: the baseline is at 100, each slot
// is 150 wide, the bars are capped at 28, their heights are 48 and 96, and they start at x 61 and
// 211.
QList<QRectF> trendBarRects(const QList<qint64> &series, qreal width, qreal height) {
  QList<QRectF> bars;
  if (series.isEmpty()) return bars;
  const qreal baseline = height - 16;
  const qint64 maximum = std::max<qint64>(0, *std::max_element(series.begin(), series.end()));
  // With no value above zero there is nothing to scale by, and this return also prevents a
  // division by zero below.
  if (maximum <= 0) return bars;
  const qreal slot = width / qreal(series.size());
  // A bar fills six tenths of its slot, within 2 and 28 pixels, so a long series stays visible and
  // a short one does not turn into blocks.
  const qreal barWidth = std::clamp(slot * 0.6, 2.0, 28.0);
  for (int i = 0; i < series.size(); ++i) {
    // A negative value is drawn with height 0 but keeps its slot, so the bars after it stay in
    // place. The 4 taken off leaves a margin above the tallest bar.
    const qreal barHeight = qreal(std::max<qint64>(0, series.at(i))) / qreal(maximum) * (baseline - 4);
    bars.append(QRectF(i * slot + slot / 2 - barWidth / 2, baseline - barHeight, barWidth, barHeight));
  }
  return bars;
}

// Draws the baseline and then the bars. A series without positive values still gets its line,
// while an empty one draws nothing.
void paintTrendBars(QPainter &painter, const QRectF &area, const QList<qint64> &series, const QColor &barColour,
                    const QColor &lastColour, const QColor &baseColour) {
  if (series.isEmpty()) return;
  painter.save();
  // The rectangles count from 0,0, so the painter is moved to the area's corner; the save and
  // restore around it give the caller its painter back unchanged.
  painter.translate(area.topLeft());
  // Must stay the same offset as in trendBarRects, or the bars would float above the line or cross
  // it.
  const qreal baseline = area.height() - 16;
  painter.setPen(QPen(baseColour, 1));
  painter.drawLine(QPointF(0, baseline), QPointF(area.width(), baseline));
  painter.setPen(Qt::NoPen);
  painter.setRenderHint(QPainter::Antialiasing);
  const QList<QRectF> bars = trendBarRects(series, area.width(), area.height());
  for (int i = 0; i < bars.size(); ++i) {
    QPainterPath path;
    path.addRoundedRect(bars.at(i), 2, 2);
    // The last value, the newest end of the chart, gets its own colour.
    painter.fillPath(path, i + 1 == bars.size() ? lastColour : barColour);
  }
  painter.restore();
}

TrendBarChart::TrendBarChart(QList<qint64> series, QWidget *parent) : QWidget(parent), series_(std::move(series)) {
  setObjectName(QStringLiteral("trend-bar-chart"));
  setFixedHeight(kHeight);
  // The colours are looked up on every paint, so a theme change needs a repaint and no rebuilding.
  repaintOnThemeChange(this);
}

void TrendBarChart::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainterPath back;
  back.addRoundedRect(QRectF(rect()), 8, 8);
  painter.fillPath(back, colors.get(ColorToken::surface));
  // The inset keeps the bars clear of the rounded background, and it shrinks the width and height
  // that the bars are scaled to.
  paintTrendBars(painter, QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset), series_, colors.get(ColorToken::accent),
                 colors.get(ColorToken::accentActive), colors.get(ColorToken::border));
}

VelocityTab::VelocityTab(ProviderContainer &container, QString order, int days, bool bn, QWidget *parent)
    : QWidget(parent), container_(container), query_{days, std::move(order)}, bn_(bn) {
  // The order has been moved into the query by now, so the name reads it from there; the parameter
  // may be empty.
  setObjectName(QStringLiteral("velocity-") + query_.order + QLatin1Char('-') + QString::number(days));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(vsd::scrolling(this, column_));
  // The stretch goes in before the watch starts, since render inserts above it.
  column_->addStretch(1);
  watch(this, container_, velocityReportProvider(query_), [this](const AsyncValue<VelocityReport> &value) { render(value); });
  // A language switched while the tab is open: its rows are made again from the answer held, where they
  // were scrolled.
  watchLocale(this, [this] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    QScrollArea *area = scrollAreaOf(this);
    // The place is read before render replaces the rows and is put back afterwards, because the
    // new rows are other widgets.
    const int place = scrollPlaceOf(area);
    render(container_.read(velocityReportProvider(query_)));
    restoreScrollPlace(area, place);
  });
}

// A failure ends here as a breadcrumb and does not reach the caller; the user sees it in the error
// panel that render draws. Nothing of the tab is used after the wait, so the tab may be gone by
// then.
QCoro::Task<void> VelocityTab::refresh() {
  const VelocityQuery query = query_;
  container_.invalidate(velocityReportProvider(query));
  try {
    co_await readFuture(container_, velocityReportProvider(query));
  } catch (...) {
    Breadcrumbs::add(QStringLiteral("reports"), QStringLiteral("velocity refresh failed: ") + vsd::errorText(std::current_exception()));
  }
}

void VelocityTab::render(const AsyncValue<VelocityReport> &state) {
  QWidget *next = nullptr;
  // A value is looked at before an error, so a state that holds both still shows its rows.
  if (state.hasValue()) {
    const VelocityReport &report = state.value();
    if (report.items.isEmpty()) {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("bar-chart");
      setup.title = vsd::tr(bn_, "No sales data", "কোনো বিক্রয় ডেটা নেই");
      setup.message = vsd::tr(bn_, "No products sold in this window.", "এই উইন্ডোতে কোনো পণ্য বিক্রি হয়নি।");
      next = new EmptyState(setup, this);
      next->setObjectName(QStringLiteral("velocity-empty"));
    } else {
      next = new QWidget(this);
      next->setObjectName(QStringLiteral("velocity-rows"));
      auto *rows = new QVBoxLayout(next);
      rows->setContentsMargins(0, 0, 0, 0);
      rows->setSpacing(8);
      // Ranks follow the order in which the report lists its items, counted from 1; nothing is
      // sorted here.
      for (int i = 0; i < report.items.size(); ++i) rows->addWidget(vsd::velocityTile(i + 1, report.items.at(i), query_.order, bn_, next));
    }
  } else if (state.hasError()) {
    next = new QWidget(this);
    auto *box = new QVBoxLayout(next);
    box->setContentsMargins(0, 32, 0, 0);
    // The retry callback is guarded, so it does nothing once the tab has gone.
    const QPointer<VelocityTab> self(this);
    box->addWidget(vsd::errorPanel(state.error(), bn_, QStringLiteral("velocity-error"), [self] {
      if (self) fireAndForget(self->refresh(), QStringLiteral("velocity.retry"));
    }, next));
  } else {
    next = vsd::spinnerBox(160, this);
  }
  vsd::replaceShown(column_, shown_, next);
}

TrendsTab::TrendsTab(ProviderContainer &container, int days, bool bn, QWidget *parent)
    : QWidget(parent), container_(container), bn_(bn) {
  query_.days = days;
  setObjectName(QStringLiteral("velocity-trends-") + QString::number(days));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(vsd::scrolling(this, column_));
  QWidget *controls = new QWidget(this);
  auto *lines = new QVBoxLayout(controls);
  lines->setContentsMargins(0, 0, 0, 8);
  lines->setSpacing(6);
  // The captions are collected in the order they are made, metric first and granularity second,
  // and the locale handler relies on those positions.
  QList<QLabel *> captions;
  const auto chipRow = [&](const QString &label) {
    captions.append(reportsLabel(label, kitTextTheme().labelMedium, ColorToken::fgMuted, controls));
    lines->addWidget(captions.last());
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    lines->addLayout(row);
    return row;
  };
  QHBoxLayout *metrics = chipRow(vsd::tr(bn_, "Metric", "মেট্রিক"));
  const struct {
    const char *value, *en, *bn;
  } metricChoices[] = {{"revenue", "Revenue", "আয়"}, {"units", "Transactions", "লেনদেন"}};
  for (const auto &choice : metricChoices) {
    const QString value = QString::fromLatin1(choice.value);
    auto *chip = new FilterChip(vsd::tr(bn_, choice.en, choice.bn), false, [this, value] { setMetric(value); }, controls);
    chip->setObjectName(QStringLiteral("trend-metric-") + value);
    // The query value is kept on the chip as a property, because the chip's text changes with the
    // language and cannot serve as a key.
    chip->setProperty("choice", value);
    metrics->addWidget(chip);
    metricChips_.append(chip);
  }
  metrics->addStretch(1);
  QHBoxLayout *grans = chipRow(vsd::tr(bn_, "Granularity", "বিভাজন"));
  const struct {
    const char *value, *en, *bn;
  } granChoices[] = {{"day", "Day", "দিন"}, {"week", "Week", "সপ্তাহ"}, {"month", "Month", "মাস"}};
  for (const auto &choice : granChoices) {
    const QString value = QString::fromLatin1(choice.value);
    auto *chip = new FilterChip(vsd::tr(bn_, choice.en, choice.bn), false, [this, value] { setGranularity(value); }, controls);
    chip->setObjectName(QStringLiteral("trend-gran-") + value);
    chip->setProperty("choice", value);
    grans->addWidget(chip);
    granChips_.append(chip);
  }
  grans->addStretch(1);
  column_->addWidget(controls);
  column_->addStretch(1);
  // The chips were all made unselected; this marks the ones that match the query before the first
  // trend is drawn.
  syncChips();
  watchQuery();
  // A language switched while the tab is open: its choices and the trend turn to it on the metric and
  // granularity chosen, where the tab was scrolled, nothing asked of the server again.
  watchLocale(this, [this, captions] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    captions.at(0)->setText(vsd::tr(bn_, "Metric", "মেট্রিক"));
    captions.at(1)->setText(vsd::tr(bn_, "Granularity", "বিভাজন"));
    const struct {
      const char *value, *en, *bn;
    } choices[] = {{"revenue", "Revenue", "আয়"}, {"units", "Transactions", "লেনদেন"}, {"day", "Day", "দিন"},
                   {"week", "Week", "সপ্তাহ"}, {"month", "Month", "মাস"}};
    // One table serves both groups because no value occurs in both.
    for (FilterChip *chip : metricChips_ + granChips_) {
      for (const auto &choice : choices) {
        if (chip->property("choice").toString() == QLatin1String(choice.value)) chip->setText(vsd::tr(bn_, choice.en, choice.bn));
      }
    }
    QScrollArea *area = scrollAreaOf(this);
    const int place = scrollPlaceOf(area);
    render(container_.read(trendReportProvider(query_)));
    restoreScrollPlace(area, place);
  });
}

// The query is the single record of what is chosen, and the chips are set from it, so each group
// shows at most one selected chip.
void TrendsTab::syncChips() {
  for (FilterChip *chip : metricChips_) chip->setSelectedChip(chip->property("choice").toString() == query_.metric);
  for (FilterChip *chip : granChips_) chip->setSelectedChip(chip->property("choice").toString() == query_.granularity);
}

// The query changes first, since both calls after it read it. The other choice is kept, so
// changing the metric stays on the same granularity.
void TrendsTab::setMetric(const QString &metric) {
  query_.metric = metric;
  syncChips();
  watchQuery();
}

void TrendsTab::setGranularity(const QString &granularity) {
  query_.granularity = granularity;
  syncChips();
  watchQuery();
}

// Each combination of window, metric and granularity is a provider of its own, so a changed query
// needs a new watch. The old one is deleted first, so a late answer to the former query cannot
// draw over the new one, and the pointer is cleared so that it does not dangle while the new watch
// is being made.
void TrendsTab::watchQuery() {
  delete watch_;
  watch_ = nullptr;
  watch_ = watch(this, container_, trendReportProvider(query_), [this](const AsyncValue<TrendReport> &value) { render(value); });
}

QCoro::Task<void> TrendsTab::refresh() {
  // The copy keeps the provider that is invalidated and the one that is waited for the same,
  // whatever the user picks meanwhile.
  const TrendQuery query = query_;
  container_.invalidate(trendReportProvider(query));
  try {
    co_await readFuture(container_, trendReportProvider(query));
  } catch (...) {
    Breadcrumbs::add(QStringLiteral("reports"), QStringLiteral("trend refresh failed: ") + vsd::errorText(std::current_exception()));
  }
}

// Redraws what lies below the choice rows; the chips stay, so the user can pick another query
// during loading or after an error.
void TrendsTab::render(const AsyncValue<TrendReport> &state) {
  QWidget *next = nullptr;
  if (state.hasValue()) {
    const TrendReport &report = state.value();
    if (report.series.isEmpty()) {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("bar-chart");
      setup.title = vsd::tr(bn_, "No sales data", "কোনো বিক্রয় ডেটা নেই");
      setup.message = vsd::tr(bn_, "No sales recorded in this period.", "এই সময়সীমায় কোনো বিক্রয় রেকর্ড নেই।");
      next = new EmptyState(setup, this);
      next->setObjectName(QStringLiteral("trend-empty"));
    } else {
      next = new QWidget(this);
      next->setObjectName(QStringLiteral("trend-body"));
      auto *body = new QVBoxLayout(next);
      body->setContentsMargins(0, 0, 0, 0);
      body->setSpacing(8);
      auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, next);
      card->setObjectName(QStringLiteral("trend-summary"));
      auto *row = new QHBoxLayout(card);
      row->setContentsMargins(16, 14, 16, 14);
      auto *figures = new QVBoxLayout;
      figures->setSpacing(4);
      figures->addWidget(reportsLabel(vsd::tr(bn_, "This period", "এই সময়কাল"), kitTextTheme().bodySmall, ColorToken::fgMuted, card));
      // The metric is taken from the report and not from the query, so the figures are written in
      // the unit the answer was made for.
      QLabel *current = reportsLabel(trendValueText(report.metric, report.currentPeriodTotal, bn_), kitTextTheme().headlineSmall, ColorToken::fg,
                                     card, QFont::Bold);
      current->setObjectName(QStringLiteral("trend-current-total"));
      figures->addWidget(current);
      QLabel *previous = reportsLabel(vsd::tr(bn_, "Previous: ", "আগের: ") + trendValueText(report.metric, report.previousPeriodTotal, bn_),
                                      kitTextTheme().bodySmall, ColorToken::fgMuted, card);
      previous->setObjectName(QStringLiteral("trend-previous-total"));
      figures->addWidget(previous);
      row->addLayout(figures, 1);
      row->addWidget(vsd::deltaChip(report.changePct, card), 0, Qt::AlignTop);
      body->addWidget(card);
      body->addSpacing(8);
      body->addWidget(reportsLabel(vsd::tr(bn_, "Over time", "সময়ের সাথে"), kitTextTheme().bodySmall, ColorToken::fgMuted, next));
      QList<qint64> series;
      // The chart takes the bare values in the report's order, so the last point is the one that
      // gets the highlight colour.
      for (const TrendPoint &point : report.series) series.append(point.value);
      body->addWidget(new TrendBarChart(series, next));
      if (report.truncated) {
        QLabel *note = reportsLabel(vsd::tr(bn_, "Showing the most recent buckets (range truncated).", "সর্বশেষ বাকেটগুলো দেখানো হচ্ছে (পরিসর কাটা হয়েছে)।"),
                                    kitTextTheme().bodySmall, ColorToken::fgMuted, next);
        note->setObjectName(QStringLiteral("trend-truncated-note"));
        note->setWordWrap(true);
        body->addWidget(note);
      }
    }
  } else if (state.hasError()) {
    const QPointer<TrendsTab> self(this);
    next = vsd::errorPanel(state.error(), bn_, QStringLiteral("trend-error"), [self] {
      if (self) fireAndForget(self->refresh(), QStringLiteral("trend.retry"));
    }, this);
  } else {
    next = vsd::spinnerBox(32, this);
  }
  vsd::replaceShown(column_, shown_, next);
}

VelocityReportsScreen::VelocityReportsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("velocity-reports-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *refresh = new QToolButton(this);
  refresh->setObjectName(QStringLiteral("velocity-refresh"));
  refresh->setProperty("variant", QStringLiteral("icon"));
  refresh->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, refresh));
  refresh->setToolTip(vsd::tr(bn_, "Refresh", "রিফ্রেশ"));
  connect(refresh, &QToolButton::clicked, this, [this] { refreshCurrent(); });
  QWidget *header = reportsPageHeader(vsd::tr(bn_, "Velocity & trends", "বিক্রয় গতি ও ট্রেন্ড"), router, QStringLiteral("/home/more"), {refresh}, this);
  outer->addWidget(header);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("velocity-tabs"));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->addTab(vsd::tr(bn_, "Fast", "দ্রুত"));
  tabs_->addTab(vsd::tr(bn_, "Slow", "ধীর"));
  tabs_->addTab(vsd::tr(bn_, "Trends", "ট্রেন্ড"));
  bindStyleSheet(tabs_, [](const ViraroziColors &colors) {
    return QStringLiteral("QTabBar::tab { padding: 8px 16px; color: %1; border: none; border-bottom: 3px solid transparent; font-weight: 600; }"
                          " QTabBar::tab:selected { color: %2; border-bottom: 3px solid %2; }")
        .arg(cssColor(colors, ColorToken::fgMuted), cssColor(colors, ColorToken::accent));
  });
  outer->addWidget(tabs_, 0, Qt::AlignLeft);

  auto *selector = new QWidget(this);
  selector->setObjectName(QStringLiteral("velocity-days"));
  auto *row = new QHBoxLayout(selector);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(8);
  QLabel *window = reportsLabel(vsd::tr(bn_, "Window:", "উইন্ডো:"), kitTextTheme().labelMedium, ColorToken::fgMuted, selector);
  row->addWidget(window);
  for (const int days : {7, 14, 30}) {
    auto *chip = new FilterChip(localizedInt(days, bn_) + (bn_ ? QStringLiteral(" দিন") : QStringLiteral(" days")), days == days_,
                                [this, days] { setDays(days); }, selector);
    chip->setObjectName(QStringLiteral("velocity-days-") + QString::number(days));
    // The number of days is kept as a property, because the text is written in the language's
    // digits and is made again on a switch.
    chip->setProperty("days", days);
    row->addWidget(chip);
    dayChips_.append(chip);
  }
  row->addStretch(1);
  outer->addWidget(selector);
  outer->addWidget(reportsDivider(this));
  pages_ = new QStackedWidget(this);
  outer->addWidget(pages_, 1);
  // The tab's index is passed straight on as the page's index, so tabs and pages must be added in
  // the same order.
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

  auto *f5 = new QAction(this);
  f5->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the focus is on the page or on a widget inside it. The action has to be added
  // to the page below, or its shortcut would not be active.
  f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QAction::triggered, this, [this] { refreshCurrent(); });
  addAction(f5);
  buildTabs();
  // A language switched while the page is open: its title, tabs and window turn to it on the tab and window
  // chosen (each tab follows on its own).
  watchLocale(this, [this, header, refresh, window] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    if (auto *title = header->findChild<QLabel *>(QStringLiteral("business-page-header-title"))) {
      title->setText(vsd::tr(bn_, "Velocity & trends", "বিক্রয় গতি ও ট্রেন্ড"));
    }
    refresh->setToolTip(vsd::tr(bn_, "Refresh", "রিফ্রেশ"));
    tabs_->setTabText(0, vsd::tr(bn_, "Fast", "দ্রুত"));
    tabs_->setTabText(1, vsd::tr(bn_, "Slow", "ধীর"));
    tabs_->setTabText(2, vsd::tr(bn_, "Trends", "ট্রেন্ড"));
    window->setText(vsd::tr(bn_, "Window:", "উইন্ডো:"));
    for (FilterChip *chip : std::as_const(dayChips_)) {
      const int days = chip->property("days").toInt();
      chip->setText(localizedInt(days, bn_) + (bn_ ? QStringLiteral(" দিন") : QStringLiteral(" days")));
    }
  });
}

void VelocityReportsScreen::setDays(int days) {
  // The window chosen again keeps its tabs (and the trend choices); another one makes new tabs.
  const bool changed = days != days_;
  // The new window is stored before buildTabs runs, since that reads it to make the pages.
  days_ = days;
  for (FilterChip *chip : dayChips_) chip->setSelectedChip(chip->property("days").toInt() == days);
  if (changed) buildTabs();
}

void VelocityReportsScreen::buildTabs() {
  // Tabs belong to their window: the old ones go (and stop watching), new ones start fresh.
  const int current = tabs_->currentIndex() < 0 ? 0 : tabs_->currentIndex();
  while (pages_->count() > 0) {
    QWidget *page = pages_->widget(0);
    // Removing a page from the stack does not delete it and leaves it a child of the stack, so it
    // is hidden and then deleted from the event loop.
    pages_->removeWidget(page);
    page->hide();
    page->deleteLater();
  }
  // The order must match the tabs: fast, slow, trends. All three pages are made at once and each
  // starts its watch in its constructor, not when it is first shown.
  pages_->addWidget(new VelocityTab(container_, QStringLiteral("fast"), days_, bn_, pages_));
  pages_->addWidget(new VelocityTab(container_, QStringLiteral("slow"), days_, bn_, pages_));
  pages_->addWidget(new TrendsTab(container_, days_, bn_, pages_));
  pages_->setCurrentIndex(current);
}

// Refreshes the page on show and leaves the other two as they are. A page is of one type or the
// other, so just one of the casts succeeds.
void VelocityReportsScreen::refreshCurrent() {
  QWidget *page = pages_->currentWidget();
  if (auto *velocity = qobject_cast<VelocityTab *>(page)) fireAndForget(velocity->refresh(), QStringLiteral("velocity.refresh"));
  if (auto *trends = qobject_cast<TrendsTab *>(page)) fireAndForget(trends->refresh(), QStringLiteral("trend.refresh"));
}

}  // namespace tavro
