/*
 * Builds the widgets of the sales list and the money, badge and language helpers they share.
 * Callers hand in values and callbacks: a chip press, an edit or a tap goes out through a
 * callback, and new values come back through setSelected, setSales or a newly built widget.
 * SalesRowsView works out where the rows lie and makes SaleTile widgets just for those near the
 * viewport. It measures rows by shape, so the badge conditions in SaleTile and in heightOf have to
 * agree. Amounts stay integers in minor units until salesMoneyText formats them.
 */
#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tavro {

namespace {

QString salesMoney(qint64 minor, const QString &locale) { return salesMoneyText(minor, locale); }

QLabel *salesLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight = std::nullopt) {
  auto *label = new QLabel(text, parent);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

// A label that never wraps and cuts its text with an ellipsis when narrower than it.
class SalesElidedLabel final : public QLabel {
 public:
  // The whole text is kept in full_ because resizeEvent replaces QLabel's own text with the cut
  // one. The minimum width of 1 lets a layout squeeze the label below its text, and the tool tip
  // keeps the whole text within reach.
  SalesElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), full_(text) {
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setToolTip(text);
    QLabel::setText(text);
  }
  // Measures full_, not the text on display: a hint taken from a cut text would ask for the cut
  // width, and the label would not grow back when there is room again. The 2 extra pixels are
  // slack that fitFont counts too.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(full_) + 2, QLabel::sizeHint().height()}; }

  // An amount is worth more whole than large: when narrow, the text first gets smaller, down to three
  // quarters of the font it has now, and only then loses its end.
  void shrinkBeforeCutting() { base_ = font(); }

 protected:
  // The font is fitted first because the cut is measured with fontMetrics(), which must already be
  // that of the final size.
  void resizeEvent(QResizeEvent *event) override {
    if (base_) fitFont();
    QLabel::setText(fitText(fontMetrics(), full_, width()));
    QLabel::resizeEvent(event);
  }

 private:
  // Starts from base_ on each resize, not from the current font, so a label that widens gets its
  // larger size back. A base of 16 pixels tries 16, 15, 14, 13 and 12 and stops at the first that
  // fits; if none does, 12 stays and resizeEvent cuts the text.
  void fitFont() {
    // pixelSize() is -1 for a font sized in points, so the unit in use has to be found first.
    // Points go down in halves, pixels in whole steps.
    const bool pixels = base_->pixelSize() > 0;
    const qreal size = pixels ? base_->pixelSize() : base_->pointSizeF();
    QFont fitted = *base_;
    for (qreal step = size; step >= size * 0.75; step -= pixels ? 1.0 : 0.5) {
      if (pixels) {
        fitted.setPixelSize(int(step));
      } else {
        fitted.setPointSizeF(step);
      }
      if (QFontMetrics(fitted).horizontalAdvance(full_) + 2 <= width()) break;
    }
    // The size hint's height follows the font, so the layout is told only when the font really
    // changed.
    if (fitted != font()) {
      setFont(fitted);
      updateGeometry();
    }
  }

  QString full_;
  // Empty unless shrinkBeforeCutting() was called. That call copies the font of the moment, so it
  // has to come after the label's font is set.
  std::optional<QFont> base_;
};

SalesElidedLabel *salesElided(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                              std::optional<int> weight = std::nullopt) {
  auto *label = new SalesElidedLabel(text, parent);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

// Works on a copy of the label's present font, so it must run after size and weight are set; a
// later setFont with another font would lose the line.
void strike(QLabel *label) {
  QFont font = label->font();
  font.setStrikeOut(true);
  label->setFont(font);
}

}  // namespace

bool isPartPaidOnAccount(const Sale &sale) {
  return sale.status != SaleStatus::voided && sale.onAccountMinor >= 1;
}

