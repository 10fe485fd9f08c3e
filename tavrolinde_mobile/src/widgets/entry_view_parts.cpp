/*
 * Supplies the labels, fields and pick-sheet pieces that entry views are put together from. In a
 * pick sheet, PickSheetBody paints the surface and its makeColumn() returns the scrolling layout
 * that takes the contents; PickSheetRow is a button that paints its own icon and texts, and
 * PickSheetSlot holds one widget at a time, so a spinner, a message or a list can take each
 * other's place. Colours are looked up through theme tokens, either in a style binding or at paint
 * time, and not stored as fixed values.
 */
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"

#include "tavrolinde_mobile/src/widgets/wrap_label.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

QLabel *entryText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent) {
  auto *label = new WrapLabel(text, parent);
  if (!key.isEmpty()) label->setObjectName(key);
  // Plain text keeps a name or note that contains something like <b> from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style));
  setEntryTone(label, tone);
  return label;
}

// Differs from entryText() in taking a weight of its own and in colouring through bindTextColor(),
// without the "tone" property.
QLabel *listRowText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                    std::optional<int> weight) {
  auto *label = new WrapLabel(text, parent);
  if (!key.isEmpty()) label->setObjectName(key);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

// `tone` is captured by value, so the lambda can be run again with other colours after this call
// has returned.
void setEntryTone(QLabel *label, ColorToken tone) {
  label->setProperty("tone", colorTokenName(tone));
  bindStyleSheet(label, [tone](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(cssTextColor(colors, tone));
  });
}

QWidget *entryCaptioned(const QString &caption, QWidget *field, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  QLabel *label = entryText(caption, kitTextTheme().labelMedium, ColorToken::fgMuted, {}, box);
  layout->addWidget(label);
  // The layout moves `field` into the box, which owns it from then on.
  layout->addWidget(field);
  field->setAccessibleName(caption);
  // The caption is the field's buddy: it names the field to a sighted person and to a screen reader alike,
  // and a click on it (or its Alt+key) puts the focus in the field.
  label->setBuddy(field);
  return box;
}

// The field's object name, font and text margins are dealt with once, here, so its name and font
// have to be set before the call.
void setEntryPrefix(QLineEdit *field, const QString &prefix) {
  auto *label = new QLabel(prefix, field);
  label->setObjectName(field->objectName() + QStringLiteral("-prefix"));
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setFont(field->font());
  bindStyleSheet(label, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(cssColor(colors, ColorToken::fgMuted));
  });
  const int width = label->fontMetrics().horizontalAdvance(prefix);
  // Makes room for the prefix: if it measures 10 pixels, the typed text starts 10 pixels further
  // right, just after the label.
  field->setTextMargins(width, 0, 0, 0);
  // The style's padding comes before the margin: the label sits where the text would have started.
  label->move(12, 0);
  // Two pixels are spare beyond the measured width. The height is the field's hint until its first
  // resize brings the real one.
  label->resize(width + 2, field->sizeHint().height());
  label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  // Follows the field's height so that the prefix stays vertically centred on the typed text; the
  // width stays as measured. The field owns the filter and the label alike.
  struct Keeper final : QObject {
    Keeper(QLineEdit *f, QLabel *l) : QObject(f), field(f), label(l) { f->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::Resize) label->resize(label->width(), field->height());
      return false;
    }
    QLineEdit *field;
    QLabel *label;
  };
  new Keeper(field, label);
}

// For a button 48 high the contents get 46, and the outline's pixel above and below makes up the
// rest.
void setEntryButtonHeight(QPushButton *button, int height) {
  // The theme's minimum counts the contents only and the style sheet's sizes win over the widget's own: an
  // outlined button's 1-pixel outline is taken off its contents instead.
  button->setStyleSheet(QStringLiteral("QPushButton { min-height: %1px; max-height: %1px; }").arg(height - 2));
}

QLineEdit *entrySearchField(const QString &key, const QString &hint, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  // The placeholder disappears once something is typed, while the accessible name goes on naming
  // the field.
  field->setAccessibleName(hint);
  field->setClearButtonEnabled(true);
  field->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, field), QLineEdit::LeadingPosition);
  field->setInputMethodHints(Qt::ImhNoPredictiveText);
  return field;
}

