/*
 * Gives the customer directory its figure tiles, its list cards and the profile sheet, along with
 * the small functions that turn a customer's data into display text. Tiles and cards hold their
 * callbacks and decide from mouse, context menu or screen reader events which one to run; they do
 * no navigation or loading themselves. Cards and the sheet copy what they show while being built,
 * so a changed customer needs a new widget, while a tile can be updated through setValue and
 * setLabel. The due, money and initial helpers also serve the customer's detail page.
 */
#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/widgets/sidebar_workspace_header.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace customer_directory_detail {

QLabel *plainLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight = std::nullopt) {
  return plainTextLabel(text, style, tone, parent, weight);
}

// An empty optional equals no token, so a tile without a tone falls through to the accent fill,
// matching the accent icon its constructor picks in that case. Any tone not listed gets the accent
// fill too.
ColorToken subtleOf(std::optional<ColorToken> tone) {
  if (tone == ColorToken::warning) return ColorToken::warningSubtle;
  if (tone == ColorToken::danger) return ColorToken::dangerSubtle;
  if (tone == ColorToken::success) return ColorToken::successSubtle;
  return ColorToken::accentSubtle;
}

// An icon in a small tinted square.
QWidget *iconSquare(const QString &icon, ColorToken tone, ColorToken fill, int size, QWidget *parent) {
  auto *square = new TonePanel(fill, std::nullopt, 8, parent);
  square->setFixedSize(size, size);
  auto *layout = new QVBoxLayout(square);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *glyph = new QLabel(square);
  // The icon takes half the square by integer division: 32 gives 16, 36 gives 18, and an odd 33
  // would give 16.
  glyph->setPixmap(themedIcon(icon, tone, square).pixmap(size / 2, size / 2));
  glyph->setAlignment(Qt::AlignCenter);
  layout->addWidget(glyph);
  return square;
}

// One row of the profile sheet: icon, muted label, bold value.
QWidget *profileRow(const QString &key, const QString &icon, const QString &label, const QString &value, ColorToken tone,
                    QWidget *parent) {
  // key names the value's label and tone colours only that label; the icon square keeps the accent
  // colours whatever the tone is.
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  layout->addWidget(iconSquare(icon, ColorToken::accent, ColorToken::accentSubtle, 36, row), 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addWidget(plainLabel(label, kitTextTheme().bodySmall, ColorToken::fgMuted, row));
  QLabel *shown = plainLabel(value, kitTextTheme().bodyLarge, tone, row, QFont::DemiBold);
  shown->setObjectName(key);
  shown->setWordWrap(true);
  lines->addWidget(shown);
  layout->addLayout(lines, 1);
  return row;
}

}  // namespace customer_directory_detail

namespace cdird = customer_directory_detail;

// Writes bare digits without thousands separators, so 12345 stays "12345" and only the digit
// shapes change in Bengali. Amounts of money go through customersMoney.
QString customersLocalizedInt(qint64 value, bool bn) {
  const QString text = QString::number(value);
  return bn ? toBnDigits(text) : text;
}

QString customersMoney(qint64 minor, bool bn, bool twoDecimals) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  // false does not switch decimals off: the option is left at the default of MoneyFormatOptions,
  // and only true forces it.
  if (twoDecimals) options.showDecimal = true;
  return Money(minor).format(options);
}

// A balance below zero is what the customer owes. -25000 gives a due of 25000, while 0 and a
// credit of 25000 both give 0, so callers can compare the result with a limit without looking at
// the sign.
qint64 customerDueMinor(const Customer &customer) {
  return customer.onAccountBalanceMinor < 0 ? -customer.onAccountBalanceMinor : 0;
}

QString customerInitial(const Customer &customer, bool bn) {
  const QString initial = firstGraphemeUpper(customer.displayName(bn));
  // A name that yields no character would leave the avatar tile blank, so a question mark fills
  // it.
  return initial.isEmpty() ? QStringLiteral("?") : initial;
}

// Rethrows the stored exception to learn its type, as an exception_ptr cannot be inspected
// directly. error must hold an exception, because std::rethrow_exception requires a pointer that
// is not null.
QString customerLoadErrorText(const std::exception_ptr &error, bool bn) {
  try {
    std::rethrow_exception(error);
  } catch (const ErrorValue &value) {
    // An ErrorValue is passed on whole, so its details can shape the message; the next handler has
    // only the text of what(), read as UTF-8, to build one from.
    return humanErrorText(value, bn);
  } catch (const std::exception &fault) {
    return humanErrorText(ErrorValue(QString::fromUtf8(fault.what())), bn);
  } catch (...) {
  }
  // Reached when something other than these two types was thrown: the user still gets a message,
  // made from an empty ErrorValue.
  return humanErrorText(ErrorValue(), bn);
}