// With a total of 50000, an on-account amount of 50000 gives the "On account" text and 20000 gives
// "Part paid". Both languages get the amount in their own number locale, and trEnBn picks by the
// flag.
QString onAccountBadgeText(const Sale &sale, bool bengali) {
  const QString en = salesMoney(sale.onAccountMinor, QStringLiteral("en_BD"));
  const QString bnAmount = salesMoney(sale.onAccountMinor, QStringLiteral("bn_BD"));
  // Nothing paid at the counter: the whole sale went on the customer's account, which "part paid" would deny.
  if (sale.onAccountMinor >= sale.totalMinor) {
    return trEnBn(bengali, QStringLiteral("On account · ") + en + QStringLiteral(" due"),
                  QStringLiteral("বাকি (খাতা) · ") + bnAmount + QStringLiteral(" বাকি"));
  }
  return trEnBn(bengali, QStringLiteral("Part paid · ") + en + QStringLiteral(" on account"),
                QStringLiteral("আংশিক পরিশোধ · ") + bnAmount + QStringLiteral(" বাকিতে"));
}

QString salesMoneyText(qint64 minor, const QString &numberLocale) {
  MoneyFormatOptions options;
  options.locale = numberLocale;
  return Money(minor).format(options);
}

// A total of 50000 with 12000 refunded gives 38000; with 60000 refunded it gives 0. The template
// argument is spelled out because the literal 0 is an int and the type could not be deduced.
qint64 saleNetMinor(const Sale &sale) { return std::max<qint64>(0, sale.totalMinor - sale.refundedAmountMinor); }

// SalesSummaryStrip and SaleTile choose their language by comparing with exactly "bn_BD", so the
// spelling here and there must stay the same.
QString salesNumberLocale(const QWidget *context) {
  return isBengaliContext(context) ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
}

SalesStatusBadge::SalesStatusBadge(const QString &label, SalesStatusTone tone, QWidget *parent) : QWidget(parent) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *text = salesLabel(label, kitTextTheme().labelSmall, ColorToken::fg, this, QFont::Bold);
  text->setObjectName(QStringLiteral("sales-status-badge-text"));
  layout->addWidget(text);
  const ColorToken fg = tone == SalesStatusTone::danger ? ColorToken::danger : ColorToken::warning;
  const ColorToken bg = tone == SalesStatusTone::danger ? ColorToken::dangerSubtle : ColorToken::warningSubtle;
  // Captures tokens, not finished colours, so the style is worked out from whichever palette is
  // passed in. The text colour is derived from both tokens, as it has to be read on that
  // background.
  bindStyleSheet(text, [fg, bg](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 1px 8px; }")
        .arg(cssTextColor(colors, fg, bg), cssColor(colors, bg));
  });
  // Maximum keeps the badge from being stretched past its text when the row has width to spare.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// A press only reports the range through onSelect; the highlight moves when the owner calls
// setSelected. onSelect is called without a check, so it must hold a callable.
SalesRangeChips::SalesRangeChips(SalesDateRange selected, std::function<void(SalesDateRange)> onSelect, QWidget *parent)
    : QWidget(parent), selected_(selected) {
  setObjectName(QStringLiteral("sales-range-chips"));
  setFixedHeight(kHeight);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 6, 12, 6);
  layout->setSpacing(8);
  const struct {
    SalesDateRange range;
    const char *key;
    const char *en;
    const char *bn;
  } chips[] = {{SalesDateRange::today, "sales-range-today", "Today", "আজ"},
               {SalesDateRange::yesterday, "sales-range-yesterday", "Yesterday", "গতকাল"},
               {SalesDateRange::last7d, "sales-range-last7d", "Last 7 days", "গত ৭ দিন"}};
  for (const auto &chip : chips) {
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(chip.key));
    const QString en = QString::fromLatin1(chip.en);
    const QString bn = QString::fromUtf8(chip.bn);
    button->setText(trEnBn(parent ? parent : this, en, bn));
    // Both texts are captured by value because the chips array they come from ends with the
    // constructor.
    watchLocale(button, [button, en, bn] { button->setText(trEnBn(button, en, bn)); });
    button->setFont(kitFont(kitTextTheme().labelLarge));
    button->setCursor(Qt::PointingHandCursor);
    // restyle() finds the chosen chip by comparing this number with selected_, so no separate map
    // from button to range is needed.
    button->setProperty("range", int(chip.range));
    // Copied out of the loop variable so that the click handler owns its value after the array is
    // gone.
    const SalesDateRange range = chip.range;
    connect(button, &QToolButton::clicked, this, [onSelect, range] { onSelect(range); });
    layout->addWidget(button);
    chips_.append(button);
  }
  layout->addStretch(1);
  restyle();
}

void SalesRangeChips::setSelected(SalesDateRange range) {
  selected_ = range;
  restyle();
}

