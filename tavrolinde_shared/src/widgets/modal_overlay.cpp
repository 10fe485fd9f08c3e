#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace tavro {

namespace modal_detail {

QList<ModalOverlay *> &openOverlays() {
  static QList<ModalOverlay *> overlays;
  return overlays;
}

// The panel's surface: rounded on all corners as a dialog, on the top ones as a sheet.
class ModalPanel final : public QWidget {
 public:
  ModalPanel(QWidget *parent, bool sheet, ColorToken background)
      : QWidget(parent), sheet_(sheet), background_(background) {
    setObjectName(QStringLiteral("app-modal-panel"));
  }
  ColorToken background() const { return background_; }
  void setBare(bool bare) { bare_ = bare; }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = sheet_ ? 16 : 12;
    QPainterPath shape;
    const QRectF box = rect();
    if (sheet_) {
      // Square bottom corners: the rounded rectangle is extended below the panel's edge.
      shape.addRoundedRect(box.adjusted(0, 0, 0, radius), radius, radius);
    } else {
      shape.addRoundedRect(box, radius, radius);
    }
    if (!bare_) painter.fillPath(shape, ViraroziColors::of(this).get(background_));
  }

 private:
  bool bare_ = false;
  bool sheet_;
  ColorToken background_;
};

// The drag handle at the top of a sheet; reports the vertical pull while pressed.
class SheetHandle final : public QWidget {
 public:
  SheetHandle(QWidget *parent, std::function<void(int)> onDrag, std::function<void()> onRelease)
      : QWidget(parent), onDrag_(std::move(onDrag)), onRelease_(std::move(onRelease)) {
    setObjectName(QStringLiteral("app-modal-drag-handle"));
    setFixedHeight(ModalOverlay::kHandleAreaHeight);
    setCursor(Qt::SizeVerCursor);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor pill = ViraroziColors::of(this).get(ColorToken::fgMuted);
    pill.setAlphaF(0.4);
    const QRectF bar((width() - 32) / 2.0, (height() - 4) / 2.0, 32, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pill);
    painter.drawRoundedRect(bar, 2, 2);
  }
  void mousePressEvent(QMouseEvent *event) override {
    pressY_ = event->globalPosition().y();
    dragging_ = true;
    onDrag_(0);
  }
  void mouseMoveEvent(QMouseEvent *event) override {
    if (dragging_) onDrag_(static_cast<int>(std::lround(event->globalPosition().y() - pressY_)));
  }
  void mouseReleaseEvent(QMouseEvent *) override {
    if (!dragging_) return;
    dragging_ = false;
    onRelease_();
  }

 private:
  std::function<void(int)> onDrag_;
  std::function<void()> onRelease_;
  qreal pressY_ = 0;
  bool dragging_ = false;
};

// The panel's first field that waits for text takes the keys when there is one (a close cross or a Cancel
// before it would swallow them), else its first control.
void focusFirstChild(QWidget *panel) {
  if (QWidget *field = firstEmptyTypingField(panel)) {
    field->setFocus(Qt::OtherFocusReason);
    return;
  }
  for (QWidget *child : panel->findChildren<QWidget *>()) {
    if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled() && child->isVisibleTo(panel)) {
      child->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  panel->setFocus(Qt::OtherFocusReason);
}

QString placeOf(const std::source_location &where) {
  return QStringLiteral("%1:%2").arg(QString::fromUtf8(where.file_name())).arg(where.line());
}

}  // namespace modal_detail

ModalOverlay *ModalOverlay::open(QWidget *context, const Setup &setup) {
  QWidget *window = context ? context->window() : QApplication::activeWindow();
  if (!window) throw StateError("a modal panel needs a window to open on");
  auto *overlay = new ModalOverlay(window, setup);
  overlay->show();
  overlay->raise();
  return overlay;
}