// One figure with an icon above and a caption below. onTap may be empty: the tile is then a plain
// display, with no button role, no hand cursor and no reaction to a click.
CustomerKpiStat::CustomerKpiStat(const QString &key, const QString &label, const QString &icon,
                                 std::optional<ColorToken> tone, std::function<void()> onTap, QWidget *parent)
    : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), label_(label), onTap_(std::move(onTap)) {
  setObjectName(key);
  if (onTap_) {
    // A figure that opens its list is a button to a screen reader, named by its label and value.
    announceAsButton(this, [this] {
      if (onTap_) onTap_();
    });
    setCursor(Qt::PointingHandCursor);
  }
  // Lets the tile grow both ways, so it can fill the cell its layout gives it; the stretch at the
  // end of the column then keeps the content at the top.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  column->addWidget(cdird::iconSquare(icon, tone.value_or(ColorToken::accent), cdird::subtleOf(tone), 32, this), 0, Qt::AlignLeft);
  value_ = cdird::plainLabel(QString(), kitTextTheme().headlineSmall, ColorToken::fg, this, QFont::Bold);
  value_->setObjectName(key + QStringLiteral("-value"));
  column->addWidget(value_);
  placeholder_ = new Skeleton(44, 18, 4, this);
  column->addWidget(placeholder_, 0, Qt::AlignLeft);
  caption_ = cdird::plainLabel(label, kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  caption_->setWordWrap(true);
  // Room for two caption lines and 2 pixels: a line spacing of 16 gives 34. It is measured once,
  // from the font the caption has now.
  caption_->setMaximumHeight(2 * caption_->fontMetrics().lineSpacing() + 2);
  column->addWidget(caption_);
  column->addStretch(1);
  // Starts in the loading state. It has to follow the creation of value_ and placeholder_, since
  // setValue uses both.
  setValue(QString(), true);
}

// The figure and its skeleton trade places: exactly one of them is shown. The accessible name
// follows along, so a tile labelled "Customers" reads "Customers" while loading and "Customers,
// 42" afterwards.
void CustomerKpiStat::setValue(const QString &value, bool loading) {
  loading_ = loading;
  value_->setText(value);
  value_->setVisible(!loading);
  placeholder_->setVisible(loading);
  setAccessibleName(loading ? label_ : label_ + QStringLiteral(", ") + value);
}

// isVisibleTo(this) asks whether the label would show if the tile did, so the value can be read
// before the tile is on screen. While loading the result is empty, even if text was passed to
// setValue.
QString CustomerKpiStat::value() const { return value_->isVisibleTo(this) ? value_->text() : QString(); }

void CustomerKpiStat::setLabel(const QString &label) {
  label_ = label;
  caption_->setText(label);
  // Runs setValue again to rebuild the accessible name from the new label. It passes the label's
  // own text and the stored loading_, as value() is empty during a load and a relabelled tile must
  // not leave its loading state.
  setValue(value_->text(), loading_);
}

void CustomerKpiStat::mouseReleaseEvent(QMouseEvent *event) {
  TonePanel::mouseReleaseEvent(event);
  // Counts only if the left button is let go inside the tile, so a press can be called off by
  // dragging away.
  if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

// The customer is read here and not kept. Object names end in the customer's id, so one card and
// its parts can be found in a long list.
CustomerCard::CustomerCard(const Customer &customer, std::function<void()> onOpen, std::function<void()> onLongPress,
                           QWidget *parent)
    : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), onOpen_(std::move(onOpen)),
      onLongPress_(std::move(onLongPress)) {
  // A screen reader hears a button named by the customer, that opens the profile as a tap does.
  announceAsButton(this, [this] {
    if (onOpen_) onOpen_();
  });
  setObjectName(QStringLiteral("customer-card-") + customer.id);
  setCursor(Qt::PointingHandCursor);
  const bool bn = isBengaliContext(parent);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  auto *square = new TonePanel(ColorToken::accentSubtle, std::nullopt, 10, this);
  square->setFixedSize(44, 44);
  auto *squareLayout = new QVBoxLayout(square);
  squareLayout->setContentsMargins(0, 0, 0, 0);
  QLabel *avatar = cdird::plainLabel(customerInitial(customer, bn), kitTextTheme().titleMedium, ColorToken::accent, square,
                                   QFont::DemiBold);
  avatar->setObjectName(QStringLiteral("customer-avatar-") + customer.id);
  avatar->setAlignment(Qt::AlignCenter);
  squareLayout->addWidget(avatar);
  row->addWidget(square, 0, Qt::AlignVCenter);

  auto *lines = new QVBoxLayout;
  lines->setSpacing(3);
  auto *name = new LineCappedLabel(1, ColorToken::fg, this);
  name->setObjectName(QStringLiteral("customer-name-") + customer.id);
  name->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  name->setText(customer.displayName(bn));
  lines->addWidget(name);
  auto *phone = new LineCappedLabel(1, ColorToken::fgMuted, this);
  phone->setFont(kitFont(kitTextTheme().bodySmall));
  phone->setText(customer.phone);
  lines->addWidget(phone);
  row->addLayout(lines, 1);

  // What the customer owes is the figure a shop looks for; the limit stands small beneath it.
  auto *limit = new QVBoxLayout;
  limit->setSpacing(2);
  const qint64 due = customerDueMinor(customer);
  // The due must exceed a positive limit to turn red: a due of 50001 against 50000 does, an equal
  // one does not, and a limit of 0 never does.
  const bool overLimit = customer.onAccountLimitMinor > 0 && due > customer.onAccountLimitMinor;
  QLabel *amount = cdird::plainLabel(customersMoney(due, bn), kitTextTheme().titleSmall, overLimit ? ColorToken::danger : ColorToken::fg,
                                     this, QFont::DemiBold);
  amount->setObjectName(QStringLiteral("customer-due-") + customer.id);
  amount->setAlignment(Qt::AlignRight);
  limit->addWidget(amount);
  // The limit is named only when there is one; otherwise the caption is the single word, so a
  // limit of 0 is not read as "nothing allowed".
  const QString captionText = customer.onAccountLimitMinor > 0
                                  ? trEnBn(bn, QStringLiteral("Due · limit %1"), QStringLiteral("বাকি · সীমা %1")).arg(customersMoney(customer.onAccountLimitMinor, bn))
                                  : trEnBn(bn, QStringLiteral("Due"), QStringLiteral("বাকি"));
  QLabel *caption = cdird::plainLabel(captionText, kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  caption->setObjectName(QStringLiteral("customer-limit-") + customer.id);
  caption->setAlignment(Qt::AlignRight);
  limit->addWidget(caption);
  row->addLayout(limit);
}

void CustomerCard::mousePressEvent(QMouseEvent *event) {
  TonePanel::mousePressEvent(event);
  // Remembers when the left button went down, in the milliseconds of the event's timestamp. 0 is
  // kept for "no press recorded".
  if (event->button() == Qt::LeftButton) pressedAt_ = event->timestamp();
}

// Tells a tap from a long press when the button is released, not by a timer, so nothing happens
// while it is still held down. Another button, or a release outside the card, does neither.
void CustomerCard::mouseReleaseEvent(QMouseEvent *event) {
  TonePanel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  // The bound is inclusive: pressed at 1000, a release at 1000 + kLongPressMs already counts as
  // held. Without the test for 0, a release with no recorded press would be measured from zero and
  // taken for a long press; with it, that release is a tap.
  const bool held = pressedAt_ != 0 && event->timestamp() >= pressedAt_ + kLongPressMs;
  // Cleared before a callback runs, so one press is used for one decision.
  pressedAt_ = 0;
  if (held) {
    // A held press on a card without a long-press callback does nothing; it does not fall back to
    // opening the profile.
    if (onLongPress_) onLongPress_();
  } else if (onOpen_) {
    onOpen_();
  }
}

void CustomerCard::contextMenuEvent(QContextMenuEvent *event) {
  // Accepted even when there is no callback, so the request does not travel on to a parent widget.
  // The context menu is thus a second way to the long-press action, with no holding needed.
  event->accept();
  if (onLongPress_) onLongPress_();
}

// Fills a sheet from the customer as it is now, with texts fixed in the parent's language. onClose
// must hold a callable, because the close button runs it without a check; hiding or removing the
// sheet is left to that callback.
QWidget *customerProfileSheet(const Customer &customer, std::function<void()> onClose, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *sheet = new QWidget(parent);
  sheet->setObjectName(QStringLiteral("customer-profile-sheet"));
  auto *column = new QVBoxLayout(sheet);
  column->setContentsMargins(20, 8, 20, 20);
  column->setSpacing(12);

  auto *head = new QHBoxLayout;
  head->setSpacing(12);
  auto *names = new QVBoxLayout;
  names->setSpacing(2);
  QLabel *name = cdird::plainLabel(customer.displayName(bn), kitTextTheme().titleLarge, ColorToken::fg, sheet, QFont::DemiBold);
  name->setObjectName(QStringLiteral("customer-profile-name"));
  name->setWordWrap(true);
  names->addWidget(name);
  names->addWidget(cdird::plainLabel(customer.phone, kitTextTheme().bodyMedium, ColorToken::fgMuted, sheet));
  head->addLayout(names, 1);
  auto *badge = new TokenPill(sheet);
  badge->setObjectName(QStringLiteral("customer-profile-status"));
  const bool active = customer.status == CustomerStatus::active;
  badge->setLook(TokenPill::Look{QString(), active ? ColorToken::successStrong : ColorToken::fgMuted,
                                 active ? ColorToken::successSubtle : ColorToken::surfaceSunken});
  badge->setText(active ? trEnBn(bn, QStringLiteral("Active"), QStringLiteral("চালু"))
                        : trEnBn(bn, QStringLiteral("Inactive"), QStringLiteral("নিষ্ক্রিয়")));
  head->addWidget(badge, 0, Qt::AlignVCenter);
  auto *close = new QToolButton(sheet);
  close->setObjectName(QStringLiteral("customer-profile-close"));
  close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, sheet));
  close->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
  // The button shows only an icon, so a screen reader needs this name; taking it from the tooltip
  // keeps the two the same.
  close->setAccessibleName(close->toolTip());
  close->setAutoRaise(true);
  close->setCursor(Qt::PointingHandCursor);
  // sheet is the connection's context, so the link ends when the sheet is destroyed. The callback
  // is moved into the lambda, and the parameter must not be used after this line.
  QObject::connect(close, &QToolButton::clicked, sheet, [onClose = std::move(onClose)] { onClose(); });
  head->addWidget(close, 0, Qt::AlignTop);
  column->addLayout(head);

  auto *divider = new QFrame(sheet);
  divider->setFrameShape(QFrame::HLine);
  // A plain HLine frame paints its line in the widget's foreground colour, so the border tone is
  // bound as a text colour.
  bindTextColor(divider, ColorToken::border);
  column->addWidget(divider);

  const qint64 due = customerDueMinor(customer);
  const bool overLimit = customer.onAccountLimitMinor > 0 && due > customer.onAccountLimitMinor;
  column->addWidget(cdird::profileRow(QStringLiteral("customer-profile-balance"), QStringLiteral("cash-coin"),
                                    trEnBn(bn, QStringLiteral("On-account balance"), QStringLiteral("বাকির পরিমাণ")),
                                    customersMoney(due, bn), overLimit ? ColorToken::danger : ColorToken::fg, sheet));
  column->addWidget(cdird::profileRow(QStringLiteral("customer-profile-limit"), QStringLiteral("credit-card"),
                                    trEnBn(bn, QStringLiteral("On-account limit"), QStringLiteral("বাকির সীমা")),
                                    customersMoney(customer.onAccountLimitMinor, bn), ColorToken::fg, sheet));
  const QString address = customer.address.value_or(QString());
  column->addWidget(cdird::profileRow(
      QStringLiteral("customer-profile-address"), QStringLiteral("geo-alt"), trEnBn(bn, QStringLiteral("Address"), QStringLiteral("ঠিকানা")),
      address.isEmpty() ? trEnBn(bn, QStringLiteral("No address on file"), QStringLiteral("কোনো ঠিকানা নেই")) : address,
      address.isEmpty() ? ColorToken::fgMuted : ColorToken::fg, sheet));
  DhakaDateOptions since;
  since.locale = QLocale(bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD"));
  since.pattern = QStringLiteral("yMMMd");
  column->addWidget(cdird::profileRow(QStringLiteral("customer-profile-since"), QStringLiteral("calendar-date"),
                                    trEnBn(bn, QStringLiteral("Customer since"), QStringLiteral("গ্রাহক হয়েছেন")),
                                    formatDhakaDate(customer.createdAt, since), ColorToken::fg, sheet));
  // Takes up the height left over, so the rows stay together at the top of a tall sheet.
  column->addStretch(1);
  return sheet;
}

}  // namespace tavro
