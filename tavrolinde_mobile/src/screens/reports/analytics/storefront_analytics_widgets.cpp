/*
 * Turns analytics figures into the cards, tiles, bars and rows of the storefront report. Free
 * functions do the arithmetic and wording (change against the previous period, bar geometry,
 * percent text), and the widgets take finished values in their constructors and lay them out or
 * paint them. A section card stays in place while setBody() swaps what it holds, such as a loading
 * placeholder, an error line with Retry, or content. Widgets that paint themselves look colours up
 * at paint time and ask to be repainted on a theme change, so no colour is stored.
 */
#include "tavrolinde_mobile/src/screens/reports/analytics/storefront_analytics_widgets_p.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/capped_lines.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace storefront_widgets_detail {

// The language follows the widget passed as context, not a global setting. Both texts are UTF-8
// bytes in the source, hence fromUtf8.
QString tr(const QWidget *context, const char *en, const char *bn) {
  return trEnBn(isBengaliContext(context), QString::fromUtf8(en), QString::fromUtf8(bn));
}

// Insetting the outline by half a pixel puts the 1 px border on pixel centres and keeps it inside
// the widget, so no edge is clipped or smeared over two pixels. Colours are read on each call, so
// a widget painted this way must also register with repaintOnThemeChange().
void paintPanel(QWidget *widget, int radius) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(widget);
  QPainterPath path;
  path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.fillPath(path, colors.get(ColorToken::surface));
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.drawPath(path);
}

// One line cut with an ellipsis where it does not fit.
class ElidedLabel final : public QLabel {
 public:
  // The whole text is kept in full_ because QLabel's own text is overwritten with the shortened
  // form on every resize. Plain text format stops a name containing markup from being rendered as
  // rich text.
  ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), full_(text) {
    setTextFormat(Qt::PlainText);
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setText(text);
  }
  // Measured from full_, not from the text on show. Otherwise a label once cut would ask for its
  // cut width only and would not grow back when room returns.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(full_) + 2, fontMetrics().height()}; }
  // Zero width lets a layout squeeze the label below its text, which is what makes the ellipsis
  // appear instead of widening the page.
  QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }

 protected:
  // Calling setText() during a resize does not start a layout loop here, because neither size hint
  // depends on the shortened text.
  void resizeEvent(QResizeEvent *event) override {
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    QLabel::resizeEvent(event);
  }

 private:
  QString full_;
};

// Returns the label it was given so that creation and styling fit in one expression. The font may
// be set after construction, since ElidedLabel reads its metrics afresh for each hint and resize.
QLabel *styled(QLabel *label, const TextStyle &style, ColorToken tone, std::optional<int> weight) {
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

// Wrapped to at most two lines, the last elided.
class TwoLineLabel final : public QWidget {
 public:
  // The font is set on the widget itself so that measuring and painting use the same one. The text
  // is only painted, so the accessible name is what lets a screen reader find it.
  TwoLineLabel(const QString &text, QFont font, ColorToken tone, QWidget *parent) : QWidget(parent), text_(text), tone_(tone) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(text);
    repaintOnThemeChange(this);
  }
  const QString &text() const { return text_; }
  bool hasHeightForWidth() const override { return true; }
  // At least one line is reserved even if the wrapping yields none, so an empty label keeps its
  // row. With a line spacing of 18, text that wraps to two or more lines gives 36.
  int heightForWidth(int width) const override {
    return std::max<int>(1, int(cappedLines(text_, font(), width, 2).size())) * fontMetrics().lineSpacing();
  }
  // Long text asks for no more than 240 px and the height it needs when wrapped there; short text
  // asks for its own width.
  QSize sizeHint() const override { return {std::min(fontMetrics().horizontalAdvance(text_), 240), heightForWidth(240)}; }
  QSize minimumSizeHint() const override { return {0, fontMetrics().lineSpacing()}; }

 protected:
  // Wraps with the same call, font and limit as heightForWidth(), so the lines drawn match the
  // height reserved. Change both together.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setPen(ViraroziColors::of(this).get(tone_));
    int y = 0;
    for (const QString &line : cappedLines(text_, font(), width(), 2)) {
      painter.drawText(QRect(0, y, width(), fontMetrics().lineSpacing()), int(Qt::AlignLeft | Qt::AlignVCenter), line);
      y += fontMetrics().lineSpacing();
    }
  }

 private:
  QString text_;
  ColorToken tone_;
};