PickSheetBody::PickSheetBody(const QString &key, bool asDialog, QWidget *parent)
    : QWidget(parent), asDialog_(asDialog) {
  setObjectName(key);
  repaintOnThemeChange(this);
}

// To be called once for a body, because a widget accepts a single layout. The body's object name
// is used for the scroll area's, so it has to be set by then, as the constructor does.
QVBoxLayout *PickSheetBody::makeColumn(DraggableSheetController *scroll, int spacing) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *area = new QScrollArea(this);
  area->setObjectName(objectName() + QStringLiteral("-scroll"));
  area->setFrameShape(QFrame::NoFrame);
  // The column follows the width of the viewport, so long lines wrap and no sideways scrolling is
  // needed.
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The area and the column inside its viewport let the background from paintEvent() show through,
  // rounded corners included.
  area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  outer->addWidget(area);
  // Made without a parent because setWidget() below takes ownership.
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  // The 24 pixels on top without a scroll controller leave clear the short bar that paintEvent()
  // can draw at 8 to 12.
  layout->setContentsMargins(16, scroll ? 4 : 24, 16, 16);
  layout->setSpacing(spacing);
  area->setWidget(column);
  if (scroll) scroll->attach(area);
  return layout;
}

void PickSheetBody::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainterPath shape;
  // The shape runs 12 pixels past the bottom edge: in a body 300 high the lower curves begin at
  // 300 and are clipped away.
  shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 12), 12, 12);  // square bottom corners
  painter.fillPath(shape, colors.get(ColorToken::bg));
  if (asDialog_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::border));
    // Centred: in a body 400 wide the bar spans 180 to 220.
    painter.drawRoundedRect(QRectF(width() / 2.0 - 20, 8, 40, 4), 2, 2);
  }
}

namespace {

// sizeHint() and paintEvent() both count on the vertical padding, and the gap serves between icon
// and text as well as before the trailing text.
constexpr int kPickRowPadX = 12;
constexpr int kPickRowPadY = 10;
constexpr int kPickRowIcon = 20;
constexpr int kPickRowGap = 12;

}  // namespace

// `content` has been moved from once the member is set, so the body reads `content_`.
PickSheetRow::PickSheetRow(const QString &key, Content content, QWidget *parent)
    : QAbstractButton(parent), content_(std::move(content)) {
  setObjectName(key);
  setCursor(Qt::PointingHandCursor);
  // The row paints its texts itself and sets no button text, so a screen reader depends on this
  // name. The tooltip gives the full title where painting shortens it.
  setAccessibleName(content_.subtitle ? content_.title + QStringLiteral(", ") + *content_.subtitle : content_.title);
  setToolTip(content_.title);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  icon_ = themedIcon(content_.icon, ColorToken::fgMuted, this);
  titleFont_ = kitFont(kitTextTheme().bodyLarge);
  subtitleFont_ = kitFont(kitTextTheme().bodySmall);
  trailingFont_ = kitFont(kitTextTheme().titleSmall);
  repaintOnThemeChange(this);
}

// With a title line of 20 and a subtitle line of 16 the height is 20 + 20 + 2 + 16 = 58; without
// the subtitle the sum is 40 and the floor of 56 applies.
QSize PickSheetRow::sizeHint() const {
  int height = 2 * kPickRowPadY + QFontMetrics(titleFont_).height();
  if (content_.subtitle) height += 2 + QFontMetrics(subtitleFont_).height();
  return {240, qMax(56, height)};
}

// A minimum width of 0 lets a narrow sheet squeeze the row; paintEvent() then fits the texts to
// what is left.
QSize PickSheetRow::minimumSizeHint() const { return {0, sizeHint().height()}; }