ModalOverlay::ModalOverlay(QWidget *window, const Setup &setup) : QWidget(window), setup_(setup), window_(window) {
  setObjectName(QStringLiteral("app-modal-barrier"));
  if (!setup.openedAt.isEmpty()) setProperty("openedAt", setup.openedAt);
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(window->rect());
  const ColorToken background =
      setup.background.value_or(isSheet() ? ColorToken::surface : ColorToken::surfaceElevated);
  auto *modalPanel = new modal_detail::ModalPanel(this, isSheet(), background);
  modalPanel->setBare(setup.bareContent);
  panel_ = modalPanel;
  panel_->setFocusPolicy(Qt::StrongFocus);
  panelLayout_ = new QVBoxLayout(panel_);
  panelLayout_->setContentsMargins(0, 0, 0, 0);
  panelLayout_->setSpacing(0);
  panelLayout_->setSizeConstraint(QLayout::SetNoConstraint);
  if (isSheet()) {
    panelLayout_->addWidget(new modal_detail::SheetHandle(
        panel_, [this](int dy) { dragHandle(dy); }, [this] { releaseHandle(); }));
  }
  if (setup.presentation == ModalPresentation::draggableSheet) {
    controller_ = new DraggableSheetController(setup.initialChildSize, setup.minChildSize, setup.maxChildSize, this);
    controller_->setOnFractionChanged([this] { relayout(); });
  }
  previousFocus_ = QApplication::focusWidget();
  // A step of the content that turns on a field (a code sent, a PIN asked for) hands it the keys.
  keepTypingFocus(panel_, [this] { return closed_ || !isTopMost(); });
  window->installEventFilter(this);
  qApp->installEventFilter(this);
  modal_detail::openOverlays().append(this);
  relayout();
}

ModalOverlay::~ModalOverlay() {
  modal_detail::openOverlays().removeAll(this);
  if (!closed_) {
    closed_ = true;
    if (auto callback = std::exchange(onClosed_, {})) callback();
  }
}

// The content a scrolling panel holds, else none. The scroll view keeps its own size when that content
// grows (an error line appears): the content's own layout request is what tells.
static const QWidget *modalScrolledContentOf(const QWidget *panel) {
  const auto *area = panel->findChild<QScrollArea *>(QStringLiteral("app-modal-scroll"), Qt::FindDirectChildrenOnly);
  return area ? area->widget() : nullptr;
}

void ModalOverlay::setContent(QWidget *content) {
  content_ = content;
  panelLayout_->addWidget(content, 1);
  if (setup_.scrollableContent) scrollContent();
  // A child added to a shown widget would appear only on the next turn of the event loop; the panel is
  // measured now.
  content->show();
  relayout();
  modal_detail::focusFirstChild(panel_);
  if (isSheet()) slideIn();
}