// An icon tinted at paint time, so it follows the theme the page is shown in.
class TintedIcon final : public QWidget {
 public:
  // The name is also published as the "icon" property, so the icon on show can be read from
  // outside without access to this class.
  TintedIcon(const QString &name, ColorToken tone, int size, QWidget *parent) : QWidget(parent), name_(name), tone_(tone) {
    setFixedSize(size, size);
    setProperty("icon", name);
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    themedIcon(name_, tone_, this).paint(&painter, rect());
  }

 private:
  QString name_;
  ColorToken tone_;
};

}  // namespace storefront_widgets_detail

namespace swd = storefront_widgets_detail;

// --- Rules -------------------------------------------------------------------------------------------------

std::optional<SaDelta> saDelta(double current, std::optional<double> previous) {
  // Without a previous period there is nothing to compare, which differs from a previous value of
  // zero: here SaDeltaBadge takes no room, there it shows a dash.
  if (!previous) return std::nullopt;
  SaDelta delta;
  // A change from zero has no percentage, so the division below is never reached with a zero
  // divisor. This holds even when the current value is zero too.
  if (*previous == 0) {
    delta.dash = true;
    delta.text = QStringLiteral("—");
    return delta;
  }
  // 120 against 150 gives -30 / 150 * 100 = -20, shown as "-20.0%" with direction down.
  const double d = (current - *previous) / *previous * 100.0;
  // The threshold matches the single decimal shown: a change of 0.04 would print as "+0.0%", so it
  // counts as flat instead.
  if (d > 0.05) {
    delta.dir = SaDeltaDir::up;
    delta.text = QLatin1Char('+') + QString::number(d, 'f', 1) + QLatin1Char('%');
  } else if (d < -0.05) {
    // The number brings its own minus sign; only the rising case has to add one.
    delta.dir = SaDeltaDir::down;
    delta.text = QString::number(d, 'f', 1) + QLatin1Char('%');
  } else {
    delta.dir = SaDeltaDir::flat;
    // NaN fails both comparisons above and so lands here, where it is shown as 0.0%. The absolute
    // value keeps a tiny fall such as -0.04 from printing a minus sign.
    delta.text = QString::number(std::isnan(d) ? 0.0 : std::abs(d), 'f', 1) + QLatin1Char('%');
  }
  return delta;
}

// Gaps shrink as bars multiply, so that they don't use up the width: 7 values get 4 px, 30 get 2
// px, 90 or 365 get 1 px.
int saTrendGap(int count) {
  if (count <= 14) return 4;
  if (count <= 60) return 2;
  return 1;
}

// The result has one entry per value in the same order, with an empty rectangle where nothing is
// to be drawn, so an index means the same day in both lists.
QList<QRectF> saTrendBars(const QList<qint64> &values, double width, double height) {
  QList<QRectF> bars;
  const int n = int(values.size());
  if (n == 0) return bars;
  const int gap = saTrendGap(n);
  // Seven values in 304 px: six gaps of 4 leave 280, so each bar is 40 wide. The lower bound keeps
  // a bar at least one pixel wide, and the inner max keeps the upper bound from falling below it
  // when the width is under 1.
  const double barWidth = std::clamp((width - (n - 1) * gap) / n, 1.0, std::max(1.0, width));
  // Starting from zero means negative values don't affect the scale, and a series without a
  // positive value leaves top at zero, which the ratio below checks before dividing.
  qint64 top = 0;
  for (const qint64 value : values) top = std::max(top, value);
  for (int i = 0; i < n; ++i) {
    const qint64 value = values.at(i);
    const double ratio = top != 0 ? double(value) / double(top) : 0.0;
    // Any positive value stays visible at 2 px or more. With height 72 and a top of 100, the value
    // 100 gives 68, leaving 4 px free above, while the value 1 gives 0.68 and is raised to 2.
    const double least = value > 0 ? 2.0 : 0.0;
    const double h = std::clamp(ratio * (height - 4), least, height);
    const double x = i * (gap + barWidth);
    // Widget coordinates grow downwards, so a bar standing on the bottom edge starts at height -
    // h.
    bars << (h > 0 && value > 0 ? QRectF(x, height - h, barWidth, h) : QRectF());
  }
  return bars;
}