// Runs over all chips, since a change of range turns one off and another on. The style function
// holds its own copy of the state, which is why it is bound again on each change.
void SalesRangeChips::restyle() {
  for (QToolButton *chip : chips_) {
    const bool on = chip->property("range").toInt() == int(selected_);
    chip->setProperty("selected", on);
    bindStyleSheet(chip, [on](const ViraroziColors &colors) {
      return QStringLiteral("QToolButton { color: %1; background: %2; border: 1px solid %3; border-radius: 16px;"
                            " padding: 4px 14px; }")
          .arg(cssColor(colors, on ? ColorToken::accent : ColorToken::fgMuted),
               cssColor(colors, on ? ColorToken::accentSubtle : ColorToken::surface),
               cssColor(colors, on ? ColorToken::accent : ColorToken::border));
    });
  }
}

// onChanged gets the text at every change, without delay, and is called unchecked, so it must hold
// a callable. Waiting for a pause in typing is left to the receiver.
SalesSearchField::SalesSearchField(std::function<void(const QString &)> onChanged, QWidget *parent) : QWidget(parent) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 6, 12, 6);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("sales-search-field"));
  field_->setPlaceholderText(
      trEnBn(parent ? parent : this, QStringLiteral("Search sale no / cashier / customer"), QStringLiteral("বিক্রয় নম্বর / ক্যাশিয়ার / গ্রাহক খুঁজুন")));
  field_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  field_->setFont(kitFont(kitTextTheme().bodyLarge));
  field_->setMinimumHeight(40);
  bindStyleSheet(field_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                          " padding: 4px 8px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::fg), cssColor(colors, ColorToken::border));
  });
  // The button is a child of the line edit itself, so it lies inside the frame. The layout's
  // stretch pushes it to the right end, and the arrow cursor replaces the text cursor it would
  // inherit.
  clear_ = new QToolButton(field_);
  clear_->setObjectName(QStringLiteral("sales-search-clear"));
  clear_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
  clear_->setToolTip(trEnBn(parent ? parent : this, QStringLiteral("Clear"), QStringLiteral("সাফ")));
  clear_->setCursor(Qt::ArrowCursor);
  clear_->setAutoRaise(true);
  clear_->setVisible(false);
  auto *fieldLayout = new QHBoxLayout(field_);
  fieldLayout->setContentsMargins(0, 0, 6, 0);
  fieldLayout->addStretch(1);
  fieldLayout->addWidget(clear_);
  layout->addWidget(field_);
  // textChanged also fires for changes made by code, so setting or clearing the field through
  // field() reaches onChanged just as typing does.
  connect(field_, &QLineEdit::textChanged, this, [this, onChanged](const QString &text) {
    clear_->setVisible(!text.isEmpty());
    onChanged(text);
  });
  // Clearing goes through textChanged, so the button hides itself and onChanged receives the empty
  // text without further calls here.
  connect(clear_, &QToolButton::clicked, this, [this] { field_->clear(); });
  // A language switched while the list is open: the hint and the tip turn to it, the search as typed.
  watchLocale(this, [this] {
    field_->setPlaceholderText(
        trEnBn(this, QStringLiteral("Search sale no / cashier / customer"), QStringLiteral("বিক্রয় নম্বর / ক্যাশিয়ার / গ্রাহক খুঁজুন")));
    clear_->setToolTip(trEnBn(this, QStringLiteral("Clear"), QStringLiteral("সাফ")));
  });
}

