/*
 * Provides the small controls of a filter bar: a caption above a field, a selectable pill chip,
 * and a date field that opens a calendar sheet. The chip and the date field paint themselves from
 * theme tokens. The date field reports a day as seconds at UTC midnight: a tap or key runs
 * openPicker, which awaits the picker and calls onChanged_, and a long press reports an empty
 * value. It does not store what it reports, so the owner has to pass the value back through
 * setValue. newKitCalendar builds the themed calendar shown in the sheet.
 */
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QHeaderView>
#include <QStyleHints>
#include <QTableView>
#include <QTextCharFormat>
#include <QTimeZone>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

// --- Filter caption ----------------------------------------------------------------------------------------

QWidget *captionedFilterField(const QString &caption, QWidget *field, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto *label = new QLabel(holder);
  // filterCaptionOf finds the label by this name, so the field needs its object name before this
  // call and must keep it afterwards.
  label->setObjectName(field->objectName() + QStringLiteral("-caption"));
  label->setTextFormat(Qt::PlainText);
  label->setFont(kitFont(kitTextTheme().labelSmall, QFont::Bold));
  bindTextColor(label, ColorToken::fgMuted);
  label->setBuddy(field);
  column->addWidget(label);
  field->setParent(holder);
  column->addWidget(field);
  // Comes last because setFilterCaption reaches the label through the field's parent, which is the
  // holder only after the field has been moved.
  setFilterCaption(field, caption);
  return holder;
}

QLabel *filterCaptionOf(const QWidget *field) {
  QWidget *holder = field ? field->parentWidget() : nullptr;
  // Looking at direct children only keeps the caption of a field nested deeper from being taken
  // for this one. A null or parentless field gives null.
  return holder ? holder->findChild<QLabel *>(field->objectName() + QStringLiteral("-caption"), Qt::FindDirectChildrenOnly) : nullptr;
}

void setFilterCaption(QWidget *field, const QString &caption) {
  if (QLabel *label = filterCaptionOf(field)) label->setText(caption);
  field->setAccessibleName(caption);
}

// --- Filter chip ---------------------------------------------------------------------------------------------

namespace {
constexpr int kChipIconSize = 16;
constexpr int kChipIconGap = 6;
}  // namespace

FilterChip::FilterChip(const QString &label, bool selected, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), selected_(selected) {
  setText(label);
  setFont(kitFont(kitTextTheme().bodySmall, selected_ ? 600 : 500));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  if (onTap) connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
  repaintOnThemeChange(this);
}

void FilterChip::setSelectedChip(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  setFont(kitFont(kitTextTheme().bodySmall, selected_ ? 600 : 500));
  // The heavier font of a selected chip can make the label wider, so the size hint changes with
  // the state.
  updateGeometry();
  update();
}

QSize FilterChip::sizeHint() const {
  const bool withIcon = !icon().isNull();
  // Text, font and icon are changed through base class setters, so the cached hint is checked
  // against them on each call. Of the icon, its presence is enough because its box is a fixed 16
  // pixels.
  if (hint_.isValid() && hintText_ == text() && hintFont_ == font() && hintIcon_ == withIcon) return hint_;
  // Inner space 16 by 8, and never smaller than a 44 by 36 target; an icon stands before the label.
  const QFontMetrics metrics(font());
  hintText_ = text();
  hintFont_ = font();
  hintIcon_ = withIcon;
  const int iconRoom = withIcon ? kChipIconSize + kChipIconGap : 0;
  // A label 50 wide with an icon gives 50 + 32 + 22 = 104; one 8 wide without an icon gives 40,
  // raised to 44.
  hint_ = {std::max(44, metrics.horizontalAdvance(hintText_) + 32 + iconRoom), std::max(36, metrics.height() + 16)};
  return hint_;
}

namespace {

void drawChipPill(QPainter &painter, const QRectF &area, const QColor &fill, const QColor &outline) {
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in, so the one-pixel outline falls inside the area on whole pixels instead of
  // being cut at the edge.
  const QRectF box = area.adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath pill;
  pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
  painter.fillPath(pill, fill);
  painter.setPen(QPen(outline, 1));
  painter.drawPath(pill);
}

struct PillTileKey {
  int height;
  QRgb fill;
  QRgb outline;
  int ratio;
  bool operator==(const PillTileKey &) const = default;
};

size_t qHash(const PillTileKey &key, size_t seed = 0) { return qHashMulti(seed, key.height, key.fill, key.outline, key.ratio); }

// A pill as short as its two round ends and one middle column, drawn once for each height and pair of
// colours: its ends are the chip's, its middle column the chip's straight edges.
const QPixmap &pillTile(int height, const QColor &fill, const QColor &outline, int ratio) {
  static QHash<PillTileKey, QPixmap> tiles;
  const PillTileKey key{height, fill.rgba(), outline.rgba(), ratio};
  if (const auto found = tiles.constFind(key); found != tiles.constEnd()) return *found;
  if (tiles.size() >= 64) tiles.clear();  // themes come and go; a handful of chip heights is in use at a time
  // One pixel past half the height clears the curve: a height of 36 gives ends of 19 and a tile 39
  // wide, with its middle column on the straight edge.
  const int end = height / 2 + 1;
  QPixmap tile((2 * end + 1) * ratio, height * ratio);
  // Set before painting, so the pill is drawn in logical units while the tile holds the screen's
  // real pixels.
  tile.setDevicePixelRatio(ratio);
  tile.fill(Qt::transparent);
  QPainter painter(&tile);
  drawChipPill(painter, QRectF(0, 0, 2 * end + 1, height), fill, outline);
  painter.end();
  // The reference points into the cache and holds until the next call, which may clear or regrow
  // the hash.
  return *tiles.insert(key, tile);
}

}  // namespace

void FilterChip::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  const QColor fill = colors.get(selected_ ? ColorToken::accentSubtle : ColorToken::bg);
  const QColor outline = colors.get(selected_ ? ColorToken::accent : ColorToken::border);
  const qreal ratioF = devicePixelRatioF();
  const int ratio = int(ratioF);
  const int end = height() / 2 + 1;
  // The slices must fall on whole device pixels, so a ratio such as 1.5 is drawn directly, as is a
  // chip too narrow for both ends and a middle column.
  if (ratio >= 1 && ratio == ratioF && width() >= 2 * end + 1) {
    // Its two ends and its middle from one tile, as a panel is drawn from its corners.
    const QPixmap &tile = pillTile(height(), fill, outline, ratio);
    const int h = height();
    painter.drawPixmap(QRect(0, 0, end, h), tile, QRect(0, 0, end * ratio, h * ratio));
    // Source rectangles count device pixels: at ratio 2 and height 36 each end is 38 wide, and the
    // middle column, 2 wide from 38, is stretched over the rest.
    painter.drawPixmap(QRect(end, 0, width() - 2 * end, h), tile, QRect(end * ratio, 0, ratio, h * ratio));
    painter.drawPixmap(QRect(width() - end, 0, end, h), tile, QRect((end + 1) * ratio, 0, end * ratio, h * ratio));
  } else {
    drawChipPill(painter, QRectF(rect()), fill, outline);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  paintFocusRing(painter, this, rect(), height() / 2.0);
  painter.setPen(colors.get(selected_ ? ColorToken::accent : ColorToken::fg));
  painter.setFont(font());
  if (icon().isNull()) {
    painter.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignCenter, fitText(fontMetrics(), text(), width() - 32));
    return;
  }
  // The icon and the label as one group, centred in the pill.
  const int room = width() - 32 - kChipIconSize - kChipIconGap;
  const QString shown = fitText(fontMetrics(), text(), room);
  const int group = kChipIconSize + kChipIconGap + fontMetrics().horizontalAdvance(shown);
  // With a width of 100 and a shown label of 30 the group is 16 + 6 + 30 = 52 and starts at 24;
  // the floor of 16 keeps the inner margin when the label fills its room.
  const int left = std::max(16, (width() - group) / 2);
  const QRect iconBox(left, (height() - kChipIconSize) / 2, kChipIconSize, kChipIconSize);
  icon().paint(&painter, iconBox);
  // QRect::right() is left + width - 1, hence the + 1 before the gap.
  painter.drawText(QRect(iconBox.right() + 1 + kChipIconGap, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// --- Date filter field ---------------------------------------------------------------------------------------

QDate dateFilterDay(qint64 secondsSinceEpoch) {
  return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, QTimeZone::utc()).date();
}

qint64 dateFilterSeconds(QDate day) { return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch(); }

QString dateFilterText(QDate day) {
  // Padding keeps the parts aligned and the digits are Latin whatever the locale: year 2024, month
  // 3, day 7 gives 2024-03-07.
  return QStringLiteral("%1-%2-%3")
      .arg(day.year(), 4, 10, QLatin1Char('0'))
      .arg(day.month(), 2, 10, QLatin1Char('0'))
      .arg(day.day(), 2, 10, QLatin1Char('0'));
}

DateFilterField::DateFilterField(const QString &placeholder, std::optional<qint64> value, OnChanged onChanged,
                                 QWidget *parent)
    : QWidget(parent), placeholder_(placeholder), value_(value), onChanged_(std::move(onChanged)),
      picker_(showDatePickerPanel), hold_(new QTimer(this)) {
  // A screen reader hears a button named by its caption, told the day, that opens the calendar.
  announceAsButton(this, [this] {
    fireAndForget(openPicker(), QStringLiteral("date-filter-picker"));
  });
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setFont(kitFont(kitTextTheme().bodyMedium));
  hold_->setSingleShot(true);
  hold_->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  connect(hold_, &QTimer::timeout, this, [this] {
    // Set before the callback, so that the release which follows is not taken for a tap as well;
    // this holds even if there is no value to clear.
    held_ = true;
    clearByLongPress();
  });
  repaintOnThemeChange(this);
  tell();
}

void DateFilterField::tell() {
  setAccessibleName(placeholder_);
  // An empty description tells that no day is chosen, where shownText would fall back to the
  // placeholder and repeat the name.
  setAccessibleDescription(value_ ? shownText() : QString());
}

void DateFilterField::setValue(std::optional<qint64> value) {
  value_ = value;
  tell();
  update();
}

void DateFilterField::setPlaceholder(const QString &placeholder) {
  placeholder_ = placeholder;
  tell();
  updateGeometry();
  update();
}

QString DateFilterField::shownText() const { return value_ ? dateFilterText(dateFilterDay(*value_)) : placeholder_; }

QSize DateFilterField::sizeHint() const {
  // Left inset, glyph, gap, text and right inset, the same numbers that paintEvent uses for its
  // text box; change them together.
  return {16 + 12 + 8 + fontMetrics().horizontalAdvance(shownText()) + 12, kHeight};
}

QCoro::Task<void> DateFilterField::openPicker() {
  // The field may be destroyed while the sheet is open, so members are touched after the await
  // only if this pointer is still set.
  QPointer<DateFilterField> self(this);
  // At 20:00 UTC the business day is already the next one, as it is 02:00 there.
  const QDate today = clock_->nowUtc().addSecs(6 * 3600).date();  // the business day, UTC+6
  const QDate first(today.year() - 2, 1, 1);
  const QDate last(today.year() + 1, 1, 1);
  const QDate initial = value_ ? dateFilterDay(*value_) : today;
  // A stored value older than the range starts the calendar on its first day, without changing the
  // value itself.
  const std::optional<QDate> picked = co_await picker_(this, std::clamp(initial, first, last), first, last);
  if (!self || !picked) co_return;
  if (onChanged_) onChanged_(dateFilterSeconds(*picked));
}

void DateFilterField::clearByLongPress() {
  if (value_ && onChanged_) onChanged_(std::nullopt);
}

void DateFilterField::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  held_ = false;
  hold_->start();
  event->accept();
}

void DateFilterField::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  hold_->stop();
  // A tap needs a left press that began here, was not already used as a long press, and ends
  // inside the field; sliding off before the release cancels it. The exchange stands first, so the
  // flag is reset whatever the other tests give.
  const bool tap = std::exchange(pressed_, false) && !held_ && rect().contains(event->position().toPoint());
  event->accept();
  if (tap) fireAndForget(openPicker(), QStringLiteral("date-filter-picker"));
}

void DateFilterField::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    fireAndForget(openPicker(), QStringLiteral("date-filter-picker"));
    return;
  }
  QWidget::keyPressEvent(event);
}

void DateFilterField::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, 8, 8);
  painter.fillPath(shape, colors.get(ColorToken::bg));
  painter.setPen(QPen(colors.get(hasFocus() ? ColorToken::focusRing : ColorToken::border), hasFocus() ? 2 : 1));
  painter.drawPath(shape);
  constexpr int kGlyph = 16;
  painter.drawPixmap(QRect(12, (height() - kGlyph) / 2, kGlyph, kGlyph),
                     themedPixmap(QStringLiteral("calendar-event"), ColorToken::fgMuted, kGlyph, this));
  const QRect textBox(12 + kGlyph + 8, 0, width() - (12 + kGlyph + 8) - 12, height());
  painter.setPen(colors.get(value_ ? ColorToken::fg : ColorToken::fgMuted));
  painter.setFont(font());
  painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                   fitText(fontMetrics(), shownText(), textBox.width()));
}

// --- Calendar panel ------------------------------------------------------------------------------------------

QCoro::Task<std::optional<QDate>> showDatePickerPanel(QWidget *context, QDate initial, QDate first, QDate last) {
  return showDatePickerPanelWithHelp(context, QString(), initial, first, last);
}

