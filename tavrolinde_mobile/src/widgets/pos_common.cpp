/*
 * Supplies wording, amounts, labels and styles to the counter's views, mostly as free functions
 * that keep no state. The text functions pick one of two languages by the flag the caller passes,
 * so a text already shown does not follow a later language change by itself. Two widgets do hold
 * state: PosElidedLabel keeps the full text beside the shortened one it shows, and PosTapCard
 * keeps its two colours and an action, with mouse, keyboard and screen reader all ending in tap().
 */
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/focus_ring.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tavro {

namespace pos_texts {

QString draftProduct(bool bn) {
  return trEnBn(bn, QStringLiteral("This product is a draft and can't be sold yet."),
                QStringLiteral("এই পণ্যটি খসড়া অবস্থায় আছে, এখনো বিক্রি করা যাবে না।"));
}

QString packPriceSuspect(bool bn) {
  return trEnBn(bn,
                QStringLiteral("This item's selling price looks per-piece but its pack holds many pieces — fix the "
                               "pack price in Inventory before selling."),
                QStringLiteral("এই পণ্যের বিক্রয়মূল্য প্রতি-পিস মনে হচ্ছে কিন্তু প্যাকে অনেকগুলো পিস আছে — বিক্রির আগে "
                               "ইনভেন্টরিতে প্যাকের দাম ঠিক করুন।"));
}

QString noSellableBatch(const QString &name, bool bn) {
  return name + trEnBn(bn, QStringLiteral(" has no sellable batches in stock"),
                       QStringLiteral(" এর কোনো বিক্রয়যোগ্য ব্যাচ স্টকে নেই"));
}

QString noDevicesInStock(const QString &name, bool bn) {
  return name + trEnBn(bn, QStringLiteral(" has no devices in stock"),
                       QStringLiteral(" এর কোনো বিক্রয়যোগ্য ডিভাইস স্টকে নেই"));
}

QString packShortfall(bool bn) {
  return trEnBn(bn,
                QStringLiteral("This batch has fewer pieces on hand than one pack contains, so a whole pack cannot be "
                               "sold. Sell the remaining pieces loose, or receive more stock."),
                QStringLiteral("এই ব্যাচে এক প্যাকের চেয়ে কম পিস আছে, তাই পুরো প্যাক বিক্রি করা যাবে না। বাকি পিসগুলো খুচরা "
                               "বিক্রি করুন, অথবা আরও স্টক গ্রহণ করুন।"));
}

QString recalledBatchReplaced(const QString &name, bool bn) {
  return trEnBn(bn, QStringLiteral("The scanned batch of ") + name + QStringLiteral(" is recalled — sold from another batch."),
                QStringLiteral("স্ক্যান করা ") + name + QStringLiteral("-এর ব্যাচটি প্রত্যাহার করা হয়েছে — অন্য ব্যাচ থেকে বিক্রি হলো।"));
}

QString cameraUnsupported(bool bn) {
  return trEnBn(bn, QStringLiteral("Camera scanning is not available on this device — type the barcode or use a USB scanner."),
                QStringLiteral("এই ডিভাইসে ক্যামেরা স্ক্যান নেই — বারকোড টাইপ করুন বা ইউএসবি স্ক্যানার ব্যবহার করুন।"));
}

QString cameraDenied(bool bn) {
  return trEnBn(bn, QStringLiteral("Camera access denied — grant it to scan barcodes."),
                QStringLiteral("ক্যামেরা অ্যাক্সেস প্রত্যাখ্যাত — বারকোড স্ক্যান করতে অনুমতি দিন।"));
}

QString cameraBlocked(bool bn) {
  return trEnBn(bn, QStringLiteral("Camera access blocked — open Settings to allow scanning."),
                QStringLiteral("ক্যামেরা অ্যাক্সেস ব্লক করা — স্ক্যান করতে সেটিংসে গিয়ে অনুমতি দিন।"));
}

QString outOfStock(bool bn) { return trEnBn(bn, QStringLiteral("Out of stock"), QStringLiteral("স্টকে নেই")); }

}  // namespace pos_texts

QString posMoney(qint64 minor, bool bengali, bool twoDecimals) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  // With twoDecimals false the option is left at its default instead of being switched off, so an
  // amount that has paisa can still show them.
  if (twoDecimals) options.showDecimal = true;
  return Money(minor).format(options);
}

QLabel *posLabel(QWidget *parent, const QString &text, bool muted, bool small) {
  return plainTextLabel(text, small ? kitTextTheme().bodySmall : kitTextTheme().bodyMedium,
                        muted ? ColorToken::fgMuted : ColorToken::fg, parent);
}

QLabel *posStyledLabel(QWidget *parent, const QString &text, const TextStyle &style, ColorToken tone, int weight) {
  return plainTextLabel(text, style, tone, parent, weight);
}

void clearPosLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // deleteLater acts on a later turn of the event loop, so a widget may clear the layout it
      // sits in from its own signal; hiding keeps it from being seen among the new content until
      // then.
      widget->hide();
      widget->deleteLater();
    }
    if (QLayout *inner = item->layout()) clearPosLayout(inner);
    // Deleting an item frees a spacer or the wrapper around a widget, not the widget. For a nested
    // layout, item and inner are the same object, so it has to be emptied first.
    delete item;
  }
}

QScrollArea *posScrollArea(QWidget *parent) {
  auto *scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The viewport is the area's child and the body is the viewport's, which is what the second
  // selector reaches; widgets deeper in the body keep their own backgrounds.
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"
                                       " QScrollArea > QWidget > QWidget { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  return scroll;
}

