/*
 * Builds the shared pieces of report pages: cards, rows, tiles, range and window chips, loading,
 * error and empty states, and the page frames. ReportPage keeps a header over one replaceable
 * body. RangeReportPage adds a date range: a chip in the filter calls back into setRange(), which
 * stores the range and calls watchRange(). The controls read the language once, while they are
 * built, so a switch is met by making the body again through followLanguage(). Since a filter's
 * callback can lead to its own replacement, setBody() deletes the old body later.
 */
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace tavro {

namespace report_controls_detail {

// Both texts are read as UTF-8, so the Bengali literals come through whole.
QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// Fills and outlines the whole widget as a rounded box. Colours are looked up at each paint, so a
// repaint after a theme change is enough to show the new ones.
void paintBox(QWidget *widget, int radius) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(widget);
  QPainterPath path;
  // A 1-pixel pen is centred on its path; moving the path in by half a pixel keeps the outline on
  // whole pixels and inside the widget.
  path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.fillPath(path, colors.get(ColorToken::surface));
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.drawPath(path);
}

// A chip of the two selectors: pill-shaped, no check mark (the kit's filter chip).
FilterChip *chip(const QString &label, bool selected, std::function<void()> onTap, const QString &name, QWidget *parent) {
  auto *chip = new FilterChip(label, selected, std::move(onTap), parent);
  chip->setObjectName(name);
  return chip;
}

// Chips that wrap to further lines, 8 apart both ways.
class ChipWrap final : public QWidget {
 public:
  explicit ChipWrap(QWidget *parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); }
  void add(QWidget *chip) {
    chip->setParent(this);
    chips_.append(chip);
  }
  // The height follows from the width, because a narrower widget needs more lines. Layouts
  // therefore ask heightForWidth(), which runs the same pass as the real placement but moves
  // nothing.
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  QSize sizeHint() const override {
    int width = 0;
    for (QWidget *chip : chips_) width += chip->sizeHint().width() + 8;
    // Asks for all chips on one line. Widths 60, 80 and 70 sum to 234 with a gap after each, and
    // dropping the last gap gives 226. An empty list gives -8, hence the clamp to 0. The height is
    // taken at no less than that width, so it is the height of one line.
    return {std::max(0, width - 8), heightForWidth(std::max(200, width))};
  }
  QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

 protected:
  void resizeEvent(QResizeEvent *) override { place(width(), true); }

 private:
  // Lays the chips out left to right and returns the height used. At width 200, chips 60, 80 and
  // 70 wide and 32 high go to x 0 and 68; the third would end at 156 + 70 = 226, so it starts a
  // second line at y 40, and the result is 72. Measuring and moving share this code so that the
  // two can't disagree.
  int place(int width, bool move) const {
    int x = 0, y = 0, line = 0;
    for (QWidget *chip : chips_) {
      const QSize size = chip->sizeHint();
      // The x > 0 test keeps a chip wider than the whole line on the line it starts, instead of
      // leaving an empty line above it.
      if (x > 0 && x + size.width() > width) {
        x = 0;
        y += line + 8;
        line = 0;
      }
      if (move) chip->setGeometry(x, y, size.width(), size.height());
      x += size.width() + 8;
      line = std::max(line, size.height());
    }
    return y + line;
  }
  QList<QWidget *> chips_;
};

// Holds the one date picker used by every filter in the process. It is returned by reference so
// that setRangePicker() can assign to it.
ReportDateRangeFilter::RangePicker &picker() {
  static ReportDateRangeFilter::RangePicker current = showDateRangePickerPanel;
  return current;
}

}  // namespace report_controls_detail

namespace rcd = report_controls_detail;

QString reportMoney(qint64 paisa, bool bn) { return reportsMoney(paisa, bn, false); }

QString reportNameOr(const std::optional<QString> &name, const QString &fallback) {
  // An absent name and an empty one are treated alike: both give the fallback.
  return name && !name->isEmpty() ? *name : fallback;
}

