// Keeps page content at a readable width on wide windows: from a window width of 900 the content is at most
// the body's maximum width and sits at the top centre; narrower windows give it the full width.
#pragma once

#include <QPointer>
#include <QWidget>

namespace tavro {

// A page's body is its column: the page's ground shows through it and through the view that scrolls it, which
// fills both with the toolkit's own ground when it takes the body as its widget. Called as the body shows.
void letPageGroundShow(QWidget *body);

class PageBody final : public QWidget {
 public:
  static constexpr int kContentMaxWidth = 1200;
  static constexpr int kFormMaxWidth = 820;

  // Takes `content` as its child.
  PageBody(QWidget *content, int maxWidth, QWidget *parent = nullptr);
  // The usual width of content pages, and the narrower column of form-like pages.
  static PageBody *content(QWidget *content, QWidget *parent = nullptr);
  static PageBody *form(QWidget *content, QWidget *parent = nullptr);

  int maxWidth() const { return maxWidth_; }
  QWidget *contentWidget() const { return content_; }

  QSize sizeHint() const override;
  // Content that keeps its own height asks for at least its minimum, so that a scroll view holding the body
  // scrolls it rather than squeezing the content's rows into each other.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void place();
  void followWindow();

  QWidget *content_;
  int maxWidth_;
  QPointer<QWidget> watchedWindow_;
};

}  // namespace tavro
