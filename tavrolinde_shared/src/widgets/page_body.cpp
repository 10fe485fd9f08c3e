#include "tavrolinde_shared/src/widgets/page_body.h"

#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include <QAbstractScrollArea>
#include <QEvent>

#include <algorithm>

namespace tavro {

void letPageGroundShow(QWidget *body) {
  body->setAutoFillBackground(false);
  QWidget *view = body->parentWidget();
  if (const auto *area = view ? qobject_cast<QAbstractScrollArea *>(view->parentWidget()) : nullptr; area && area->viewport() == view) {
    view->setAutoFillBackground(false);
  }
}

PageBody::PageBody(QWidget *content, int maxWidth, QWidget *parent)
    : QWidget(parent), content_(content), maxWidth_(maxWidth) {
  content_->setParent(this);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PageBody *PageBody::content(QWidget *content, QWidget *parent) { return new PageBody(content, kContentMaxWidth, parent); }
// A form page is typed into: as it opens, and after each step that turns on a field, the keys go into its first
// empty field, unless a panel open over the page holds them.
PageBody *PageBody::form(QWidget *content, QWidget *parent) {
  auto *body = new PageBody(content, kFormMaxWidth, parent);
  keepPageTypingFocus(body);
  return body;
}

// A minimum height set on the content (a state panel kept at half the window) counts as its hints do: the
// content is never made shorter than it, so a body that asked for less would cut off its lower part.
QSize PageBody::sizeHint() const {
  QSize hint = content_->sizeHint();
  hint.setHeight(std::max(hint.height(), content_->minimumHeight()));
  return hint;
}

QSize PageBody::minimumSizeHint() const {
  if (content_->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) return QWidget::minimumSizeHint();
  return {0, std::max(content_->minimumSizeHint().height(), content_->minimumHeight())};
}

void PageBody::place() {
  // The rule reads the window's width, not the body's own.
  const bool wide = ResponsiveContext::isWide(this);
  const int w = wide ? std::min(maxWidth_, width()) : width();
  const int x = wide ? (width() - w) / 2 : 0;
  // Content that wants to grow (a scroll view, a list) takes the full height; other content keeps its own
  // height and stays at the top.
  int h = height();
  if (!(content_->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag)) {
    const int wanted = content_->hasHeightForWidth() ? content_->heightForWidth(w) : content_->sizeHint().height();
    h = std::min(h, std::max(wanted, content_->minimumSizeHint().height()));
  }
  content_->setGeometry(x, 0, w, h);
}

void PageBody::followWindow() {
  QWidget *win = window();
  if (win == watchedWindow_ || win == this) return;
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  watchedWindow_ = win;
  watchedWindow_->installEventFilter(this);
}

void PageBody::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  followWindow();
  place();
}

bool PageBody::event(QEvent *event) {
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) followWindow();
  if (event->type() == QEvent::Show) letPageGroundShow(this);
  if (event->type() == QEvent::LayoutRequest) {
    // The content's hints changed (a row shown or hidden): the layout holding the body reads them again.
    updateGeometry();
    place();
  }
  return QWidget::event(event);
}

bool PageBody::eventFilter(QObject *watched, QEvent *event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavro
