/*
 * Turns day counts, bucket counts and people's ids into the text and figures of the vehicle
 * reports, and supplies the widgets and tab frame that show them. Figures flow one way:
 * roundedQuotient feeds bucketPercent, which feeds bucketFill, and ReportBucketBar paints the
 * result. A tab keeps one body at a time; redraw builds it from the held state and setBody swaps
 * it in. In a windowed tab, load raises the generation, shows the waiting state and then starts
 * run, which carries that number so that a late answer can be told from the latest one.
 */
#include "tavrolinde_mobile/src/screens/vehicles/reports/report_bits_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/widgets/report_controls.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace report_bits_detail {

constexpr qint64 kDayMillis = 86400000;

// The Dhaka day number of an epoch time in milliseconds (floor, so times before 1970 count right too).
qint64 dhakaDayNumber(qint64 millis) {
  // Moving the instant by the Dhaka offset first makes the division cut at Dhaka midnight instead
  // of UTC midnight. For example, 18:00 UTC on 1 January 1970 is 64,800,000 ms; with 21,600,000
  // added it is exactly 86,400,000, which is day 1.
  const qint64 shifted = millis + kDhakaOffsetSeconds * 1000;
  qint64 day = shifted / kDayMillis;
  // C++ division truncates toward zero, so a negative remainder means the quotient is one day too
  // high. A shifted value of -1 gives quotient 0 and remainder -1, and the step down makes it day
  // -1.
  if (shifted % kDayMillis < 0) --day;
  return day;
}

// Drops the sign, because the phrases built on it say "overdue" or its Bengali counterpart in
// words.
QString plainDays(qint64 days, bool bn) { return localizedInt(days < 0 ? -days : days, bn); }

// The bar itself: a rounded track in the sunken colour, filled from the start in the tone.
class BucketTrack final : public QWidget {
 public:
  BucketTrack(double fill, ColorToken tone, QWidget *parent) : QWidget(parent), fill_(fill), tone_(tone) {
    setFixedHeight(10);
    setMinimumWidth(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The colours are looked up while painting, so a theme change needs a repaint to show.
    repaintOnThemeChange(this);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    const QRectF track(rect());
    QPainterPath back;
    back.addRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.fillPath(back, colors.get(ColorToken::surfaceSunken));
    // With nothing to fill, only the sunken track is left; the minimum width below would otherwise
    // draw a dot for an empty bucket.
    if (fill_ <= 0) return;
    QRectF filled = track;
    // The fill is capped at the full track and never narrower than the track is high, so its two
    // rounded ends keep their shape. On a track 200 wide and 10 high, a fill of 0.02 would be 4
    // wide and is drawn 10 wide, as a circle.
    filled.setWidth(std::max(track.height(), track.width() * std::min(1.0, fill_)));
    QPainterPath front;
    front.addRoundedRect(filled, track.height() / 2, track.height() / 2);
    painter.fillPath(front, colors.get(tone_));
  }

 private:
  double fill_;
  ColorToken tone_;
};

}  // namespace report_bits_detail

namespace rbd = report_bits_detail;

qint64 daysUntilDhaka(const QDateTime &instant, qint64 nowMillis) {
  // Subtracts calendar days, not elapsed time: from 23:59 to 00:01 Dhaka time the answer is 1
  // although two minutes passed, and from 00:01 to 23:59 of one day it is 0.
  return rbd::dhakaDayNumber(instant.toMSecsSinceEpoch()) - rbd::dhakaDayNumber(nowMillis);
}

QString holdPhrase(qint64 days, bool bn) {
  const QString n = rbd::plainDays(days, bn);
  // Only the English phrases use the plural ending; it is left off for both 1 and -1, giving "1
  // day overdue" as well as "expires in 1 day".
  const QString s = (days == 1 || days == -1) ? QString() : QStringLiteral("s");
  if (days < 0) return bn ? n + QStringLiteral(" দিন পার") : n + QStringLiteral(" day") + s + QStringLiteral(" overdue");
  if (days == 0) return bn ? QStringLiteral("আজ শেষ") : QStringLiteral("expires today");
  return bn ? n + QStringLiteral(" দিনে শেষ") : QStringLiteral("expires in ") + n + QStringLiteral(" day") + s;
}