// Turns infinities and NaN, such as a division by zero leaves, into 0 before rounding.
QString reportPercent(double percent) {
  if (!std::isfinite(percent)) percent = 0;
  // Rounded half away from zero at one decimal, and never "-0.0".
  const double tenths = std::round(percent * 10.0);
  // 12.25 gives 122.5 tenths, rounded to 123, and reads "12.3%". -0.04 rounds to a negative zero,
  // which compares equal to 0 and so is rewritten as "0.0%" by the next line.
  QString text = QString::number(tenths / 10.0, 'f', 1);
  if (tenths == 0) text = QStringLiteral("0.0");
  return text + QLatin1Char('%');
}

// --- ReportCard -------------------------------------------------------------------------------------------

ReportCard::ReportCard(const QList<QWidget *> &children, QWidget *parent) : QWidget(parent) {
  column_ = new QVBoxLayout(this);
  // The 1-pixel margin keeps children off the outline that paintEvent() draws, so a row's hover
  // fill can't cover it.
  column_->setContentsMargins(1, 1, 1, 1);
  column_->setSpacing(0);
  for (QWidget *child : children) add(child);
  repaintOnThemeChange(this);
}

void ReportCard::add(QWidget *child) {
  child->setParent(this);
  column_->addWidget(child);
}

void ReportCard::paintEvent(QPaintEvent *) { rcd::paintBox(this, 12); }

QWidget *makeReportCard(const QList<QWidget *> &children, QWidget *parent) { return new ReportCard(children, parent); }

// A widget that is not a ReportCard, or a null one, is left as it is, and the child keeps its
// parent.
void addToReportCard(QWidget *card, QWidget *child) {
  if (auto *reportCard = qobject_cast<ReportCard *>(card)) reportCard->add(child);
}

// Makes one row per entry, in order. The card is the parent of every row and so owns them; with no
// entries it is an empty card.
QWidget *reportRowsCard(const QString &name, const QList<ReportCardRow> &rows, QWidget *parent) {
  auto *card = new ReportCard({}, parent);
  if (!name.isEmpty()) card->setObjectName(name);
  for (int i = 0; i < rows.size(); ++i) {
    ReportListRowSetup setup = rows.at(i).setup;
    // Set here whatever the entry said: a line stands between rows, but not under the last, where
    // the card's own outline runs. Of three rows, the first two get one.
    setup.divider = i + 1 < rows.size();
    auto *row = new ReportListRow(std::move(setup), card);
    row->setObjectName(rows.at(i).name);
    card->add(row);
  }
  return card;
}

// --- ReportListRow ----------------------------------------------------------------------------------------

ReportListRow::ReportListRow(ReportListRowSetup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup)) {
  // The callback decides the row's whole behaviour: without it the row takes no clicks, keys or
  // focus and is plain text.
  if (setup_.open) {
    // A row that opens its record is a button to a screen reader, named by its title.
    announceAsButton(this, [this] {
      if (setup_.open) setup_.open();
    });
  }
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(16, 12, 16, 12);
  line->setSpacing(12);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  // The title may take two lines before it is cut.
  title_ = new LineCappedLabel(2, ColorToken::fg, this);
  title_->setObjectName(QStringLiteral("report-row-title"));
  title_->setFont(kitFont(kitTextTheme().bodyLarge, QFont::DemiBold));
  title_->setText(setup_.title);
  left->addWidget(title_);
  if (!setup_.subtitle.isEmpty()) {
    // One line, ended with an ellipsis when it goes on.
    subtitle_ = new LineCappedLabel(1, ColorToken::fgMuted, this);
    subtitle_->setObjectName(QStringLiteral("report-row-subtitle"));
    subtitle_->setFont(kitFont(kitTextTheme().bodySmall));
    subtitle_->setText(setup_.subtitle);
    left->addWidget(subtitle_);
  }
  // Stretch 1 gives the text column the width the value leaves over.
  line->addLayout(left, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  value_ = reportsLabel(setup_.value, kitTextTheme().bodyLarge, setup_.tone.value_or(ColorToken::fg), this, QFont::DemiBold);
  value_->setObjectName(QStringLiteral("report-row-value"));
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Minimum makes the value's full width a lower bound, so in a narrow row the title gives way and
  // the amount is not squeezed.
  value_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  right->addWidget(value_);
  if (!setup_.valueCaption.isEmpty()) {
    caption_ = reportsLabel(setup_.valueCaption, kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    caption_->setObjectName(QStringLiteral("report-row-caption"));
    caption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(caption_);
  }
  right->addStretch(1);
  line->addLayout(right);
  // Rows with neither a divider nor a callback paint nothing of their own, so they need no repaint
  // here.
  if (setup_.divider || setup_.open) repaintOnThemeChange(this);
  if (setup_.open) {
    // The whole row is the way in: its texts let the pointer through, and it takes the keyboard's focus.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(setup_.title);
    // Has to run after the labels are made: it reaches just the children that exist by now, and
    // one added later would take the pointer itself.
    for (QWidget *child : findChildren<QWidget *>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

void ReportListRow::paintEvent(QPaintEvent *) {
  // Order matters below: the hover fill goes down first, then the focus ring, and the divider
  // last, so the fill can't hide them.
  if (!setup_.divider && !setup_.open) return;
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  if (setup_.open && underMouse()) painter.fillRect(rect(), colors.get(ColorToken::surfaceSunken));
  if (setup_.open) paintFocusRing(painter, this, QRectF(rect()), 0);
  if (setup_.divider) painter.fillRect(QRect(0, height() - 1, width(), 1), colors.get(ColorToken::border));
}

void ReportListRow::mouseReleaseEvent(QMouseEvent *event) {
  // Acts on release, and only inside the row, so dragging off it before letting go cancels the
  // tap. Other buttons fall through to the base class.
  if (setup_.open && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    event->accept();
    setup_.open();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void ReportListRow::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  // Return, the keypad's Enter and Space open the row, as they would a button; other keys go to
  // the base class so that they can travel on.
  if (setup_.open && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
    event->accept();
    setup_.open();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool ReportListRow::event(QEvent *event) {
  // The hover fill depends on underMouse() at paint time, so entering and leaving both ask for a
  // repaint. The event still goes to the base class.
  if (setup_.open && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)) update();
  return QWidget::event(event);
}

void ReportListRow::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  // Repaints so that the ring paintEvent() draws follows the focus; focusOutEvent() does the same
  // to take it away.
  update();
}

void ReportListRow::focusOutEvent(QFocusEvent *event) {
  QWidget::focusOutEvent(event);
  update();
}

QWidget *makeReportListRow(ReportListRowSetup setup, QWidget *parent) { return new ReportListRow(std::move(setup), parent); }

// --- ReportSummaryTile ------------------------------------------------------------------------------------

ReportSummaryTile::ReportSummaryTile(const QString &label, const QString &value, std::optional<ColorToken> tone, QWidget *parent)
    : QWidget(parent), tone_(tone) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(4);
  label_ = reportsLabel(label, kitTextTheme().labelMedium, ColorToken::fgMuted, this, QFont::DemiBold);
  label_->setObjectName(QStringLiteral("report-tile-label"));
  // A long label wraps and makes the tile taller instead of wider.
  label_->setWordWrap(true);
  column->addWidget(label_);
  value_ = reportsLabel(value, kitTextTheme().titleLarge, tone.value_or(ColorToken::fg), this, QFont::Bold);
  value_->setObjectName(QStringLiteral("report-tile-value"));
  // Ignored leaves the value's text width out of the tile's size, so one long amount can't widen
  // its column in reportTileGrid().
  value_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  column->addWidget(value_);
  column->addStretch(1);
  repaintOnThemeChange(this);
}

QString ReportSummaryTile::label() const { return label_->text(); }
QString ReportSummaryTile::value() const { return value_->text(); }

void ReportSummaryTile::paintEvent(QPaintEvent *) { rcd::paintBox(this, 12); }

QWidget *makeReportSummaryTile(const QString &label, const QString &value, std::optional<ColorToken> tone, QWidget *parent) {
  return new ReportSummaryTile(label, value, tone, parent);
}

// Fills the grid row by row: with 2 columns, the tile at index 4 lands in row 2, column 0. The
// column count must be at least 1, since it is the divisor. The grid takes over the tiles as its
// children.
QWidget *reportTileGrid(const QList<QWidget *> &tiles, int columns, QWidget *parent) {
  auto *grid = new QWidget(parent);
  auto *layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setHorizontalSpacing(12);
  layout->setVerticalSpacing(12);
  for (int i = 0; i < tiles.size(); ++i) {
    tiles.at(i)->setParent(grid);
    layout->addWidget(tiles.at(i), i / columns, i % columns);
  }
  // Equal stretch for every column, including one left empty when there are fewer tiles than
  // columns.
  for (int c = 0; c < columns; ++c) layout->setColumnStretch(c, 1);
  return grid;
}

// --- ReportWindowChips ------------------------------------------------------------------------------------

ReportWindowChips::ReportWindowChips(const QList<int> &windows, int selected, std::function<void(int)> onChanged, const QString &label,
                                     const QString &labelBn, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("report-window-chips"));
  // The language is taken from the parent when there is one and fixed for this widget's life.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(reportsLabel(bn ? labelBn : label, kitTextTheme().labelMedium, ColorToken::fgMuted, this));
  auto *wrap = new rcd::ChipWrap(this);
  // One shared copy of the callback serves all the chips and lives as long as any of them holds
  // it.
  auto shared = std::make_shared<std::function<void(int)>>(std::move(onChanged));
  for (const int days : windows) {
    // The count stays in ASCII digits in both languages.
    const QString text = localizedInt(days, bn) + (bn ? QStringLiteral(" দিন") : QStringLiteral(" days"));
    // A chip is selected when its day count equals the current one; if that count is not in the
    // list, none is. The object name carries the plain number, so it is the same in both
    // languages: 30 gives "report-window-30".
    wrap->add(rcd::chip(text, days == selected, [shared, days] { (*shared)(days); },
                        QStringLiteral("report-window-") + QString::number(days), wrap));
  }
  column->addWidget(wrap);
}

QWidget *makeReportWindowChips(const QList<int> &windows, int selected, std::function<void(int)> onChanged,
                               const QString &label, const QString &labelBn, QWidget *parent) {
  return new ReportWindowChips(windows, selected, std::move(onChanged), label, labelBn, parent);
}

// --- ReportDateRangeFilter --------------------------------------------------------------------------------

void ReportDateRangeFilter::setRangePicker(RangePicker picker) {
  // An empty function puts the standard panel back. The change holds for every filter, those
  // already on screen too, because pickCustom() asks for the picker each time it runs.
  if (picker) {
    rcd::picker() = std::move(picker);
  } else {
    rcd::picker() = showDateRangePickerPanel;
  }
}
ReportDateRangeFilter::RangePicker ReportDateRangeFilter::rangePicker() { return rcd::picker(); }

// Writes the period and its length in days, both ends included. The locale follows the page's
// language, not the device's.
QString ReportDateRangeFilter::summaryText(const ReportRange &range, bool bn) {
  DhakaDateOptions options;
  options.locale = bn ? QLocale(QStringLiteral("bn_BD")) : QLocale(QStringLiteral("en_US"));
  options.pattern = QStringLiteral("MMMd");
  const QString start = formatDhakaDate(range.fromDate(), options);
  const QString end = formatDhakaDate(range.toDateInclusive(), options);
  const int days = range.inclusiveDays();
  // A range of one day names that day once instead of repeating it on both sides of the dash.
  const QString period = days == 1 ? start : start + QStringLiteral(" – ") + end;
  // Bengali uses the same word for any count; English needs "day" for 1 and "days" otherwise.
  const QString unit = bn ? QStringLiteral("দিন") : (days == 1 ? QStringLiteral("day") : QStringLiteral("days"));
  return period + QStringLiteral(" · ") + localizedInt(days, bn) + QLatin1Char(' ') + unit;
}

ReportDateRangeFilter::ReportDateRangeFilter(ReportRange range, std::function<void(ReportRange)> onChanged, const Clock &clock, QWidget *parent)
    : QWidget(parent), range_(range), onChanged_(std::move(onChanged)), clock_(clock) {
  setObjectName(QStringLiteral("report-date-range-filter"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto *wrap = new rcd::ChipWrap(this);
  // The range is matched back to a preset, so the highlight comes from the range itself and not
  // from the chip last tapped.
  const ReportDatePreset active = range_.activePreset(clock_);
  const struct {
    ReportDatePreset preset;
    const char *en, *bn;
  } presets[] = {{ReportDatePreset::today, "Today", "আজ"},
                 {ReportDatePreset::yesterday, "Yesterday", "গতকাল"},
                 {ReportDatePreset::last7, "Last 7 days", "গত ৭ দিন"},
                 {ReportDatePreset::last30, "Last 30 days", "গত ৩০ দিন"},
                 {ReportDatePreset::last90, "Last 90 days", "গত ৯০ দিন"},
                 {ReportDatePreset::last365, "Last 365 days", "গত ৩৬৫ দিন"},
                 {ReportDatePreset::thisMonth, "This month", "এই মাস"},
                 {ReportDatePreset::lastMonth, "Last month", "গত মাস"},
                 {ReportDatePreset::thisYear, "This year", "এই বছর"}};
  // The handlers hold the filter weakly, since it may be deleted while something still has a copy
  // of them.
  const QPointer<ReportDateRangeFilter> self(this);
  for (const auto &entry : presets) {
    const QString label = rcd::tr(bn, entry.en, entry.bn);
    const ReportDatePreset preset = entry.preset;
    // The preset is turned into dates at the tap, not when the chip is made, so "Today" is still
    // right on a page left open past midnight.
    wrap->add(rcd::chip(label, preset == active, [self, preset] {
      // The object name includes the translated label, so unlike the window chips it differs
      // between languages: "report-preset-Today" is there only in English.
      if (self && self->onChanged_) self->onChanged_(ReportRange::preset(preset, self->clock_));
    }, QStringLiteral("report-preset-") + label, wrap));
  }
  const QString customLabel = rcd::tr(bn, "Custom", "কাস্টম");
  // Marked when the range matches none of the presets. The handler can't wait for the picker, so
  // it starts the coroutine and returns.
  FilterChip *custom = rcd::chip(customLabel, active == ReportDatePreset::custom, [self] {
    if (self) fireAndForget(self->pickCustom(), QStringLiteral("reports.range.custom"));
  }, QStringLiteral("report-preset-") + customLabel, wrap);
  wrap->add(custom);
  column->addWidget(wrap);
  auto *summary = new QHBoxLayout;
  summary->setSpacing(4);
  auto *icon = new QLabel(this);
  icon->setPixmap(themedIcon(QStringLiteral("calendar3"), ColorToken::fgMuted, icon).pixmap(14, 14));
  summary->addWidget(icon);
  QLabel *line = reportsLabel(summaryText(range_, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  line->setObjectName(QStringLiteral("report-range-summary"));
  summary->addWidget(line, 1);
  column->addLayout(summary);
}

// Opens the picker on the current range and reports what was chosen. The filter may be destroyed
// while the picker is open, for instance when the page's body is replaced, so a weak pointer to it
// is taken before the wait.
QCoro::Task<void> ReportDateRangeFilter::pickCustom() {
  const QPointer<ReportDateRangeFilter> self(this);
  // The device's own calendar day, plus one.
  const QDate tomorrow = clock_.nowUtc().toLocalTime().date().addDays(1);
  const DateRangePick initial{range_.fromDayLocal(), range_.toDayLocalInclusive()};
  // A copy kept in the coroutine: a setRangePicker() call during the wait replaces the shared
  // function without destroying the one being run.
  const RangePicker pick = rangePicker();
  const std::optional<DateRangePick> picked = co_await pick(this, initial, QDate(2020, 1, 1), tomorrow);
  // The weak pointer is tested first, because onChanged_ is a member and can't be read once the
  // filter is gone. A dismissed picker gives no value and leaves the range unchanged.
  if (!self || !picked || !onChanged_) co_return;
  // The last use of this object: the callback may lead to the filter's replacement.
  onChanged_(ReportRange::dhakaDays(picked->first, picked->last));
}

// --- Body states ------------------------------------------------------------------------------------------

ReportLoading::ReportLoading(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("report-loading"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  auto *blocks = new QHBoxLayout;
  blocks->setSpacing(12);
  // The two blocks have equal stretch and share the width evenly.
  blocks->addWidget(new Skeleton(std::nullopt, 64, 8, this), 1);
  blocks->addWidget(new Skeleton(std::nullopt, 64, 8, this), 1);
  column->addLayout(blocks);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  auto *inside = new QVBoxLayout(card);
  inside->setContentsMargins(16, 16, 16, 16);
  inside->addWidget(Skeleton::lines(6, 12, 16, card));
  column->addWidget(card);
  // Takes up the spare height, so the placeholders stay at the top on a tall page.
  column->addStretch(1);
}

QWidget *makeReportLoading(QWidget *parent) { return new ReportLoading(parent); }

// Shows the failure in a scroll area, so that the panel can still be reached when the view is
// lower than its content. The content is not set to follow the view; resizeEvent() sizes it by
// hand.
ReportErrorView::ReportErrorView(std::function<void()> onRetry, QWidget *parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("report-error"));
  const bool bn = isBengaliContext(parent ? parent : this);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  content_ = new QWidget(this);
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(16, 32, 16, 16);
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("exclamation-octagon");
  setup.title = rcd::tr(bn, "Could not load report", "রিপোর্ট লোড হয়নি");
  setup.message = rcd::tr(bn, "Network or permission issue — try again.", "নেটওয়ার্ক বা অনুমতি সমস্যা — আবার চেষ্টা করুন।");
  setup.actionLabel = rcd::tr(bn, "Retry", "আবার চেষ্টা");
  setup.action = std::move(onRetry);
  setup.tone = EmptyTone::danger;
  auto *panel = new EmptyState(setup, content_);
  panel->setObjectName(QStringLiteral("report-error-panel"));
  // The panel may come without a button, so it is tested before it is named.
  if (panel->actionButton()) panel->actionButton()->setObjectName(QStringLiteral("report-error-retry"));
  column->addWidget(panel);
  column->addStretch(1);
  // setWidget() turns the content's background fill on, so the calls that turn it off have to come
  // after it.
  setWidget(content_);
  // The view fills its content with the toolkit's ground when given it: both let the page's show through.
  content_->setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
}

void ReportErrorView::resizeEvent(QResizeEvent *event) {
  QScrollArea::resizeEvent(event);
  // A little taller than the view, so the list can always be dragged.
  const int height = std::max(content_->sizeHint().height(), viewport()->height() + 1);
  content_->resize(viewport()->width(), height);
}

QWidget *makeReportErrorView(std::function<void()> onRetry, QWidget *parent) {
  return new ReportErrorView(std::move(onRetry), parent);
}

QLabel *reportNote(const QString &text, ColorToken tone, QWidget *parent) {
  QLabel *note = reportsLabel(text, kitTextTheme().bodySmall, tone, parent);
  note->setWordWrap(true);
  return note;
}

QLabel *reportNote(const QString &text, ColorToken tone, const QString &name, QWidget *parent) {
  QLabel *note = reportNote(text, tone, parent);
  note->setObjectName(name);
  return note;
}

// Hands the texts and the action on to the shared empty panel. The tone is fixed as neutral, since
// having no data is not a failure; ReportErrorView uses the danger tone.
QWidget *reportEmptyPanel(ReportEmptySetup setup, QWidget *parent) {
  EmptyState::Setup state;
  state.icon = std::move(setup.icon);
  state.title = std::move(setup.title);
  state.message = std::move(setup.message);
  state.actionLabel = std::move(setup.actionLabel);
  state.action = std::move(setup.action);
  state.tone = EmptyTone::neutral;
  auto *panel = new EmptyState(state, parent);
  panel->setObjectName(QStringLiteral("report-empty"));
  if (panel->actionButton()) panel->actionButton()->setObjectName(QStringLiteral("report-empty-action"));
  return panel;
}

QLabel *reportHeading(const QString &text, QWidget *parent) {
  return reportsLabel(text, kitTextTheme().titleSmall, ColorToken::fg, parent, QFont::DemiBold);
}

// Builds the row for whatever count it is given, 0 included, so leaving it out is the caller's
// decision. A count of 3 reads "At least — 3 unit(s) have no recorded purchase cost, so they
// counted as Tk 0."
QWidget *missingCostCaveat(qint64 count, bool bn, QWidget *parent) {
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("missing-cost-caveat"));
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  auto *icon = new QLabel(row);
  icon->setPixmap(themedIcon(QStringLiteral("info-circle"), ColorToken::fgMuted, icon).pixmap(14, 14));
  // Aligned to the top, so the icon stays beside the first line when the text wraps.
  line->addWidget(icon, 0, Qt::AlignTop);
  const QString number = localizedInt(count, bn);
  const QString text = bn ? QStringLiteral("কমপক্ষে — ") + number + QStringLiteral(" টি ইউনিটের ক্রয়মূল্য রেকর্ড করা নেই, তাই সেগুলো ০ টাকা হিসেবে যোগ হয়েছে।")
                          : QStringLiteral("At least — ") + number + QStringLiteral(" unit(s) have no recorded purchase cost, so they counted as Tk 0.");
  QLabel *label = reportNote(text, ColorToken::fgMuted, row);
  label->setObjectName(QStringLiteral("missing-cost-caveat-text"));
  line->addWidget(label, 1);
  return row;
}

// --- ReportPage -------------------------------------------------------------------------------------------

ReportPage::ReportPage(ProviderContainer &container, Router *router, const QString &name, const QString &title, const QString &titleBn,
                       QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(name);
  // Remembers which language the texts were built in; followLanguage() compares against it.
  bn_ = isBengaliContext(parent ? parent : this);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  QWidget *header = reportsPageHeader(bn_ ? titleBn : title, router, QStringLiteral("/home/reports/analytics"), {}, this);
  // Relies on reportsPageHeader() returning a BusinessPageHeader: the cast is not checked at run
  // time, so a change of type there has to be matched here.
  title_ = static_cast<BusinessPageHeader *>(header)->titleLabel();
  title_->setObjectName(QStringLiteral("report-page-title"));
  // Both titles are kept, so a language switch can set the other one without asking the page.
  titleEn_ = title;
  titleBn_ = titleBn;
  outer_->addWidget(header);
  body_ = new QWidget(this);
  outer_->addWidget(body_, 1);
}

void ReportPage::setTitle(const QString &title, const QString &titleBn) {
  titleEn_ = title;
  titleBn_ = titleBn;
  title_->setText(bn_ ? titleBn : title);
}

// Registers what the page does on a language switch; `retell` should make the body again in the
// new language. The watch belongs to this page.
void ReportPage::followLanguage(std::function<void()> retell) {
  watchLocale(this, [this, retell = std::move(retell)] {
    // A locale notice that doesn't change between Bengali and English ends here, so the body isn't
    // rebuilt for nothing.
    if (isBengaliContext(this) == bn_) return;
    // Updated before `retell` runs, so that what it builds from bn_ is in the new language.
    bn_ = isBengaliContext(this);
    title_->setText(bn_ ? titleBn_ : titleEn_);
    // Taken from the old body, since `retell` may replace it; the restore below looks up the
    // scroll area of whatever body_ is by then.
    const int place = scrollPlaceOf(scrollAreaOf(body_));
    retell();
    restoreScrollPlace(scrollAreaOf(body_), place);
  });
}

// Read through the container on each call, so the pages built on this share the time source it
// provides.
const Clock &ReportPage::clock() const { return *container_.read(clockProvider); }

// Takes a newly made widget and gives it the space under the header. The old body is hidden at
// once, so the two are never laid out together, but it is deleted only from the event loop,
// because the call may come from a control inside it.
void ReportPage::setBody(QWidget *body) {
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = body;
  outer_->addWidget(body_, 1);
  body_->show();
}

// Makes an empty scrolling list and sets `column` to the layout its rows go in; what the caller
// passed in is overwritten. The area is only a child of the page so far: it gets its place in the
// layout through setBody().
QScrollArea *ReportPage::dataList(QVBoxLayout *&column) {
  auto *area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("report-data"));
  // The content follows the view's width, so rows reflow instead of scrolling sideways; the
  // horizontal bar is off for the same reason.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new TonePanel(ColorToken::bg, std::nullopt, 0, area);
  auto *outer = new QVBoxLayout(content);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *inner = new QWidget(content);
  column = new QVBoxLayout(inner);
  column->setContentsMargins(16, 16, 16, 16);
  // No spacing by default, so each page adds the gaps it wants, as rangeList() does under its
  // filter.
  column->setSpacing(0);
  outer->addWidget(PageBody::content(inner, content));
  area->setWidget(content);
  return area;
}

RangeReportPage::RangeReportPage(ProviderContainer &container, Router *router, const QString &name, const QString &title,
                                 const QString &titleBn, ReportDatePreset initial, QWidget *parent)
    : ReportPage(container, router, name, title, titleBn, parent) {
  // Set before any list is built, since rangeList() hands range_ to the filter. The preset is
  // resolved with the page's own clock.
  range_ = ReportRange::preset(initial, clock());
  // The page's body is made again from the answer held, on the range chosen (the first watch is the page's own).
  followLanguage([this] { watchRange(); });
}

void RangeReportPage::setRange(const ReportRange &range) {
  // Choosing the range already shown does nothing, so tapping the selected chip doesn't start the
  // watch again.
  if (range == range_) return;
  // Stored before watchRange() is called, so a list built from there on shows the new range in its
  // filter.
  range_ = range;
  watchRange();
}

// Makes a data list that starts with the date filter; the page adds its own rows to `column` below
// it. The filter is made from the current range_, so a new range needs a new list for the chips
// and summary to follow.
QScrollArea *RangeReportPage::rangeList(QVBoxLayout *&column) {
  QScrollArea *area = dataList(column);
  // The page is held weakly, because the filter's callback may run after a wait for the date
  // picker, when the page could be gone.
  const QPointer<RangeReportPage> self(this);
  column->addWidget(new ReportDateRangeFilter(range_, [self](ReportRange next) {
    // The body this replaces (the filter too) is deleted later, never under its own call.
    if (self) self->setRange(next);
  }, clock(), column->parentWidget()));
  column->addSpacing(16);
  return area;
}

}  // namespace tavro