// A share above zero gets at least 3 px so that it can be seen, but never more than the width
// available: 0.004 of 200 px is 0.8 and becomes 3. NaN and negative fractions give no bar, and
// fractions above 1 fill it.
double saBarWidth(double fraction, double width) {
  const double f = std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0);
  if (f <= 0 || width <= 0) return 0;
  return std::min(width, std::max(width * f, 3.0));
}

// Rounds halves away from zero, so 12.5 gives "13%". Rounding -0.4 yields negative zero, which the
// comparison replaces with plain zero to avoid "-0%". NaN and infinity read "0%".
QString saWholePercent(double percent) {
  const double rounded = std::isfinite(percent) ? std::round(percent) : 0.0;
  return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 0) + QLatin1Char('%');
}

// Unlike saWholePercent() the caller picks the decimals: 3.14159 with 2 gives "3.14%". NaN and
// infinity are shown as zero.
QString saPercent(double percent, int decimals) {
  return QString::number(std::isfinite(percent) ? percent : 0.0, 'f', decimals) + QLatin1Char('%');
}

QLabel *saEmptyLine(const QString &text, QWidget *parent) {
  QLabel *line = reportsLabel(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, parent);
  line->setObjectName(QStringLiteral("sa-empty-line"));
  line->setWordWrap(true);
  return line;
}

// --- SaSectionCard -----------------------------------------------------------------------------------------

SaSectionCard::SaSectionCard(const QString &title, QWidget *body, QWidget *parent) : QWidget(parent) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(16, 16, 16, 16);
  column_->setSpacing(0);
  QLabel *heading = reportsLabel(title, kitTextTheme().titleMedium, ColorToken::fg, this, QFont::Bold);
  // setTitle() finds the heading by this name, so the two must stay the same.
  heading->setObjectName(QStringLiteral("sa-section-title"));
  column_->addWidget(heading);
  column_->addSpacing(12);
  if (body) setBody(body);
  repaintOnThemeChange(this);
}

// Searching direct children only keeps a card nested inside the body from having its heading
// changed instead.
void SaSectionCard::setTitle(const QString &title) {
  if (auto *heading = findChild<QLabel *>(QStringLiteral("sa-section-title"), Qt::FindDirectChildrenOnly)) heading->setText(title);
}

// Goes between heading and body whichever of the two setters is called first: without a body it is
// appended, and a later setBody() adds below it. With a body at index 2, the control takes 2, its
// spacer 3 and the body moves to 4. Nothing is replaced, so each call adds another control.
void SaSectionCard::setHeaderControl(QWidget *control) {
  control->setParent(this);
  // Above the body: before it when there is one.
  const int at = body_ ? column_->indexOf(body_) : column_->count();
  if (at < 0) return;
  column_->insertWidget(at, control, 0, Qt::AlignLeft);
  column_->insertSpacing(at + 1, 8);
}

// The body must be non-null and not the one already held, since the old one is scheduled for
// deletion. deleteLater() matters because a swap can start from a click inside the old body, such
// as Retry, whose button must outlive its own signal. Hiding it first takes it off the screen at
// once.
void SaSectionCard::setBody(QWidget *body) {
  if (body_) {
    body_->hide();
    body_->deleteLater();
    column_->removeWidget(body_);
  }
  body_ = body;
  body_->setParent(this);
  column_->addWidget(body_);
  // Moving a widget to a new parent hides it, so it has to be shown again.
  body_->show();
}

void SaSectionCard::paintEvent(QPaintEvent *) { swd::paintPanel(this, 12); }

// --- Loading and error -------------------------------------------------------------------------------------

SaSectionLoading::SaSectionLoading(int lines, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sa-section-loading"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Zero or negative requests still give one line. Three lines reserve 3 * 16 + 2 * 12 = 72 px.
  const int count = std::max(1, lines);
  column->addWidget(Skeleton::lines(count, 12, 16, this));
  // Its full height from the start, so the page below it keeps its place while it loads.
  setMinimumHeight(count * 16 + (count - 1) * 12);
}