// Moves the content into a vertical scroll view. A dialog that does not ask for one gets it once even its
// content's least height is taller than the panel may grow: held below it, the panel squeezed the fields
// themselves (a drop-down drawn 14 pixels high) and moved them as the content changed.
void ModalOverlay::scrollContent() {
  if (scroll_ || !content_) return;
  QWidget *content = content_;
  QWidget *focused = QApplication::focusWidget();
  const bool hadFocus = focused && content->isAncestorOf(focused);
  panelLayout_->removeWidget(content);
  auto *area = new QScrollArea(panel_);
  scroll_ = area;
  area->setObjectName(QStringLiteral("app-modal-scroll"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->viewport()->setAutoFillBackground(false);
  area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  // In the scroll view the content keeps its preferred height (it never shrinks to the view) and scrolls.
  // Content whose height follows its width is held at that height already; its size hint guesses a
  // narrower width for wrapped text, and as a floor it would scroll a dialog that fits.
  if (!content->hasHeightForWidth()) {
    content->setSizePolicy(content->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
  }
  area->setWidget(content);
  content->setAutoFillBackground(false);
  panelLayout_->addWidget(area, 1);
  // Made after its content, the view would stand after the content's controls in the Tab order: a Tab from it
  // would leave the panel, and the panel's guard would bring the focus back to it, the controls never reached.
  QWidget::setTabOrder(panel_, area);
  area->show();
  content->show();
  if (hadFocus && focused) focused->setFocus(Qt::OtherFocusReason);
}

int ModalOverlay::preferredPanelHeight(int width) const {
  panelLayout_->activate();
  if (scroll_) {
    // A scroll view prefers no height of its own: ask its content, plus the handle.
    QWidget *content = scroll_->widget();
    const int contentHeight =
        content ? (content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height()) : 0;
    return contentHeight + (isSheet() ? kHandleAreaHeight : 0);
  }
  return panelLayout_->hasHeightForWidth() ? panelLayout_->totalHeightForWidth(width)
                                           : panelLayout_->totalSizeHint().height();
}

// The tallest the panel may be in this window (a draggable sheet is as tall as it is dragged).
int ModalOverlay::maxPanelHeight() const {
  const int h = height();
  if (setup_.presentation == ModalPresentation::dialog) {
    const int available = std::max(0, h - 2 * kDialogInset);
    const int maxHeight = std::max(0, std::min(static_cast<int>(std::floor(h * kMaxHeightFraction)), available));
    return setup_.topOffset ? std::min(maxHeight, std::max(0, h - std::max(0, *setup_.topOffset) - kDialogInset)) : maxHeight;
  }
  return static_cast<int>(std::floor(h * kMaxHeightFraction));
}

QRect ModalOverlay::panelTarget() const {
  const int w = width();
  const int h = height();
  if (setup_.presentation == ModalPresentation::dialog) {
    const QRect available = rect().adjusted(kDialogInset, kDialogInset, -kDialogInset, -kDialogInset);
    const int panelWidth = std::max(0, std::min(setup_.desktopMaxWidth, available.width()));
    const int maxHeight = std::max(0, std::min(static_cast<int>(std::floor(h * kMaxHeightFraction)), available.height()));
    const int panelHeight = std::min(preferredPanelHeight(panelWidth), maxHeight);
    if (setup_.topOffset) {
      const int top = std::max(0, *setup_.topOffset);
      const int height = std::min(panelHeight, std::max(0, h - top - kDialogInset));
      return {(w - panelWidth) / 2, top, panelWidth, height};
    }
    return {(w - panelWidth) / 2, (h - panelHeight) / 2, panelWidth, panelHeight};
  }
  const int panelWidth = std::min(w, kSheetMaxWidth);
  int panelHeight = 0;
  if (controller_) {
    panelHeight = static_cast<int>(std::lround(controller_->fraction() * h));
  } else {
    panelHeight = std::min(preferredPanelHeight(panelWidth), static_cast<int>(std::floor(h * kMaxHeightFraction)));
  }
  return {(w - panelWidth) / 2, h - panelHeight, panelWidth, panelHeight};
}

void ModalOverlay::relayout() {
  if (controller_) controller_->setAvailableHeight(height());
  if (!scroll_ && content_ && !controller_ && !setup_.bareContent) {
    // Below its preferred height a panel only takes in the content's slack (a list of its own scrolls, a
    // wrapped line waits); below the least height of its parts it would cut into the fields themselves.
    panelLayout_->activate();
    if (panelLayout_->totalMinimumSize().height() > maxPanelHeight()) scrollContent();
  }
  const QRect target = panelTarget().translated(0, dragOffset_ + slideOffset_);
  const bool resized = target.size() != panel_->size();
  panel_->setGeometry(target);
  if (scroll_) {
    // The scroll view is told whether its content fits rather than left to find out: it measured the content
    // while it was still unlaid (no height at all), showed its bar for that, and a dialog that fits kept the bar
    // and a content 14 px wider than the view beside it.
    const bool fits = preferredPanelHeight(target.width()) <= target.height();
    scroll_->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  }
  if (!setup_.bareContent && (resized || panel_->mask().isEmpty())) {
    // The content is clipped to the panel's rounded shape (a dialog's four corners, a sheet's top two).
    const qreal radius = isSheet() ? 16 : 12;
    QPainterPath shape;
    const QRectF box(0, 0, target.width(), target.height());
    shape.addRoundedRect(isSheet() ? box.adjusted(0, 0, 0, radius) : box, radius, radius);
    panel_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }
}

void ModalOverlay::slideIn() {
  const int duration = Motion::resolveMs(250);
  if (duration <= 0) return;
  slide_ = new QVariantAnimation(this);
  slide_->setStartValue(panelTarget().height());
  slide_->setEndValue(0);
  slide_->setDuration(duration);
  slide_->setEasingCurve(QEasingCurve::OutCubic);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    slideOffset_ = value.toInt();
    relayout();
  });
  slide_->start(QAbstractAnimation::DeleteWhenStopped);
}

void ModalOverlay::dragHandle(int dy) {
  if (dy == 0) dragStartFraction_ = controller_ ? controller_->fraction() : 0;
  if (!controller_) {
    dragOffset_ = std::max(0, dy);
    relayout();
    return;
  }
  const int available = std::max(1, height());
  const qreal wanted = dragStartFraction_ - static_cast<qreal>(dy) / available;
  const int minHeight = static_cast<int>(std::lround(controller_->minChildSize() * available));
  dragOffset_ = wanted < controller_->minChildSize() ? minHeight - static_cast<int>(std::lround(wanted * available)) : 0;
  controller_->setFraction(wanted);
  relayout();
}

void ModalOverlay::releaseHandle() {
  const int threshold = controller_ ? static_cast<int>(controller_->minChildSize() * height()) / 2 : panel_->height() / 2;
  if (dragOffset_ > threshold) {
    closePanel();
    return;
  }
  dragOffset_ = 0;
  relayout();
}

void ModalOverlay::closePanel() {
  if (closed_) return;
  closed_ = true;
  modal_detail::openOverlays().removeAll(this);
  qApp->removeEventFilter(this);
  hide();
  if (previousFocus_) previousFocus_->setFocus(Qt::OtherFocusReason);
  if (auto callback = std::exchange(onClosed_, {})) callback();
  deleteLater();
}

bool ModalOverlay::isTopMost() const {
  const auto &overlays = modal_detail::openOverlays();
  return !overlays.isEmpty() && overlays.last() == this;
}

void ModalOverlay::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  QColor barrier = ViraroziColors::of(this).get(ColorToken::overlay);
  barrier.setAlphaF(barrier.alphaF() * setup_.barrierOpacity);
  painter.fillRect(rect(), barrier);
}