void PickSheetRow::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  // Keyboard focus gets the same fill as hovering, so the row that Space would press can be seen.
  if (underMouse() || isDown() || hasFocus()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::surfaceSunken));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  const QRect inner = rect().adjusted(kPickRowPadX, kPickRowPadY, -kPickRowPadX, -kPickRowPadY);
  icon_.paint(&painter, QRect(inner.left(), rect().center().y() - kPickRowIcon / 2, kPickRowIcon, kPickRowIcon));
  int right = inner.right();
  // The trailing text is measured first and keeps its full width; title and subtitle share what
  // remains. In a row 300 wide `right` starts at 287, and a trailing text of 50 brings it to 287 -
  // 50 - 12 = 225.
  if (content_.trailing) {
    painter.setFont(trailingFont_);
    painter.setPen(colors.get(ColorToken::fg));
    const int width = QFontMetrics(trailingFont_).horizontalAdvance(*content_.trailing);
    // QRect::right() is the last pixel inside, so the extra 1 makes the box end exactly there.
    const QRect box(right - width, inner.top(), width + 1, inner.height());
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, *content_.trailing);
    right -= width + kPickRowGap;
  }
  const int left = inner.left() + kPickRowIcon + kPickRowGap;
  // Never negative, even when a long trailing text or a narrow row leaves no room.
  const int width = qMax(0, right - left);
  const QFontMetrics titleMetrics(titleFont_);
  const QFontMetrics subtitleMetrics(subtitleFont_);
  // Title and subtitle are centred as one block. In a row 58 high with lines of 20 and 16 the
  // block is 38, so the title starts at 28 - 19 = 9 and the subtitle at 31.
  const int block = titleMetrics.height() + (content_.subtitle ? 2 + subtitleMetrics.height() : 0);
  int y = rect().center().y() - block / 2;
  painter.setFont(titleFont_);
  painter.setPen(colors.get(ColorToken::fg));
  painter.drawText(QRect(left, y, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fitText(titleMetrics, content_.title, width));
  if (content_.subtitle) {
    y += titleMetrics.height() + 2;
    painter.setFont(subtitleFont_);
    painter.setPen(colors.get(ColorToken::fgMuted));
    painter.drawText(QRect(left, y, width, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     fitText(subtitleMetrics, *content_.subtitle, width));
  }
}

void PickSheetRow::enterEvent(QEnterEvent *event) {
  QAbstractButton::enterEvent(event);
  // The fill depends on underMouse(), so entering and leaving both have to ask for a repaint.
  update();
}

void PickSheetRow::leaveEvent(QEvent *event) {
  QAbstractButton::leaveEvent(event);
  update();
}

// Takes a new, non-null widget, not the one already in place, which is scheduled for deletion
// here.
void PickSheetSlot::replace(QWidget *body) {
  if (body_) {
    body_->hide();
    layout_->removeWidget(body_);
    // Deferred, because the swap may be running inside a signal of the old body, such as the click
    // on its Retry button.
    body_->deleteLater();
  }
  body_ = body;
  layout_->addWidget(body_);
}

// `text` is shown as given, already in the right language; `bengali` decides the Retry label
// alone.
QWidget *pickSheetMessage(const QString &text, const QString &key, bool bengali, const QString &retryKey,
                          std::function<void()> onRetry, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(16, 24, 16, 24);
  layout->setSpacing(8);
  QLabel *message = entryText(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, key, box);
  message->setAlignment(Qt::AlignCenter);
  layout->addWidget(message);
  // Without a callback there is no button, and `retryKey` goes unused.
  if (onRetry) {
    auto *retry = new QPushButton(trEnBn(bengali, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), box);
    retry->setObjectName(retryKey);
    retry->setProperty(kVariantProperty, QStringLiteral("text"));
    QObject::connect(retry, &QPushButton::clicked, box, std::move(onRetry));
    layout->addWidget(retry, 0, Qt::AlignHCenter);
  }
  return box;
}

QWidget *pickSheetSpinner(const QString &key, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  // The same margins as pickSheetMessage(), so the contents start at the same height when one
  // replaces the other.
  layout->setContentsMargins(16, 24, 16, 24);
  auto *ring = new ButtonSpinner(32, ColorToken::accent, box);
  ring->setObjectName(key);
  layout->addWidget(ring, 0, Qt::AlignHCenter);
  return box;
}

}  // namespace tavro