QString expiryPhrase(qint64 days, bool bn) {
  const QString n = rbd::plainDays(days, bn);
  // The short "d" serves singular and plural alike, so this form needs no ending as holdPhrase
  // does.
  if (days < 0) return bn ? n + QStringLiteral(" দিন পার") : n + QStringLiteral("d overdue");
  if (days == 0) return bn ? QStringLiteral("আজ") : QStringLiteral("today");
  return bn ? n + QStringLiteral(" দিনে") : QStringLiteral("in ") + n + QStringLiteral("d");
}

QString docBandLabel(const std::optional<QString> &band, bool bn) {
  if (!band) return QString();
  // The band codes are matched exactly, including case, and the wording is chosen here, so a new
  // code shows as an empty label until it gets a line of its own.
  if (*band == QLatin1String("expired")) return trEnBn(bn, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ"));
  if (*band == QLatin1String("within_30")) return trEnBn(bn, QStringLiteral("Within 30 days"), QStringLiteral("৩০ দিনের মধ্যে"));
  if (*band == QLatin1String("within_60")) return trEnBn(bn, QStringLiteral("Within 60 days"), QStringLiteral("৬০ দিনের মধ্যে"));
  return QString();
}

namespace {
QString deletedUser(const QString &id, bool bn) {
  return trEnBn(bn, QStringLiteral("Deleted user (%1)"), QStringLiteral("মুছে ফেলা ব্যবহারকারী (%1)")).arg(id);
}
}  // namespace

QString assigneeLabel(const VehicleLeadConversionAssigneeDto &row, bool bn) {
  // The id is tested before the name, so the last line can dereference it without another check.
  if (!row.assignedUserId) return trEnBn(bn, QStringLiteral("Unassigned"), QStringLiteral("অনির্ধারিত"));
  // An empty name counts as no name, which leads to the label that carries the id.
  if (row.assignedUserName && !row.assignedUserName->isEmpty()) return *row.assignedUserName;
  return deletedUser(*row.assignedUserId, bn);
}

QString salesmanLabel(const VehicleSalesmanRollupDto &row, bool bn) {
  // Here the name comes first, unlike in assigneeLabel: a row with a name but no id still shows
  // the name. The id is tested next, before it is dereferenced below.
  if (row.cashierName && !row.cashierName->isEmpty()) return *row.cashierName;
  if (!row.cashierUserId) return trEnBn(bn, QStringLiteral("No salesman recorded"), QStringLiteral("কোনো সেলসম্যান নেই"));
  return deletedUser(*row.cashierUserId, bn);
}

qint64 roundedQuotient(qint64 numerator, qint64 denominator) {
  if (denominator == 0) return 0;
  // The 128-bit copies leave room to double the remainder and to negate the denominator even at
  // the ends of the 64-bit range.
  const __int128 n = numerator;
  const __int128 d = denominator;
  __int128 quotient = n / d;
  const __int128 remainder = n % d;
  const __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
  // Division has already truncated toward zero, so a remainder of at least half the divisor moves
  // the quotient one step away from zero, in the direction of the true sign. For -5 / 2 the
  // quotient is -2 and the remainder -1; doubled it is 2, which reaches 2, and the signs differ,
  // so the result is -3. For 7 / 3 the doubled remainder 2 is below 3 and the quotient stays 2.
  // The sign is taken from the operands because the truncated quotient may be 0.
  if (twice >= (d < 0 ? -d : d)) quotient += ((n < 0) != (d < 0)) ? -1 : 1;
  return qint64(quotient);
}

qint64 bucketPercent(qint64 count, qint64 total) {
  if (total < 1) return 0;
  // Counts come from the server; one large enough to overflow the product is held at the cap.
  const __int128 scaled = __int128(count) * 100;
  const qint64 numerator = scaled > INT64_MAX ? INT64_MAX : scaled < INT64_MIN ? INT64_MIN : qint64(scaled);
  // Each bucket is rounded by itself, so the percentages of a set need not add up to 100: three
  // buckets of 1 out of 3 each give 33, which makes 99.
  return roundedQuotient(numerator, total);
}

double bucketFill(qint64 count, qint64 total) {
  if (count < 1) return 0.0;
  const qint64 percent = bucketPercent(count, total);
  // A count that rounds to 0 or 1 percent still gets a visible sliver: 1 of 1000 is 0 percent but
  // fills 0.02. A positive count with a total below 1 lands here too. There is no upper cap; a
  // count above the total gives more than 1.0, and BucketTrack limits it when painting.
  return percent > 1 ? double(percent) / 100.0 : 0.02;
}

QString vehicleReportCsvDate(const QDateTime &instant) {
  DhakaDateOptions options;
  // The locale is fixed, so the dates in a shared file do not change with the language of the
  // screen.
  options.locale = QLocale(QStringLiteral("en_US"));
  options.pattern = QStringLiteral("yMMMd");
  return formatDhakaDate(instant, options);
}

QString vehicleReportShownDate(const QDateTime &instant, bool bn) {
  DhakaDateOptions options;
  options.locale = QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en_US"));
  options.pattern = QStringLiteral("yMMMd");
  return formatDhakaDate(instant, options);
}

QLabel *vehicleReportText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight,
                          bool wrap) {
  QLabel *label = reportsLabel(text, style, tone, parent, weight);
  label->setWordWrap(wrap);
  return label;
}

