/*
 * Pure functions turn a claim's status, dates and typed text into what the warranty screens show
 * or accept, and two widgets draw the results. The status string is the key to separate tables,
 * one for the next statuses and one for the tone, so a new status has to be entered in both; an
 * unknown one gets no next step and the muted tone. The functions keep no state between calls. The
 * pill remembers its tone to skip needless rebinding, and the wrapping container measures and
 * places its children through one routine, so its reported height matches what it lays out.
 */
#include "tavrolinde_mobile/src/screens/warranty/warranty_texts_p.h"

#include "tavrolinde_mobile/src/hardware/pdf/warranty_claim_slip.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/wrap_label.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>

#include <QHBoxLayout>
#include <QLabel>
#include <QMargins>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

// Each branch lists the direct successors only. An estimate can be skipped, since "inspecting"
// leads straight to "approved", and "ready" no longer offers "rejected". "delivered", "rejected"
// and "refunded" reach the empty list at the end, which makes them final.
QStringList warrantyNextStatuses(const QString &status) {
  if (status == QLatin1String("requested")) return {QStringLiteral("inspecting"), QStringLiteral("rejected")};
  if (status == QLatin1String("inspecting")) {
    return {QStringLiteral("estimate_pending"), QStringLiteral("approved"), QStringLiteral("rejected"), QStringLiteral("refunded")};
  }
  if (status == QLatin1String("estimate_pending")) {
    return {QStringLiteral("approved"), QStringLiteral("rejected"), QStringLiteral("refunded")};
  }
  if (status == QLatin1String("approved")) return {QStringLiteral("repairing"), QStringLiteral("rejected"), QStringLiteral("refunded")};
  if (status == QLatin1String("repairing")) return {QStringLiteral("ready"), QStringLiteral("rejected"), QStringLiteral("refunded")};
  if (status == QLatin1String("ready")) return {QStringLiteral("delivered"), QStringLiteral("refunded")};
  return {};
}