// The texts are fixed at construction and no locale is watched, so new totals or another language
// need a new strip. revenueMinor is shown as given: refunds must already be taken out of it, as
// refundedMinor only feeds the note.
SalesSummaryStrip::SalesSummaryStrip(qint64 revenueMinor, qint64 refundedMinor, int count, const QString &numberLocale,
                                     QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("sales-summary-strip"));
  // A plain QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  const bool bn = numberLocale == QLatin1String("bn_BD");
  // Selecting by object name keeps the border and radius off the child widgets inside the strip.
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#sales-summary-strip { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(12);
  // Builds one figure: icon and label on top, the value below, then an optional note. The key
  // names the box, and the value and note labels add "-value" and "-note" to it.
  const auto cell = [&](const char *key, const QString &icon, const QString &label, const QString &value,
                        ColorToken tone, const QString &note) {
    auto *box = new QWidget(this);
    box->setObjectName(QString::fromLatin1(key));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    auto *glyph = new QLabel(box);
    glyph->setPixmap(themedPixmap(icon, tone, 14, box));
    head->addWidget(glyph);
    head->addWidget(salesElided(label, kitTextTheme().labelMedium, ColorToken::fgMuted, box), 1);
    column->addLayout(head);
    auto *valueLabel = salesElided(value, kitTextTheme().titleMedium, ColorToken::fg, box, QFont::Bold);
    valueLabel->setObjectName(QString::fromLatin1(key) + QStringLiteral("-value"));
    // Must follow salesElided, which sets the font that is copied here as the starting size.
    valueLabel->shrinkBeforeCutting();
    column->addWidget(valueLabel);
    if (!note.isEmpty()) {
      auto *noteLabel = salesLabel(note, kitTextTheme().labelSmall, ColorToken::warning, box);
      noteLabel->setObjectName(QString::fromLatin1(key) + QStringLiteral("-note"));
      noteLabel->setWordWrap(true);
      // Limits the wrapped note to about two lines, so a long translation cannot make the strip
      // much taller.
      noteLabel->setMaximumHeight(noteLabel->fontMetrics().lineSpacing() * 2 + 2);
      column->addWidget(noteLabel);
    }
    // One cell may have a note while the others have none; the stretch keeps labels and values at
    // the top, level with each other.
    column->addStretch(1);
    // The layout is still empty for the first cell, so dividers come between cells and not before
    // the first.
    if (layout->count() > 0) {
      auto *divider = new QFrame(this);
      divider->setFrameShape(QFrame::VLine);
      divider->setFixedWidth(1);
      bindStyleSheet(divider, [](const ViraroziColors &colors) {
        return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
      });
      layout->addWidget(divider);
    }
    layout->addWidget(box, 1);
  };
  QString note;
  if (refundedMinor >= 1) {
    const QString amount = salesMoney(refundedMinor, numberLocale);
    note = bn ? amount + QStringLiteral(" ফেরত বাদ দিয়ে") : QStringLiteral("Net of ") + amount + QStringLiteral(" refunded");
  }
  cell("sales-summary-revenue", QStringLiteral("graph-up-arrow"), bn ? QStringLiteral("আয়") : QStringLiteral("Revenue"),
       salesMoney(revenueMinor, numberLocale), ColorToken::accent, note);
  cell("sales-summary-count", QStringLiteral("receipt"), bn ? QStringLiteral("লেনদেন") : QStringLiteral("Transactions"),
       toBengaliDigits(QString::number(count), bn), ColorToken::info, {});
  // Integer division drops the rest: 10000 over 3 sales shows 3333. With no sales the average is
  // 0, which also avoids dividing by zero.
  cell("sales-summary-average", QStringLiteral("bar-chart"), bn ? QStringLiteral("গড় বিক্রয়") : QStringLiteral("Avg sale"),
       salesMoney(count > 0 ? revenueMinor / count : 0, numberLocale), ColorToken::success, {});
}

// The grid has the icon in column 0 across both rows, the number and subtitle in column 1, and the
// amounts in column 2; badges take row 1 across columns 1 and 2. The sale itself is not kept, so a
// changed sale needs a new tile. onTap may be empty, as it is for the tile heightOf measures.
SaleTile::SaleTile(const Sale &sale, const QString &numberLocale, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  // A screen reader hears a button named by the sale, that opens it as a tap does.
  announceAsButton(this, [this] {
    if (onTap_) onTap_();
  });
  setObjectName(QStringLiteral("sale-tile-") + sale.id);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent reads the palette itself and has no style sheet behind it, so a theme change has to
  // trigger a repaint.
  repaintOnThemeChange(this);
  const bool bn = numberLocale == QLatin1String("bn_BD");
  const bool voided = sale.status == SaleStatus::voided;
  // The badges run under the amounts too: on a narrow list the middle column alone would cut them.
  auto *row = new QGridLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setHorizontalSpacing(12);
  row->setVerticalSpacing(3);
  row->setColumnStretch(1, 1);

  auto *square = new QLabel(this);
  square->setFixedSize(38, 38);
  square->setAlignment(Qt::AlignCenter);
  square->setPixmap(themedPixmap(QStringLiteral("receipt"), voided ? ColorToken::danger : ColorToken::accent, 18, this));
  bindStyleSheet(square, [voided](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 10px; }")
        .arg(cssColor(colors, voided ? ColorToken::dangerSubtle : ColorToken::accentSubtle));
  });
  row->addWidget(square, 0, 0, 2, 1, Qt::AlignTop);

  auto *middle = new QVBoxLayout;
  middle->setSpacing(3);
  auto *first = new QHBoxLayout;
  first->setSpacing(6);
  auto *number = salesElided((bn ? QStringLiteral("বিক্রয় #") : QStringLiteral("Sale #")) + sale.saleNo,
                             kitTextTheme().titleSmall, ColorToken::fg, this, QFont::Bold);
  number->setObjectName(QStringLiteral("sale-tile-number"));
  first->addWidget(number);
  if (voided) {
    auto *badge = new SalesStatusBadge(bn ? QStringLiteral("বাতিল") : QStringLiteral("Voided"), SalesStatusTone::danger, this);
    badge->setObjectName(QStringLiteral("sale-voided-badge"));
    first->addWidget(badge);
  }
  first->addStretch(1);
  middle->addLayout(first);
  // A name made of spaces counts as none. Such a sale reads "Customer" if it has a customer id,
  // else "Walk-in".
  const bool named = sale.customerName && !sale.customerName->trimmed().isEmpty();
  const QString who = named ? sale.customerName->trimmed()
                      : sale.customerId && !sale.customerId->isEmpty() ? (bn ? QStringLiteral("গ্রাহক") : QStringLiteral("Customer"))
                                                                       : (bn ? QStringLiteral("ওয়াক-ইন") : QStringLiteral("Walk-in"));
  // The shop's clock, whatever zone the machine is set to.
  DhakaDateOptions timeOptions;
  timeOptions.locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English);
  timeOptions.pattern = QStringLiteral("jm");
  const QString time = formatDhakaDate(sale.createdAt, timeOptions);
  auto *second = salesElided(who + QStringLiteral(" • ") + time, kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  second->setObjectName(QStringLiteral("sale-tile-subtitle"));
  middle->addWidget(second);
  auto *badges = new QHBoxLayout;
  badges->setSpacing(6);
  // A voided sale shows just its voided badge beside the number, whatever was refunded. Otherwise
  // a refunded status gives "Refunded", and a completed sale with a refund above 0 gives
  // "Partially refunded". heightOf repeats this test; change both together or rows get the wrong
  // height.
  if (!voided) {
    std::optional<QString> refund;
    if (sale.status == SaleStatus::refunded) refund = bn ? QStringLiteral("ফেরত") : QStringLiteral("Refunded");
    else if (sale.status == SaleStatus::completed && sale.refundedAmountMinor > 0)
      refund = bn ? QStringLiteral("আংশিক ফেরত") : QStringLiteral("Partially refunded");
    if (refund) {
      auto *badge = new SalesStatusBadge(*refund, SalesStatusTone::warning, this);
      badge->setObjectName(QStringLiteral("sale-refund-badge"));
      badges->addWidget(badge);
    }
  }
  if (isPartPaidOnAccount(sale)) {
    auto *badge = new SalesStatusBadge(onAccountBadgeText(sale, bn), SalesStatusTone::warning, this);
    badge->setObjectName(QStringLiteral("sale-part-paid"));
    badges->addWidget(badge);
  }
  // A second grid row exists only when there is a badge, which is what makes the two row heights.
  // An unused layout has no parent to free it, so it is deleted here.
  if (badges->count() > 0) {
    badges->addStretch(1);
    row->addLayout(badges, 1, 1, 1, 2);
  } else {
    delete badges;
  }
  row->addLayout(middle, 0, 1);

  auto *trailing = new QVBoxLayout;
  trailing->setSpacing(2);
  // The amounts are plain labels that do not shorten, so on a narrow list the number and subtitle
  // in the middle give way first.
  auto *net = salesLabel(salesMoney(saleNetMinor(sale), numberLocale), kitTextTheme().titleSmall,
                         voided ? ColorToken::fgMuted : ColorToken::fg, this, QFont::Bold);
  net->setObjectName(QStringLiteral("sale-tile-net"));
  net->setAlignment(Qt::AlignRight);
  if (voided) strike(net);
  trailing->addWidget(net);
  // After a refund the old total stands struck through under the net: 38000 above a struck 50000
  // when 12000 went back.
  if (sale.refundedAmountMinor > 0 && !voided) {
    auto *gross = salesLabel(salesMoney(sale.totalMinor, numberLocale), kitTextTheme().labelSmall, ColorToken::fgMuted, this);
    gross->setObjectName(QStringLiteral("sale-tile-gross"));
    gross->setAlignment(Qt::AlignRight);
    strike(gross);
    trailing->addWidget(gross);
  }
  trailing->addStretch(1);
  row->addLayout(trailing, 0, 2);
}

