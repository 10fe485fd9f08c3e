// A product description shown as headings, paragraphs and bullets (description_parse.h). A long one shows
// only its first lines, with a "Show more" toggle under it.
#pragma once

#include "tavrolinde_shared/src/widgets/description_parse.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;
class QVariantAnimation;

namespace tavro {

namespace description_detail {
class DescriptionViewport;
}

class DescriptionBlock final : public QWidget {
 public:
  // The product details card of the catalogue shows 8 lines while collapsed.
  explicit DescriptionBlock(int collapsedLines = 8, QWidget *parent = nullptr);

  // A different text starts over: collapsed, measured again once laid out.
  void setText(const QString &text);
  const QString &text() const { return text_; }

  // The body text is 16 pixels with a line height of 1.65.
  static qreal collapsedHeightFor(int collapsedLines) { return collapsedLines * 16 * 1.65; }
  // Content of `contentHeight` pixels needs the toggle (one pixel of slack for rounding).
  static bool overflows(qreal contentHeight, int collapsedLines) {
    return contentHeight > collapsedHeightFor(collapsedLines) + 1;
  }

  bool isMeasured() const { return measured_; }
  bool isOverflowing() const { return overflows_; }
  bool isExpanded() const { return expanded_; }
  // The laid-out height of the whole content, collapsed or not.
  int contentHeight() const;

 private:
  void rebuild();
  void scheduleMeasure();
  void measure();
  void toggle();
  void applyState(bool animate);
  void retranslate();

  int collapsedLines_;
  QString text_;
  QWidget *content_;
  description_detail::DescriptionViewport *viewport_;
  QWidget *toggleRow_;
  QPushButton *toggle_;
  QPointer<QVariantAnimation> resize_;
  bool measured_ = false;
  bool overflows_ = false;
  bool expanded_ = false;
  bool measureScheduled_ = false;
  int generation_ = 0;  // which text a scheduled measurement belongs to

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
};

}  // namespace tavro