// --- ReportCsvShareButton ---------------------------------------------------------------------------------

ReportCsvShareButton::ReportCsvShareButton(std::function<void()> action, const QString &key, QWidget *parent)
    : QPushButton(parent) {
  setObjectName(key);
  // The language is read from the parent when there is one, and once only: the text is set during
  // construction and a button already made keeps it.
  setText(trEnBn(isBengaliContext(parent ? parent : this), QStringLiteral("Share as CSV"), QStringLiteral("CSV শেয়ার করুন")));
  setProperty("variant", QStringLiteral("outlined"));
  setIcon(themedIcon(QStringLiteral("share"), ColorToken::accent, this));
  setIconSize(QSize(18, 18));
  setMinimumHeight(48);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  // The action is moved into the connection, which lasts as long as the button. An empty action
  // leaves a button that does nothing when clicked, since calling an empty std::function would
  // throw.
  connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

// --- ReportBucketBar --------------------------------------------------------------------------------------

ReportBucketBar::ReportBucketBar(QWidget *label, qint64 count, qint64 total, ColorToken tone, const QString &semanticLabel,
                                 const QString &key, QWidget *parent)
    : QWidget(parent), percent_(bucketPercent(count, total)), fill_(bucketFill(count, total)), tone_(tone) {
  setObjectName(key);
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(0, 4, 0, 4);
  line->setSpacing(8);
  // The bar takes over the caller's label, which may arrive without a parent but must not be null.
  // From here on it is deleted together with the bar.
  label->setParent(this);
  // Fixed widths for the label and the figure leave the track as the only stretching part, so
  // tracks of bars stacked at equal width start and end at the same places.
  label->setFixedWidth(104);
  line->addWidget(label, 0, Qt::AlignVCenter);
  bar_ = new rbd::BucketTrack(fill_, tone, this);
  bar_->setObjectName(key + QStringLiteral("-track"));
  // The coloured fill carries no text of its own, so the spoken label goes on the track.
  bar_->setAccessibleName(semanticLabel);
  bar_->setAccessibleDescription(QStringLiteral("image"));
  line->addWidget(bar_, 1, Qt::AlignVCenter);
  const bool bn = isBengaliContext(parent ? parent : this);
  // Shows the exact count beside the rounded percent: 3 of 40 is 7.5 percent and reads "3 · 8%".
  figure_ = vehicleReportText(localizedInt(count, bn) + QStringLiteral(" · ") + localizedInt(percent_, bn) + QLatin1Char('%'),
                              kitTextTheme().labelSmall, ColorToken::fgMuted, this, QFont::Bold);
  figure_->setObjectName(key + QStringLiteral("-figure"));
  figure_->setFixedWidth(68);
  figure_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(figure_, 0, Qt::AlignVCenter);
}

QString ReportBucketBar::figureText() const { return figure_->text(); }

// --- ReportJumpTile ---------------------------------------------------------------------------------------

ReportJumpTile::ReportJumpTile(const QString &label, const QString &value, const QString &caption, std::optional<ColorToken> tone,
                               std::function<void()> onTap, const QString &key, QWidget *parent)
    : QWidget(parent), tone_(tone), onTap_(std::move(onTap)) {
  setObjectName(key);
  setMinimumHeight(48);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(4);
  QLabel *title = vehicleReportText(label, kitTextTheme().labelMedium, ColorToken::fgMuted, this, QFont::DemiBold);
  title->setObjectName(QStringLiteral("report-jump-label"));
  // The Ignored policy keeps a long text from dictating the width of the tile, so tiles in a row
  // can share the space evenly; the value and the caption follow the same rule.
  title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  column->addWidget(title);
  value_ = vehicleReportText(value, kitTextTheme().titleLarge, tone.value_or(ColorToken::fg), this, QFont::Bold);
  value_->setObjectName(QStringLiteral("report-jump-value"));
  value_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  column->addWidget(value_);
  // Without a caption no label is made and caption_ stays null, which caption() checks before
  // reading.
  if (!caption.isEmpty()) {
    caption_ = vehicleReportText(caption, kitTextTheme().bodySmall, ColorToken::fgMuted, this, std::nullopt, true);
    caption_->setObjectName(QStringLiteral("report-jump-caption"));
    caption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Caps the wrapped caption at two lines of its own font plus 2 pixels; further lines are cut
    // off.
    caption_->setMaximumHeight(caption_->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(caption_);
  }
  // The stretch takes up spare height, so tiles of unequal content keep their labels and values at
  // the top.
  column->addStretch(1);
  if (onTap_) {
    // A tile that opens its tab is a button to a screen reader, named by its label and figure.
    announceAsButton(this, [this] {
      if (onTap_) onTap_();
    });
    setCursor(Qt::PointingHandCursor);
    // Key presses go to the widget that has focus, so without this policy Enter and Space would
    // not reach keyPressEvent. A tile without an action stays out of the tab order.
    setFocusPolicy(Qt::StrongFocus);
  }
  repaintOnThemeChange(this);
}

QString ReportJumpTile::value() const { return value_->text(); }
QString ReportJumpTile::caption() const { return caption_ ? caption_->text() : QString(); }

void ReportJumpTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainterPath path;
  // The half-pixel inset puts the centre of the one-pixel border in the middle of the edge pixels,
  // so the straight sides are sharp and not clipped.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.fillPath(path, colors.get(ColorToken::surface));
  // The accent border is the only sign of keyboard focus on the tile.
  painter.setPen(QPen(colors.get(hasFocus() ? ColorToken::accent : ColorToken::border), 1));
  painter.drawPath(path);
}

void ReportJumpTile::mouseReleaseEvent(QMouseEvent *event) {
  // The action runs on release and only inside the tile, so a press can be called off by dragging
  // away before letting go.
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    onTap_();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void ReportJumpTile::keyPressEvent(QKeyEvent *event) {
  if (onTap_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- Sharing ----------------------------------------------------------------------------------------------

QCoro::Task<void> shareVehicleReportCsv(QPointer<QWidget> tab, ProviderContainer &container, QString csv, QString fileName,
                                        QString subject) {
  // The language is read before the wait, because the tab may be gone by the time the share ends.
  // The strings are taken by value for the same reason: the coroutine keeps its own copies while
  // it is suspended.
  const bool bn = tab && isBengaliContext(tab);
  // The shared pointer keeps the dialogs alive across the wait, and the container is not used
  // again after this line.
  const std::shared_ptr<MediaDialogs> dialogs = container.read(mediaDialogsProvider);
  bool shared = false;
  if (dialogs) shared = co_await shareDataFile(*dialogs, csvBytes(csv), fileName, subject);
  // The QPointer turns null if the tab was deleted during the wait, so it is tested before
  // isVisible. A tab that is hidden by then gets no message. Having no dialogs at all counts as
  // not shared and leads to the same message.
  if (shared || !tab || !tab->isVisible()) co_return;
  reportsSnack(tab, trEnBn(bn, QStringLiteral("Sharing cancelled"), QStringLiteral("শেয়ার বাতিল হয়েছে")));
}

// --- VehicleReportTab -------------------------------------------------------------------------------------

VehicleReportTab::VehicleReportTab(ProviderContainer &container, const QString &name, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(name);
  bn_ = isBengaliContext(parent ? parent : this);
  // A click on the tab gives it focus, which lets F5 reach keyPressEvent.
  setFocusPolicy(Qt::ClickFocus);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
}

void VehicleReportTab::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    refresh();
    return;
  }
  QWidget::keyPressEvent(event);
}

void VehicleReportTab::retranslate() {
  // The order matters: redraw reads the new language, and the scroll position has to be taken
  // before redraw replaces the body that holds it. The scroll area is looked up again afterwards
  // because body_ then points to another widget.
  bn_ = isBengaliContext(this);
  const int place = scrollPlaceOf(scrollAreaOf(body_));
  redraw();
  restoreScrollPlace(scrollAreaOf(body_), place);
}

std::function<void()> VehicleReportTab::unitOpener(const QString &unitId) const {
  if (!openUnit_ || unitId.isEmpty()) return {};
  // The opener and the id are copied into the callback, so it does not depend on the tab or on the
  // row it came from. The empty function returned above lets a row tell that it has nothing to
  // open.
  return [open = openUnit_, unitId] { open(unitId); };
}

void VehicleReportTab::setBody(QWidget *body) {
  if (body_) {
    body_->hide();
    // Deletion waits for the event loop because the swap can be started from inside the old body:
    // Retry in the error view calls load, which redraws. Deleting at once would destroy the button
    // while its click is still being handled. Hiding it first takes it off the screen and out of
    // the layout's space.
    body_->deleteLater();
  }
  body_ = body;
  // A scrolling body lets the page colour through (a scroll area fills its content with the system
  // window colour, which is light in the dark theme too).
  if (auto *area = qobject_cast<QScrollArea *>(body_); area && area->widget()) area->widget()->setAutoFillBackground(false);
  body_->setParent(this);
  outer_->addWidget(body_, 1);
  // In Qt, setParent hides a widget, so it has to be shown again. The body passed in must not be
  // null, and the tab owns it from here on.
  body_->show();
}

// The caller fills column and then passes the returned area to setBody; inner serves as the parent
// for the widgets in the column.
QWidget *VehicleReportTab::scrollingList(QVBoxLayout *&column, QWidget *&inner) {
  auto *area = new QScrollArea(this);
  area->setObjectName(objectName() + QStringLiteral("-list"));
  area->setFrameShape(QFrame::NoFrame);
  // The content follows the width of the viewport, which is what lets the horizontal scroll bar
  // stay off.
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page colour of the theme behind the list, in light and dark alike.
  inner = new TonePanel(ColorToken::bg, std::nullopt, 0, area);
  column = new QVBoxLayout(inner);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  area->setWidget(inner);
  return area;
}

qint64 VehicleReportTab::nowMillis() const { return container_.read(clockProvider)->nowMillis(); }
qint64 VehicleReportTab::nowSeconds() const { return nowMillis() / 1000; }

std::shared_ptr<VehicleReports> VehicleReportTab::reportsClient() const {
  return vehicleReports(container_);
}

// --- VehicleWindowedReportTab -----------------------------------------------------------------------------

VehicleWindowedReportTab::VehicleWindowedReportTab(ProviderContainer &container, const QString &name, QString loadTag,
                                                   QWidget *parent)
    : VehicleReportTab(container, name, parent), loadTag_(std::move(loadTag)) {}

void VehicleWindowedReportTab::selectWindow(int days) {
  windowDays_ = days;
  // Choosing the window that is already selected loads it again as well.
  load();
}

void VehicleWindowedReportTab::load() {
  // Raised before anything else, so that an answer still on its way is outdated even when this
  // load ends early for want of a client.
  const int generation = ++generation_;
  loading_ = true;
  std::shared_ptr<VehicleReports> client = reportsClient();
  if (!client) {
    // The flag has to be cleared before redraw, or showLoadingOrFailure would put up the spinner
    // with no request behind it to end it.
    loading_ = false;
    forget();
    redraw();
    return;
  }
  // The waiting state is drawn before the request starts, so the redraw for the answer comes after
  // it, however fast the answer is.
  redraw();
  const qint64 to = nowSeconds();
  // The window is a span of whole 24-hour days that ends at this moment, not at midnight: 30 days
  // is 2,592,000 seconds back from now.
  const qint64 from = to - qint64(windowDays_) * kDaySeconds;
  fireAndForget(run(generation, std::move(client), from, to), loadTag_);
}

bool VehicleWindowedReportTab::showLoadingOrFailure(bool failed) {
  // Loading is tested before failure, so a retry replaces the old error with the spinner even
  // while that error is still held.
  if (loading_) {
    setBody(makeReportLoading(this));
    // True means that the body has been set; a caller that went on to build its report would
    // replace it.
    return true;
  }
  if (!failed) return false;
  // The guarded pointer makes Retry do nothing once the tab is gone.
  const QPointer<VehicleWindowedReportTab> self(this);
  setBody(makeReportErrorView([self] {
    if (self) self->load();
  }, this));
  return true;
}

}  // namespace tavro