// The release has to land inside the tile, so a press that is dragged off before letting go opens
// nothing.
void SaleTile::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  QWidget::mouseReleaseEvent(event);
}

// Key_Enter is the one on the number pad. Other keys go to the base class, which ignores them, so
// they travel on to the parent widgets.
void SaleTile::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
    onTap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

void SaleTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainterPath path;
  // The half-pixel inset centres the 1-pixel pen on whole pixels; on the bare edge, half of the
  // line would be clipped.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.fillPath(path, colors.get(ColorToken::surface));
  // The accent border is the sign of keyboard focus. QWidget repaints on focus changes for a
  // widget that accepts focus.
  painter.setPen(QPen(colors.get(hasFocus() ? ColorToken::accent : ColorToken::border), 1));
  painter.drawPath(path);
}

// Only resizes are noticed here, not scrolling, so the owner must call relayout() when the scroll
// position moves. Without a viewport all rows are built.
SalesRowsView::SalesRowsView(QWidget *viewport, std::function<void(const Sale &)> onTap, QWidget *parent)
    : QWidget(parent), viewport_(viewport), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("sales-rows"));
  if (viewport_) viewport_->installEventFilter(this);
}

// Rows come in two heights, with and without the badge line, so at most two tiles are measured for
// a list of any length. Uses locale_, which setSales must therefore set first.
int SalesRowsView::heightOf(const Sale &sale) {
  const bool voided = sale.status == SaleStatus::voided;
  const bool badges = isPartPaidOnAccount(sale) ||
                      (!voided && (sale.status == SaleStatus::refunded ||
                                   (sale.status == SaleStatus::completed && sale.refundedAmountMinor > 0)));
  const int shape = badges ? 1 : 0;
  if (const auto found = heights_.constFind(shape); found != heights_.cend()) return *found;
  // A row of that shape, measured once per locale and font.
  SaleTile probe(sale, locale_, {}, this);
  const int height = probe.sizeHint().height();
  heights_.insert(shape, height);
  return height;
}

// Live rows are keyed by position, and another sale may now hold that position, so all of them are
// dropped. With sales, and a viewport given, the view must already sit inside that viewport,
// because relayout() maps between the two.
void SalesRowsView::setSales(const QList<Sale> &sales, const QString &numberLocale) {
  for (QWidget *row : std::as_const(live_)) {
    row->hide();
    // Deleted later, not at once: the tap that leads here may come from one of these rows, whose
    // handler still has to return. Hiding takes the row off the screen meanwhile.
    row->deleteLater();
  }
  live_.clear();
  // Compared before locale_ is overwritten; the cached heights belong to the old locale.
  if (numberLocale != locale_) heights_.clear();
  locale_ = numberLocale;
  sales_ = sales;
  tops_.clear();
  tops_.reserve(sales_.size());
  int top = 0;
  // Heights of 62, 62 and 84 give tops of 0, 70 and 140 and leave top at 232. The total is 224,
  // since no gap follows the last row.
  for (const Sale &sale : sales_) {
    tops_.append(top);
    top += heightOf(sale) + kSpacing;
  }
  total_ = sales_.isEmpty() ? 0 : top - kSpacing;
  // This can resize the view and so run relayout() at once, which is why sales_, tops_ and total_
  // are complete by now. The call after it covers a height that did not change.
  setFixedHeight(total_);
  relayout();
}

