/*
 * Builds the shared widgets of the side screens and ties their colours to the theme through bound
 * style sheets. The scrolling column is assembled from the plain scroll area and a content widget
 * that follows its layout's height. Tinted boxes take their text from the common label, and both
 * labels and tags size their fonts through one helper. Widgets are created under the parent given,
 * except the scroll content, which gets its parent when it is put into a scroll area.
 */
#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"

#include "tavrolinde_mobile/src/router/router.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QScrollArea>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace periphery_kit_detail {

// Recomputes its minimum height whenever the layout asks for a new pass or the width may have
// changed. A resizable scroll area respects that minimum and scrolls once it exceeds the viewport.
class HeightForWidthContent final : public QWidget {
 protected:
  bool event(QEvent *event) override {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) fitHeight();
    // QScrollArea::setWidget turns background filling on (with the toolkit's palette, not the theme's): the
    // viewport paints the page colour instead.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) setAutoFillBackground(false);
    return handled;
  }

 private:
  void fitHeight() {
    if (!layout() || !layout()->hasHeightForWidth()) return;
    const int needed = layout()->totalHeightForWidth(width());
    // The minimum can shrink as well as grow: if the texts need 90 pixels at width 300 but 50 at
    // width 600, widening the page brings it down to 50 and leaves no empty scroll range.
    if (needed != minimumHeight()) setMinimumHeight(needed);
  }
};

}  // namespace periphery_kit_detail

QScrollArea *peripheryScrollArea(QWidget *parent) {
  auto *scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  // Together with the hidden horizontal bar, this makes the content follow the viewport's width,
  // so texts wrap instead of running off sideways.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The style sheet below selects the viewport by this name; the two must change together.
  scroll->viewport()->setObjectName(QStringLiteral("periphery-viewport"));
  bindStyleSheet(scroll, [](const ViraroziColors &colors) {
    return QStringLiteral("QScrollArea { background: transparent; } QWidget#periphery-viewport { background: %1; }")
        .arg(cssColor(colors, ColorToken::bg));
  });
  return scroll;
}

QWidget *peripheryScrollContent() {
  auto *content = new periphery_kit_detail::HeightForWidthContent;
  content->setAttribute(Qt::WA_StyledBackground, false);
  content->setAutoFillBackground(false);
  return content;
}

QFont peripheryResizedFont(QFont font, int pointSizeDelta) {
  if (pointSizeDelta == 0) return font;
  // The theme sizes its fonts in pixels, where pointSizeF() is -1: the step is taken in pixels then
  // (a point is 4/3 of a pixel at 96 dpi), never from -1 points.
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(std::max(1.0, font.pointSizeF() + pointSizeDelta));
  } else if (font.pixelSize() > 0) {
    // The division is on integers and drops the fraction: at 14 pixels a step of -1 gives 13 and a
    // step of +2 gives 16 (8 / 3 is 2). The floor of 1 keeps the size valid for large negative
    // steps.
    font.setPixelSize(std::max(1, font.pixelSize() + (pointSizeDelta * 4) / 3));
  }
  return font;
}

QLabel *peripheryLabel(const QString &text, ColorToken color, QWidget *parent, int weight, int pointSizeDelta) {
  auto *label = new QLabel(text, parent);
  // Product names and other data may contain markup characters; plain text shows them as typed.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (pointSizeDelta != 0) label->setFont(peripheryResizedFont(label->font(), pointSizeDelta));
  bindStyleSheet(label, [color, weight](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; font-weight: %2; background: transparent; }").arg(cssTextColor(colors, color)).arg(weight);
  });
  return label;
}

// The key serves as object name and as the style sheet's id selector, so it must be usable as a
// CSS id. Selecting by id keeps the border off the child labels. The text label is found as the
// key plus "-text".
QWidget *peripheryTintedBox(const QString &key, const QString &text, ColorToken foreground, ColorToken background,
                            QWidget *parent, const std::optional<QString> &icon) {
  auto *box = new QWidget(parent);
  box->setObjectName(key);
  // A plain QWidget paints no style sheet background without this attribute.
  box->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(box, [key, foreground, background](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
        .arg(key, cssColor(colors, background), cssColor(colors, foreground));
  });
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(8);
  if (icon) {
    auto *glyph = new QLabel(box);
    glyph->setPixmap(themedIcon(*icon, foreground, glyph).pixmap(18, 18));
    row->addWidget(glyph, 0, Qt::AlignTop);
  }
  QLabel *label = peripheryLabel(text, foreground, box, 500);
  label->setObjectName(key + QStringLiteral("-text"));
  row->addWidget(label, 1);
  return box;
}

QLabel *peripheryTag(const QString &text, ColorToken foreground, ColorToken background, QWidget *parent) {
  auto *tag = new QLabel(text, parent);
  tag->setTextFormat(Qt::PlainText);
  tag->setFont(peripheryResizedFont(tag->font(), -1));
  bindStyleSheet(tag, [foreground, background](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 2px 8px; font-weight: 600; }")
        .arg(cssTextColor(colors, foreground, background), cssColor(colors, background));
  });
  return tag;
}

// Hands the inner layout back through the reference parameter for the caller to fill. With a
// holder 1400 wide, the margins leave 1368, the column takes 1040 and each side gets 164; at 600
// the column takes the full 568.
QScrollArea *peripheryScrollColumn(QWidget *parent, QVBoxLayout *&column, int maxWidth) {
  QScrollArea *scroll = peripheryScrollArea(parent);
  QWidget *holder = peripheryScrollContent();
  auto *centre = new QHBoxLayout(holder);
  centre->setContentsMargins(16, 12, 16, 16);
  auto *inner = new QWidget(holder);
  inner->setMaximumWidth(maxWidth);
  column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // Spacers that take only what the capped column leaves: the column sits in the middle of wide windows.
  centre->addStretch(0);
  centre->addWidget(inner, 1);
  centre->addStretch(0);
  scroll->setWidget(holder);
  return scroll;
}

// May return null, so callers must test the result before adding it to a layout.
QToolButton *peripheryBackButton(Router *router, const QString &key, QWidget *parent) {
  if (!router || !router->canPop()) return nullptr;
  auto *back = new QToolButton(parent);
  back->setObjectName(key);
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, parent));
  back->setAutoRaise(true);
  QPointer<Router> target(router);
  QObject::connect(back, &QToolButton::clicked, parent, [target] {
    QTimer::singleShot(0, target, [target] {
      // Checked again when the timer fires: two quick taps queue two pops, and the first may have
      // left nothing to go back to.
      if (target && target->canPop()) target->pop();
    });
  });
  return back;
}

}  // namespace tavro