SaSectionError::SaSectionError(std::function<void()> onRetry, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sa-section-error"));
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  line->addWidget(new swd::TintedIcon(QStringLiteral("cloud-slash"), ColorToken::fgMuted, 18, this));
  QLabel *text = reportsLabel(swd::tr(parent, "Could not load this section", "এই অংশটি লোড করা যায়নি"), kitTextTheme().bodyMedium,
                              ColorToken::fgMuted, this);
  text->setWordWrap(true);
  line->addWidget(text, 1);
  auto *retry = new QPushButton(swd::tr(parent, "Retry", "আবার চেষ্টা করুন"), this);
  retry->setObjectName(QStringLiteral("sa-section-retry"));
  retry->setProperty("variant", QStringLiteral("text"));
  retry->setMinimumHeight(48);
  retry->setCursor(Qt::PointingHandCursor);
  bindTextColor(retry, ColorToken::accent);
  // The callback is owned by the connection, which ends with this widget. An empty callback makes
  // the button do nothing. The widget doesn't switch itself to a loading state; that is left to
  // the callback.
  connect(retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
    if (onRetry) onRetry();
  });
  line->addWidget(retry);
}

// --- Badge and tiles ---------------------------------------------------------------------------------------

SaDeltaBadge::SaDeltaBadge(double current, std::optional<double> previous, QWidget *parent)
    : QWidget(parent), delta_(saDelta(current, previous)) {
  setObjectName(QStringLiteral("sa-delta-badge"));
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(2);
  // With no comparison the badge collapses to nothing but stays a valid widget, so a caller can
  // add it to a layout without checking.
  if (!delta_) {
    setFixedSize(0, 0);
    return;
  }
  // A dash carries no direction, so it gets muted text and no icon.
  if (delta_->dash) {
    line->addWidget(reportsLabel(delta_->text, kitTextTheme().labelMedium, ColorToken::fgMuted, this, QFont::DemiBold));
    line->addStretch(1);
    return;
  }
  // A rise is shown as good and a fall as bad whatever the figure measures, so a figure where
  // lower is better would need its own tones.
  const ColorToken tone = delta_->dir == SaDeltaDir::up ? ColorToken::success : delta_->dir == SaDeltaDir::down ? ColorToken::danger : ColorToken::fgMuted;
  const QString iconName = delta_->dir == SaDeltaDir::up ? QStringLiteral("arrow-up") : delta_->dir == SaDeltaDir::down ? QStringLiteral("arrow-down")
                                                                                                                          : QStringLiteral("dash-lg");
  auto *icon = new swd::TintedIcon(iconName, tone, 14, this);
  icon->setObjectName(QStringLiteral("sa-delta-icon"));
  line->addWidget(icon);
  QLabel *text = reportsLabel(delta_->text, kitTextTheme().labelMedium, tone, this, QFont::DemiBold);
  text->setObjectName(QStringLiteral("sa-delta-text"));
  line->addWidget(text);
  line->addStretch(1);
}

SaKpiPrimaryTile::SaKpiPrimaryTile(const QString &label, const QString &value, double current, std::optional<double> previous, QWidget *parent)
    : QWidget(parent), label_(label), value_(value) {
  setMinimumHeight(48);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(0);
  // The value is text formatted by the caller, while current and previous are raw numbers used
  // just for the badge.
  column->addWidget(new swd::TwoLineLabel(label, kitFont(kitTextTheme().labelMedium, QFont::DemiBold), ColorToken::fgMuted, this));
  column->addSpacing(8);
  auto *shown = swd::styled(new swd::ElidedLabel(value, this), kitTextTheme().headlineSmall, ColorToken::fg, QFont::Bold);
  shown->setObjectName(QStringLiteral("sa-kpi-value"));
  column->addWidget(shown);
  // Skipping the badge here also drops the 4 px above it, which an empty badge would leave behind.
  if (previous) {
    column->addSpacing(4);
    badge_ = new SaDeltaBadge(current, previous, this);
    column->addWidget(badge_);
  }
  // SaWrapGrid gives all tiles of a row the height of the tallest; the stretch takes up the
  // surplus so the content stays at the top.
  column->addStretch(1);
  repaintOnThemeChange(this);
}

void SaKpiPrimaryTile::paintEvent(QPaintEvent *) { swd::paintPanel(this, 12); }

