/*
 * Stretches a child over the whole area and, while an on-screen keyboard covers part of that area,
 * shows a strip with a Done button right above the keyboard. Both input method signals lead to
 * followInputMethod, which turns the keyboard's rectangle into an inset. setBottomInset stores the
 * inset and place() positions the strip by it; a resize runs only place(), with the inset stored
 * last.
 */
#include "tavrolinde_shared/src/widgets/keyboard_done_bar.h"

#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QPainter>
#include <QPushButton>

namespace tavro {

namespace done_bar_detail {

class DoneBarSurface final : public QWidget {
 public:
  explicit DoneBarSurface(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("keyboard-done-bar")); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.fillRect(rect(), colors.get(ColorToken::surface));
    painter.fillRect(QRect(0, 0, width(), 1), colors.get(ColorToken::borderSubtle));
  }
};

}  // namespace done_bar_detail

KeyboardDoneBar::KeyboardDoneBar(QWidget *child, QWidget *parent) : QWidget(parent), child_(child) {
  child_->setParent(this);
  bar_ = new done_bar_detail::DoneBarSurface(this);
  auto *layout = new QHBoxLayout(bar_);
  // The top margin of 1 keeps the button off the line the surface paints along its top edge.
  layout->setContentsMargins(0, 1, 8, 0);
  layout->addStretch(1);
  done_ = new QPushButton(bar_);
  done_->setObjectName(QStringLiteral("keyboard-done-button"));
  done_->setProperty(kVariantProperty, QStringLiteral("text"));
  done_->setFocusPolicy(Qt::NoFocus);  // pressing it must not take the focus itself
  QFont font = done_->font();
  font.setWeight(QFont::DemiBold);
  done_->setFont(font);
  layout->addWidget(done_);
  bar_->hide();
  connect(done_, &QPushButton::clicked, this, [this] {
    QWidget *focused = QApplication::focusWidget();
    // Focus outside this widget is left alone, but the keyboard is hidden either way.
    if (focused && isAncestorOf(focused)) focused->clearFocus();
    QGuiApplication::inputMethod()->hide();
  });
  QInputMethod *inputMethod = QGuiApplication::inputMethod();
  connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, [this] { followInputMethod(); });
  connect(inputMethod, &QInputMethod::visibleChanged, this, [this] { followInputMethod(); });
  watchLocale(this, [this] { retranslate(); });
  retranslate();
}

void KeyboardDoneBar::followInputMethod() {
  const QInputMethod *inputMethod = QGuiApplication::inputMethod();
  if (!inputMethod->isVisible()) {
    setBottomInset(0);
    return;
  }
  // The keyboard's rectangle is in window coordinates; the inset is what it covers of this area.
  const QRect keyboard = inputMethod->keyboardRectangle().toRect();
  const QRect area(mapTo(window(), QPoint(0, 0)), size());
  const QRect covered = keyboard.intersected(area);
  // bottom() is the last row inside, hence the + 1: an area of rows 0 to 799 with the keyboard's
  // top at 500 gives 300. Counting down to the area's bottom includes any rows below the keyboard.
  setBottomInset(covered.isEmpty() ? 0 : area.bottom() - covered.top() + 1);
}

void KeyboardDoneBar::setBottomInset(int inset) {
  inset_ = std::max(0, inset);
  place();
}

void KeyboardDoneBar::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

void KeyboardDoneBar::place() {
  child_->setGeometry(rect());
  if (inset_ <= 0) {
    bar_->hide();
    return;
  }
  // At height 800 and inset 300 the strip ends at 500, where the keyboard begins. The child keeps
  // its full height beneath it, so the strip has to be raised above its sibling.
  bar_->setGeometry(0, height() - inset_ - kBarHeight, width(), kBarHeight);
  bar_->show();
  bar_->raise();
}

void KeyboardDoneBar::retranslate() { done_->setText(trEnBn(this, QStringLiteral("Done"), QStringLiteral("সম্পন্ন"))); }

}  // namespace tavro