void stylePosToolButton(QToolButton *button, ColorToken background, bool outlined) {
  // Border plus side padding stays equal, so the text does not shift on focus: 1 + 8 = 2 + 7 when
  // outlined, 0 + 8 = 2 + 6 when not.
  bindStyleSheet(button, [background, outlined](const ViraroziColors &colors) {
    // The focus ring is two pixels wide: the padding gives back what it takes beyond the usual border.
    return QStringLiteral("QToolButton { background: %1; color: %2; border: %3; border-radius: 8px; padding: 0 8px; }"
                          " QToolButton:checked { background: %4; }"
                          " QToolButton:focus { %5; padding: 0 %6px; }")
        .arg(cssColor(colors, background), cssColor(colors, ColorToken::fg),
             outlined ? QStringLiteral("1px solid ") + cssColor(colors, ColorToken::border) : QStringLiteral("none"),
             cssColor(colors, ColorToken::accentSubtle), focusRingBorderCss(colors),
             QString::number(outlined ? 7 : 6));
  });
}

PosElidedLabel::PosElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), full_(text) {
  setTextFormat(Qt::PlainText);
  // The main text colour until setTextTone names another: unbound, a repolish leaves the toolkit's black.
  bindTextColor(this, ColorToken::fg);
  // An ignored width keeps the text from driving the layout; otherwise each shortening in
  // resizeEvent would change the size hint and with it the width being fitted to.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setToolTip(text);
  setText(text);
}

void PosElidedLabel::setFullText(const QString &text) {
  full_ = text;
  setToolTip(text);
  // A new text need not bring a resize event, so it is fitted to the current width here.
  setText(fitText(fontMetrics(), full_, width()));
}

void PosElidedLabel::resizeEvent(QResizeEvent *event) {
  QLabel::resizeEvent(event);
  // Fits from full_, not from the text shown, so a label that grows again gets its cut letters
  // back.
  setText(fitText(fontMetrics(), full_, width()));
}

void setTextTone(QWidget *widget, ColorToken token) { bindTextColor(widget, token); }

namespace pos_common_detail {
// A card outlined in the focusRing colour is the one the keyboard is on (a list's arrow keys point at it while
// the search field keeps the focus): its outline is the focus ring, as is that of a card holding the focus.
QString tapCardCss(const ViraroziColors &colors, ColorToken background, ColorToken border) {
  const QString edge = border == ColorToken::focusRing ? focusRingBorderCss(colors)
                                                       : QStringLiteral("border: 1px solid ") + cssColor(colors, border);
  // QLabel derives from QFrame, so without the posCard test the labels inside a card would be
  // outlined too. The :focus rule replaces the edge while the card itself holds the focus.
  return QStringLiteral("QFrame[posCard=\"true\"] { background: %1; %2; border-radius: 10px; }"
                        " QFrame[posCard=\"true\"]:focus { %3; }")
      .arg(cssColor(colors, background), edge, focusRingBorderCss(colors));
}
}  // namespace pos_common_detail

PosTapCard::PosTapCard(QWidget *parent, ColorToken background, ColorToken border)
    : QFrame(parent), background_(background), border_(border) {
  // To a screen reader a button named by the card's texts, pressed as a click or an activate key presses it.
  announceAsButton(this, [this] { tap(); });
  setAttribute(Qt::WA_StyledBackground, true);
  setCursor(Qt::PointingHandCursor);
  // Set before the style sheet is bound, because the selector tests this property and a later
  // change would not restyle the card by itself.
  setProperty("posCard", true);
  bindStyleSheet(this, [this](const ViraroziColors &colors) {
    return pos_common_detail::tapCardCss(colors, background_, border_);
  });
}

void PosTapCard::setColors(ColorToken background, ColorToken border) {
  if (background == background_ && border == border_) return;
  background_ = background;
  border_ = border;
  // Restyles at once with the colours in force. The bound lambda reads the same two fields when it
  // runs, so a later theme change keeps the new pair.
  if (const ViraroziColors *colors = ViraroziColors::find(this)) {
    setStyleSheet(pos_common_detail::tapCardCss(*colors, background_, border_));
  }
}

void PosTapCard::mouseReleaseEvent(QMouseEvent *event) {
  QFrame::mouseReleaseEvent(event);
  // A press that is dragged off the card and released outside does nothing. tap comes last, since
  // its action may destroy the card.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

void PosTapCard::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  // Auto-repeat is left out so that a held key taps once. Without an action the key goes to QFrame
  // and can travel on to the parent.
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && !event->isAutoRepeat() && onTap_) {
    event->accept();
    tap();
    return;
  }
  QFrame::keyPressEvent(event);
}

void PosTapCard::tap() {
  if (!isEnabled() || !onTap_) return;
  // The action may close the sheet that holds this card.
  const auto action = onTap_;
  // Runs from the copy, whose captures stay alive even if the card and its onTap_ are destroyed
  // meanwhile; no member may be touched after this call.
  action();
}

QWidget *posRxPill(QWidget *parent, const QString &objectName, bool bengali) {
  auto *badge = new TokenPill(parent);
  badge->setObjectName(objectName);
  TokenPill::Look look;
  look.foreground = ColorToken::warningStrong;
  look.background = ColorToken::warningSubtle;
  badge->setLook(look);
  // The same in both languages; the tooltip carries the translation.
  badge->setText(QStringLiteral("Rx"));
  badge->setToolTip(trEnBn(bengali, QStringLiteral("Prescription required"), QStringLiteral("প্রেসক্রিপশন লাগবে")));
  return badge;
}

}  // namespace tavro