// The smaller tile puts the value above its label and has no comparison with the previous period.
SaKpiCompactTile::SaKpiCompactTile(const QString &label, const QString &value, QWidget *parent) : QWidget(parent), label_(label), value_(value) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(0);
  auto *shown = swd::styled(new swd::ElidedLabel(value, this), kitTextTheme().titleSmall, ColorToken::fg, QFont::Bold);
  shown->setObjectName(QStringLiteral("sa-kpi-value"));
  column->addWidget(shown);
  column->addSpacing(2);
  column->addWidget(new swd::TwoLineLabel(label, kitFont(kitTextTheme().bodySmall), ColorToken::fgMuted, this));
  column->addStretch(1);
  repaintOnThemeChange(this);
}

void SaKpiCompactTile::paintEvent(QPaintEvent *) { swd::paintPanel(this, 8); }

// --- Strip and bars ----------------------------------------------------------------------------------------

SaSalesTrendStrip::SaSalesTrendStrip(QList<qint64> values, QWidget *parent) : QWidget(parent), values_(std::move(values)) {
  setObjectName(QStringLiteral("sa-sales-strip"));
  setFixedHeight(72);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

void SaSalesTrendStrip::paintEvent(QPaintEvent *) {
  if (values_.isEmpty()) return;
  QPainter painter(this);
  painter.setClipRect(rect());
  const ViraroziColors &colors = ViraroziColors::of(this);
  const double h = height();
  // The baseline goes first so that bars cover it. The smallest bar is also 2 px high, so a day
  // with few sales replaces its piece of baseline with the accent colour, while a day without
  // sales leaves it showing.
  painter.fillRect(QRectF(0, h - 2, width(), 2), colors.get(ColorToken::surfaceSunken));
  const QColor accent = colors.get(ColorToken::accent);
  for (const QRectF &bar : saTrendBars(values_, width(), h)) {
    if (!bar.isEmpty()) painter.fillRect(bar, accent);
  }
}

SaFractionBar::SaFractionBar(double fraction, int height, QWidget *parent) : QWidget(parent), fraction_(fraction), height_(height) {
  setObjectName(QStringLiteral("sa-fraction-bar"));
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

// The track is painted over the full width first and the filled part on top, so an empty fraction
// still shows where the bar would be.
void SaFractionBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.setBrush(colors.get(ColorToken::surfaceSunken));
  painter.drawRoundedRect(QRectF(rect()), 4, 4);
  const double filled = filledWidth();
  if (filled > 0) {
    painter.setBrush(colors.get(ColorToken::accent));
    painter.drawRoundedRect(QRectF(0, 0, filled, height()), 4, 4);
  }
}

// Each step's bar length comes from its fraction and its percentage from its rate. They are
// separate inputs and nothing here checks that they agree.
SaFunnelBars::SaFunnelBars(const QList<SaFunnelStepData> &steps, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sa-funnel"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  for (int i = 0; i < steps.size(); ++i) {
    const SaFunnelStepData &step = steps.at(i);
    auto *block = new QWidget(this);
    // The position in the list is part of the name, starting at 0, so a step can be found without
    // knowing its label.
    block->setObjectName(QStringLiteral("sa-funnel-step-") + QString::number(i));
    auto *inner = new QVBoxLayout(block);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    QLabel *label = reportsLabel(step.label, kitTextTheme().bodyMedium, ColorToken::fg, block, QFont::DemiBold);
    label->setObjectName(QStringLiteral("sa-funnel-label"));
    line->addWidget(label, 1);
    line->addWidget(reportsLabel(step.value, kitTextTheme().bodyMedium, ColorToken::fg, block, QFont::Bold));
    line->addSpacing(8);
    QLabel *rate = reportsLabel(saWholePercent(step.rate), kitTextTheme().bodySmall, ColorToken::fgMuted, block);
    rate->setObjectName(QStringLiteral("sa-funnel-rate"));
    // A fixed, right-aligned column lines up the percentages, and the values before them, from
    // step to step whatever their number of digits.
    rate->setFixedWidth(52);
    rate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(rate);
    inner->addLayout(line);
    inner->addWidget(new SaFractionBar(step.fraction, 10, block));
    column->addWidget(block);
  }
}

