// The widgets behind help_article_reader.h (HelpArticleContent, HelpArticleReader), for this folder's files and
// the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/support/help/help_article_reader.h"
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QClipboard>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QTextDocument;
class QVBoxLayout;

namespace tavro {

class DraggableSheetController;

// The paragraphs and steps of a body, as selectable plain text: one laid-out document painted by this
// widget (a label per paragraph made an article of 2,000 lines slow to open), the steps' markers painted
// in the margin beside their text and left out of what is selected and copied, as before.
class HelpArticleContent final : public QWidget {
  Q_OBJECT
 public:
  explicit HelpArticleContent(const QString &body, QWidget *parent = nullptr);

  // Every paragraph and step's text, one a line, without the markers.
  QString plainText() const;
  QString selectedText() const;
  int markerCount() const { return int(markers_.size()); }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent *event) override;
  void changeEvent(QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

 private:
  static constexpr int kMarkerWidth = 24;
  struct Marker {
    QTextBlock block;
    QString text;
  };
  void layOutAt(int width) const;
  int positionAt(const QPointF &point) const;
  void select(const QTextCursor &cursor);
  void copySelection(QClipboard::Mode mode) const;

  QTextDocument *document_ = nullptr;
  QList<Marker> markers_;
  QFont markerFont_;
  QTextCursor cursor_;
  mutable std::array<std::pair<int, int>, 4> heights_{};  // (width, height); width 0 is none
  mutable int next_ = 0;
  bool empty_ = true;
  bool dragging_ = false;
};

// The reader's content: loading placeholders, the failure with Retry, or the article. `onClose` closes the
// sheet or dialog.
class HelpArticleReader final : public QWidget {
  Q_OBJECT
 public:
  HelpArticleReader(ProviderContainer &container, QString slug, DraggableSheetController *scroll,
                    std::function<void()> onClose, QWidget *parent = nullptr);

 private:
  void show(const AsyncValue<HelpArticleDetail> &value);
  void setBody(QWidget *body);

  ProviderContainer &container_;
  QString slug_;
  DraggableSheetController *scroll_;
  std::function<void()> onClose_;
  QVBoxLayout *column_ = nullptr;
  QWidget *body_ = nullptr;
  std::optional<AsyncValue<HelpArticleDetail>> shown_;
};

}  // namespace tavro