QCoro::Task<std::optional<QDate>> showDatePickerPanelWithHelp(QWidget *context, const QString &helpText, QDate initial, QDate first,
                                                              QDate last) {
  // helpText is a reference that may name a temporary, as it does in showDatePickerPanel, so the
  // builder keeps its own copy.
  ModalContentBuilder<QDate> build = [helpText, initial, first, last](ModalRoute<QDate> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    if (!helpText.isEmpty()) {
      auto *help = new QLabel(helpText, panel);
      help->setObjectName(QStringLiteral("date-filter-help"));
      help->setTextFormat(Qt::PlainText);
      help->setWordWrap(true);
      help->setFont(kitFont(kitTextTheme().labelMedium, 500));
      bindTextColor(help, ColorToken::fgMuted);
      column->addWidget(help);
    }
    QCalendarWidget *calendar = newKitCalendar(panel, QStringLiteral("date-filter-calendar"), first, last, initial);
    column->addWidget(calendar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(panel, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), panel);
    cancel->setObjectName(QStringLiteral("date-filter-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *ok = new QPushButton(trEnBn(panel, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), panel);
    ok->setObjectName(QStringLiteral("date-filter-ok"));
    ok->setProperty("variant", QStringLiteral("text"));
    ok->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(ok, &QPushButton::clicked, panel, [&route, calendar] { route.close(calendar->selectedDate()); });
    // Double-clicking a day (or Enter on it) picks it at once.
    QObject::connect(calendar, &QCalendarWidget::activated, panel, [&route](QDate day) { route.close(day); });
    return panel;
  };
  return showAppModalSheet<QDate>(context, std::move(build));
}

// Shared by the one-day and the period panels. first must not be later than last, since std::clamp
// requires ordered bounds.
QCalendarWidget *newKitCalendar(QWidget *parent, const QString &name, QDate first, QDate last, QDate selected) {
  auto *calendar = new QCalendarWidget(parent);
  calendar->setObjectName(name);
  calendar->setDateRange(first, last);
  calendar->setSelectedDate(std::clamp(selected, first, last));
  calendar->setGridVisible(false);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setLocale(parent->locale());
  markShopRestDays(calendar);
  // The toolkit paints the days on its own light grey and the month bar in its own blue, whatever the theme:
  // here the days stand on the theme's ground in its text, and the bar is the theme's selection tint.
  auto *days = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
  // The view is found by a name internal to Qt, so a miss is tolerated: the calendar still works,
  // without these two adjustments.
  if (days) {
    // Seven columns in a narrow sheet: the toolkit's least column width would push Friday and Saturday out.
    days->horizontalHeader()->setMinimumSectionSize(calendar->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 6);
    days->viewport()->setAutoFillBackground(false);
  }
  // Besides returning the style sheet, the callback sets the header format and the palette, so all
  // three follow the same colours on each run.
  bindStyleSheet(calendar, [calendar](const ViraroziColors &colors) {
    QTextCharFormat header = calendar->headerTextFormat();
    header.setForeground(colors.get(ColorToken::fgMuted));
    header.setBackground(Qt::transparent);
    calendar->setHeaderTextFormat(header);
    QPalette palette = calendar->palette();
    for (const QPalette::ColorRole ground : {QPalette::Base, QPalette::AlternateBase, QPalette::Window, QPalette::Button}) {
      palette.setColor(ground, Qt::transparent);
    }
    for (const QPalette::ColorRole text : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
      palette.setColor(text, colors.get(ColorToken::fg));
    }
    // Has to follow the loop above, because setColor without a group writes the disabled group
    // too. Qt draws the days of neighbouring months in this colour.
    palette.setColor(QPalette::Disabled, QPalette::Text, readableTextColor(colors, ColorToken::fgSubtle));
    palette.setColor(QPalette::Highlight, colors.get(ColorToken::accentSubtle));
    palette.setColor(QPalette::HighlightedText, colors.get(ColorToken::accentStrong));
    calendar->setPalette(palette);
    return QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: %1; }"
                          "QCalendarWidget QToolButton { color: %2; background: transparent; border: none; }")
        .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong));
  });
  return calendar;
}

// Moves the calendar's weekend look to Friday and Saturday and gives Sunday to Thursday the
// working look. Null is ignored.
void markShopRestDays(QCalendarWidget *calendar) {
  if (!calendar) return;
  QTextCharFormat rest = calendar->weekdayTextFormat(Qt::Saturday);
  // If Saturday looks like Monday it carries no rest style, so Sunday's is borrowed. Both formats
  // are read before any is written, as the loop below overwrites Sunday and a later read would
  // find the working style.
  if (rest == calendar->weekdayTextFormat(Qt::Monday)) rest = calendar->weekdayTextFormat(Qt::Sunday);
  const QTextCharFormat work = calendar->weekdayTextFormat(Qt::Monday);
  for (const Qt::DayOfWeek day : {Qt::Sunday, Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday}) calendar->setWeekdayTextFormat(day, work);
  calendar->setWeekdayTextFormat(Qt::Friday, rest);
  calendar->setWeekdayTextFormat(Qt::Saturday, rest);
}

}  // namespace tavro