// --- SaRankedRow -------------------------------------------------------------------------------------------

SaRankedRow::SaRankedRow(int rank, const QString &title, const QString &subtitle, const QString &trailing, bool divider, QWidget *parent)
    : QWidget(parent), title_(title), subtitle_(subtitle), trailing_(trailing), divider_(divider) {
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(0, 10, 0, 10);
  line->setSpacing(0);
  QLabel *rankLabel = reportsLabel(QString::number(rank), kitTextTheme().bodySmall, ColorToken::fgMuted, this, QFont::Bold);
  // The fixed width makes titles start at the same place for rank 1 and rank 10.
  rankLabel->setFixedWidth(24);
  line->addWidget(rankLabel, 0, Qt::AlignTop);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  left->addWidget(new swd::TwoLineLabel(title, kitFont(kitTextTheme().bodyMedium, QFont::DemiBold), ColorToken::fg, this));
  // An empty subtitle adds no label at all, so the row doesn't keep a blank line.
  if (!subtitle.isEmpty()) {
    subtitleLabel_ = swd::styled(new swd::ElidedLabel(subtitle, this), kitTextTheme().bodySmall, ColorToken::fgMuted, std::nullopt);
    left->addWidget(subtitleLabel_);
  }
  line->addLayout(left, 1);
  line->addSpacing(12);
  QLabel *figure = reportsLabel(trailing, kitTextTheme().bodyMedium, ColorToken::fg, this, QFont::Bold);
  figure->setObjectName(QStringLiteral("sa-ranked-trailing"));
  line->addWidget(figure, 0, Qt::AlignVCenter);
  // Only a row with a divider paints with a theme colour itself; its labels handle their own.
  if (divider_) repaintOnThemeChange(this);
}

void SaRankedRow::paintEvent(QPaintEvent *) {
  if (!divider_) return;
  QPainter painter(this);
  // Drawn on the last pixel row, within the 10 px bottom margin, so it doesn't touch the content.
  painter.fillRect(QRect(0, height() - 1, width(), 1), ViraroziColors::of(this).get(ColorToken::border));
}

// --- SaWrapGrid --------------------------------------------------------------------------------------------

SaWrapGrid::SaWrapGrid(int columns, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent), columns_(std::max(1, columns)), children_(children) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  // The grid becomes the parent and so deletes the children with itself. Entries must not be null.
  for (QWidget *child : children_) child->setParent(this);
}

// Measures the rows for a width and returns the total height; children are moved only when move is
// true, so height queries have no side effects. For 2 columns at 312 px each tile is (312 - 12) /
// 2 = 150 wide, and three tiles with row heights 80 and 60 give 80 + 12 + 60 = 152.
int SaWrapGrid::place(int width, bool move) const {
  // Below the width of the gaps alone the result would be negative, so it is held at zero. The
  // constructor keeps columns_ at 1 or more, which makes the division valid.
  const int tile = std::clamp((width - (columns_ - 1) * 12) / columns_, 0, std::max(0, width));
  int y = 0;
  for (int start = 0; start < children_.size(); start += columns_) {
    int line = 0;
    for (int i = start; i < std::min<int>(start + columns_, int(children_.size())); ++i) {
      QWidget *child = children_.at(i);
      // Tiles with wrapping labels get taller as they get narrower, so they are asked for their
      // height at the tile width; the rest give their plain hint.
      const int h = child->hasHeightForWidth() ? child->heightForWidth(tile) : child->sizeHint().height();
      line = std::max(line, std::max(h, child->minimumSizeHint().height()));
    }
    if (move) {
      for (int i = start; i < std::min<int>(start + columns_, int(children_.size())); ++i) {
        // A last row that isn't full keeps the normal tile width and leaves the remaining space
        // empty.
        children_.at(i)->setGeometry((i - start) * (tile + 12), y, tile, line);
      }
    }
    y += line + 12;
  }
  // Takes off the gap added after the last row; without the check an empty grid would return -12.
  return children_.isEmpty() ? 0 : y - 12;
}

// No layout object manages the children, so this is what positions them when the grid's size
// changes.
void SaWrapGrid::resizeEvent(QResizeEvent *) { place(width(), true); }

}  // namespace tavro