void SalesRowsView::relayout() {
  if (sales_.isEmpty()) return;
  int from = 0;
  int to = total_;
  if (viewport_) {
    // The viewport's top left corner in this view's coordinates, so y is how far the rows are
    // scrolled past the top, and negative while the view starts lower down.
    const QPoint origin = mapFrom(viewport_, QPoint(0, 0));
    from = origin.y() - kOverscan;
    to = origin.y() + viewport_->height() + kOverscan;
  }
  // tops_ is ascending, so both ends are found by binary search. With rows every 70 pixels,
  // scrolled to 1000 in a viewport 600 high, the reach is 800 to 1800: first is 11 (top 770) and
  // last is 25 (top 1750). A negative start gives -1, raised to 0.
  const auto firstAt = std::upper_bound(tops_.cbegin(), tops_.cend(), from);
  int first = int(std::max<qsizetype>(0, (firstAt - tops_.cbegin()) - 1));
  int last = int(std::upper_bound(tops_.cbegin(), tops_.cend(), to) - tops_.cbegin()) - 1;
  last = std::min(last, int(sales_.size()) - 1);
  for (auto it = live_.begin(); it != live_.end();) {
    if (it.key() < first || it.key() > last) {
      it.value()->hide();
      it.value()->deleteLater();
      // erase() returns the next entry, so the iterator moves on only in the other branch.
      it = live_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = first; i <= last; ++i) {
    QWidget *row = live_.value(i);
    if (!row) {
      const Sale sale = sales_.at(i);
      // The handler holds its own copy of the sale, so it does not depend on sales_, which
      // setSales replaces.
      row = new SaleTile(sale, locale_, [this, sale] { if (onTap_) onTap_(sale); }, this);
      live_.insert(i, row);
      // A child added to a parent that is already visible stays hidden until it is shown.
      row->show();
    }
    // The height is read back from the distance to the next top: 140 - 8 - 70 is 62, and for the
    // last row 224 - 140 is 84. Rows kept from before are placed again too, because the width may
    // have changed.
    const int height = (i + 1 < tops_.size() ? tops_.at(i + 1) - kSpacing : total_) - tops_.at(i);
    row->setGeometry(0, tops_.at(i), width(), height);
  }
}

void SalesRowsView::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  relayout();
}

// A taller window can enlarge the viewport without resizing this view, so resizeEvent alone would
// leave the new space without rows. The event is passed on, not consumed.
bool SalesRowsView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == viewport_ && event->type() == QEvent::Resize) relayout();
  return QWidget::eventFilter(watched, event);
}

// Six cards stand in for tiles, each with two bars on the left and one on the right, where a tile
// has its number, subtitle and amount.
SalesLoadingShimmer::SalesLoadingShimmer(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sales-loading-shimmer"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(8);
  for (int i = 0; i < 6; ++i) {
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("sales-shimmer-card"));
    bindStyleSheet(card, [](const ViraroziColors &colors) {
      return QStringLiteral("#sales-shimmer-card { background: %1; border: 1px solid %2; border-radius: 12px; }")
          .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
    });
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    auto *left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(new Skeleton(140, 18, 6, card));
    left->addWidget(new Skeleton(100, 12, 6, card));
    row->addLayout(left);
    row->addStretch(1);
    row->addWidget(new Skeleton(80, 18, 6, card), 0, Qt::AlignTop);
    layout->addWidget(card);
  }
  layout->addStretch(1);
}

// Loading wins over the end text. When more sales can be loaded but none are loading, nothing is
// added and just the margins remain. The state is fixed at construction, so a change needs a new
// footer.
SalesLoadMoreFooter::SalesLoadMoreFooter(bool loadingMore, bool hasMore, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("sales-load-more-footer"));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 12, 0, 16);
  if (loadingMore) {
    auto *spinner = new ButtonSpinner(24, ColorToken::accent, this);
    spinner->setObjectName(QStringLiteral("sales-load-more-spinner"));
    layout->addWidget(spinner, 0, Qt::AlignCenter);
  } else if (!hasMore) {
    auto *end = salesLabel(trEnBn(parent ? parent : this, QStringLiteral("End of sales"), QStringLiteral("বিক্রয় তালিকার শেষ")),
                           kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    end->setObjectName(QStringLiteral("sales-end-of-list"));
    end->setAlignment(Qt::AlignCenter);
    layout->addWidget(end);
  }
}

}  // namespace tavro