// Only length and digits are tested, with no check digit. Spaces or dashes inside the text make it
// fail.
bool warrantyLooksLikeImei(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() < 14 || trimmed.size() > 16) return false;
  for (const QChar c : trimmed) {
    // The range comparison admits ASCII digits only; QChar::isDigit would also let Bengali digits
    // through.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

// Works on digits in integers throughout, so no binary floating point rounding can shift a paisa.
std::optional<qint64> warrantyAmountMinor(const QString &typed) {
  static constexpr qint64 kCap = 1'000'000'000'000;  // 10^12 paisa
  const QString text = typed.trimmed();
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point >= 0 && text.indexOf(QLatin1Char('.'), point + 1) >= 0) return std::nullopt;
  const QString whole = point < 0 ? text : text.left(point);
  const QString fraction = point < 0 ? QString() : text.mid(point + 1);
  // One side of the point may be missing: "5." gives 500 and ".5" gives 50.
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
  // Signs, grouping commas and exponents are refused here ("-5", "1,000", "1e3"), so the
  // arithmetic below can subtract '0' from each character without checking again.
  for (const QChar c : whole + fraction) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  // Whole taka past the cap are refused before they could overflow.
  qint64 taka = 0;
  for (const QChar c : whole) {
    taka = taka * 10 + (c.unicode() - '0');
    // The limit is 10^10 taka, tested after each digit, so taka never exceeds 10^11 + 9 however
    // long the text is, and the multiplication by 100 fits easily.
    if (taka > kCap / 100) return std::nullopt;
  }
  qint64 paisa = 0;
  // A missing second digit counts as 0, so "12.5" yields 50 paisa and not 5.
  for (int i = 0; i < 2; ++i) paisa = paisa * 10 + (i < fraction.size() ? fraction.at(i).unicode() - '0' : 0);
  qint64 minor = taka * 100 + paisa;
  // The third digit alone settles the rounding: "12.3449" stays 1234. Adding to the total lets the
  // carry reach the taka, as in "1.999", 199 + 1 = 200.
  if (fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5')) minor += 1;
  // Tested after rounding: "0.004" becomes 0 and is refused, while "0.005" becomes 1 and passes.
  // Exactly 10^10 taka passes, one paisa more does not.
  if (minor <= 0 || minor > kCap) return std::nullopt;
  return minor;
}

std::optional<QString> warrantyDeviceLine(const std::optional<QString> &imei, const std::optional<QString> &serial, bool bn) {
  if (imei && !imei->isEmpty()) return trEnBn(bn, QStringLiteral("IMEI"), QStringLiteral("আইএমইআই")) + QStringLiteral(": ") + *imei;
  if (serial && !serial->isEmpty()) return trEnBn(bn, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল")) + QStringLiteral(": ") + *serial;
  return std::nullopt;
}

QString warrantyAging(const QDateTime &opened, const QDateTime &now, bool bn) {
  // Counts elapsed 24-hour spans, not calendar dates: 23 hours across midnight is still "today",
  // and 47 hours is 1 day.
  const qint64 days = opened.msecsTo(now) / (24LL * 3600 * 1000);
  if (days < 1) return trEnBn(bn, QStringLiteral("today"), QStringLiteral("আজ"));
  // The age is written with ASCII digits in both languages.
  return QString::number(days) + (bn ? QStringLiteral(" দিন") : QStringLiteral("d"));
}

QLocale warrantyLocale(bool bn) {
  return bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString warrantyDate(const QDateTime &instant, bool bn) {
  DhakaDateOptions options;
  options.locale = warrantyLocale(bn);
  return formatDhakaDate(instant, options);
}

QString warrantyDateTime(const QDateTime &instant, bool bn) { return formatDhakaDateTime(instant, warrantyLocale(bn)); }

QString warrantyFilterChipLabel(const QString &filter, const std::optional<WarrantySummaryDto> &summary, bool bn) {
  if (filter == QLatin1String("all")) {
    const QString all = trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব"));
    return summary ? all + QStringLiteral(" (") + localizedInt(summary->total, bn) + QStringLiteral(")") : all;
  }
  const QString label = warrantyClaimStatusLabel(filter, bn);
  // Without a summary the count is taken as 0, so the chip shows its bare label until one is held.
  const qint64 count = summary ? summary->countFor(filter) : 0;
  return count != 0 ? label + QStringLiteral(" (") + localizedInt(count, bn) + QStringLiteral(")") : label;
}

ColorToken warrantyStatusTone(const QString &status) {
  if (status == QLatin1String("inspecting") || status == QLatin1String("approved")) return ColorToken::info;
  if (status == QLatin1String("estimate_pending") || status == QLatin1String("repairing")) return ColorToken::warning;
  if (status == QLatin1String("ready") || status == QLatin1String("delivered")) return ColorToken::success;
  if (status == QLatin1String("rejected") || status == QLatin1String("refunded")) return ColorToken::danger;
  return ColorToken::fgMuted;
}

WarrantyStatusPill::WarrantyStatusPill(const QString &status, bool bn, QWidget *parent)
    : QWidget(parent), tone_(warrantyStatusTone(status)) {
  setObjectName(QStringLiteral("warranty-status-pill"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(10, 3, 10, 3);
  label_ = warrantyLabel(warrantyClaimStatusLabel(status, bn), 11, tone_, this, QFont::DemiBold);
  label_->setObjectName(QStringLiteral("warranty-status-pill-text"));
  row->addWidget(label_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

QString WarrantyStatusPill::text() const { return label_->text(); }

void WarrantyStatusPill::setStatus(const QString &status, bool bn) {
  label_->setText(warrantyClaimStatusLabel(status, bn));
  const ColorToken tone = warrantyStatusTone(status);
  // The text is already updated, because two statuses can share a tone: "inspecting" to "approved"
  // changes the words but not the colour.
  if (tone == tone_) return;
  tone_ = tone;
  bindTextColor(label_, tone_);
  update();
}

void WarrantyStatusPill::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The colour is looked up at each paint, so a repaint after a theme change picks up the new
  // palette.
  QColor fill = ViraroziColors::of(this).get(tone_);
  fill.setAlphaF(0.12);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  const qreal radius = height() / 2.0;
  painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

WarrantyPageBody warrantyPageBody(const QString &key, const QMargins &margins, int maxWidth, int spacing, QWidget *parent) {
  WarrantyPageBody body;
  body.scroll = new QScrollArea(parent);
  body.scroll->setObjectName(key);
  body.scroll->setFrameShape(QFrame::NoFrame);
  body.scroll->setWidgetResizable(true);
  body.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent; setWidget below hands it to the scroll area, which then owns it.
  auto *page = new TonePanel(ColorToken::bg, std::nullopt, 0);
  auto *pageRow = new QHBoxLayout(page);
  pageRow->setContentsMargins(margins);
  body.content = new QWidget(page);
  body.content->setMaximumWidth(maxWidth);
  pageRow->addWidget(body.content, 1);
  body.column = new QVBoxLayout(body.content);
  body.column->setContentsMargins(0, 0, 0, 0);
  body.column->setSpacing(spacing);
  body.scroll->setWidget(page);
  return body;
}

WarrantyFlow::WarrantyFlow(bool alignEnd, QWidget *parent) : QWidget(parent), alignEnd_(alignEnd) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Nothing removes a child from the list, so it must live as long as this widget. Qt hides a widget
// when its parent changes, so one added while this is already visible needs show().
void WarrantyFlow::add(QWidget *child) {
  child->setParent(this);
  children_.append(child);
  updateGeometry();
}

QSize WarrantyFlow::sizeHint() const {
  int width = 0;
  // Room for all children on one line, counting a gap after the last one too.
  for (QWidget *child : children_) width += child->sizeHint().width() + 8;
  return {std::max(80, width), place(std::max(80, width), false)};
}

QSize WarrantyFlow::minimumSizeHint() const {
  int widest = 0;
  for (QWidget *child : children_) widest = std::max(widest, child->sizeHint().width());
  // The width may shrink to the widest child, but the height is that of the current width;
  // measuring at the narrowest width would demand the height of a tall stack.
  return {widest, place(std::max(widest, width()), false)};
}

void WarrantyFlow::resizeEvent(QResizeEvent *) { place(width(), true); }

bool WarrantyFlow::event(QEvent *event) {
  // There is no QLayout here, so a child's changed size hint arrives as this event. The children
  // are placed again, then the parent layout is told that the height may differ.
  if (event->type() == QEvent::LayoutRequest) {
    place(width(), true);
    updateGeometry();
  }
  return QWidget::event(event);
}

// Returns the height needed at `width`, and moves the children only when `apply` is set. At width
// 200, children 90, 80 and 60 wide and 30 high give two lines: 90 + 8 + 80 = 178 fits, the third
// wraps, and the height is 30 + 8 + 30 = 68.
int WarrantyFlow::place(int width, bool apply) const {
  // Lines first, then each line placed from the start or the end.
  QList<QList<QWidget *>> lines;
  lines.append(QList<QWidget *>());
  int x = 0;
  for (QWidget *child : children_) {
    const int w = child->sizeHint().width();
    // With x at 0 a child is taken even if too wide, which avoids an empty line before it; its
    // width is cut to fit when placed.
    if (x > 0 && x + w > width) {
      lines.append(QList<QWidget *>());
      x = 0;
    }
    lines.last().append(child);
    x += w + 8;
  }
  int y = 0;
  for (const QList<QWidget *> &line : lines) {
    // Starting at -8 cancels the gap after the last child. A line using 178 of 200 starts at 22
    // when aligned to the end.
    int used = -8, height = 0;
    for (QWidget *child : line) {
      used += child->sizeHint().width() + 8;
      height = std::max(height, child->sizeHint().height());
    }
    int at = alignEnd_ ? std::max(0, width - used) : 0;
    for (QWidget *child : line) {
      const QSize size = child->sizeHint();
      if (apply) child->setGeometry(at, y, std::min(size.width(), width), size.height());
      at += size.width() + 8;
    }
    if (!line.isEmpty()) y += height + 8;
  }
  // Drops the gap below the last line; with no children y is 0 and the result is 0, not -8.
  return std::max(0, y - 8);
}

QFont warrantyFont(int pixelSize, int weight) {
  QFont font = kitFont(kitTextTheme().bodyMedium, weight >= 0 ? std::optional<int>(weight) : std::nullopt);
  font.setPixelSize(pixelSize);
  return font;
}

QLabel *warrantyLabel(const QString &text, int pixelSize, ColorToken tone, QWidget *parent, int weight) {
  // Remembers its wrapped height per width: the layouts of a claim's facts ask it many times.
  auto *label = new WrapLabel(QString(), parent);
  // The format is set before the text, so text holding markup never passes through QLabel's
  // automatic rich text detection.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setFont(warrantyFont(pixelSize, weight));
  bindTextColor(label, tone);
  return label;
}

void showWarrantyNotice(QWidget *context, const QString &text) {
  showAppSnackBarOn(context, text);
}

}  // namespace tavro