void ModalOverlay::mousePressEvent(QMouseEvent *event) {
  pressedOnBarrier_ = !panel_->geometry().contains(event->position().toPoint());
  event->accept();
}

void ModalOverlay::mouseReleaseEvent(QMouseEvent *event) {
  const bool outside = !panel_->geometry().contains(event->position().toPoint());
  if (std::exchange(pressedOnBarrier_, false) && outside && setup_.barrierDismissible) closePanel();
  event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    closePanel();
    return;
  }
  event->accept();  // keys never reach the window under the barrier
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event) {
  if (watched == window_ && event->type() == QEvent::Resize) {
    setGeometry(window_->rect());
    relayout();
  } else if (event->type() == QEvent::LayoutRequest && !closed_ &&
             (watched == panel_ || modalScrolledContentOf(panel_) == watched)) {
    // The content changed its preferred size (a list arrived, a message replaced it): fit it again once the
    // panel's own layout has taken the change in.
    QTimer::singleShot(0, this, [this] {
      if (!closed_) relayout();
    });
  } else if (event->type() == QEvent::FocusIn && !closed_ && isTopMost() && watched->isWidgetType()) {
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() == window_ && widget != this && !isAncestorOf(widget)) {
      QTimer::singleShot(0, this, [this] {
        if (!closed_) modal_detail::focusFirstChild(panel_);
      });
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavro
