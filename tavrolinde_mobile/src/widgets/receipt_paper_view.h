// The on-screen preview of a thermal receipt: its lines drawn as the paper prints them. A row's parts stand
// where the paper puts them (a centred title centred on the paper's columns, an amount ending at its right
// edge), whatever the width of their glyphs, so Bengali rows line up as they do on paper. The text stays the
// label's text, for copying and for tests.
#pragma once

#include <QLabel>
#include <QList>
#include <QRectF>

namespace tavro {

class ReceiptPaperView final : public QLabel {
 public:
  explicit ReceiptPaperView(QWidget *parent = nullptr);

  // The paper's characters per line (32 or 48).
  void setColumns(int columns);
  int columns() const { return columns_; }

  // Where the parts of each line are drawn, in the view's coordinates: one list per printed line, a part
  // per run of text that two or more spaces separate (the whole line when its parts would overlap).
  QList<QList<QRectF>> placedParts() const;
  // The paper's own area in the view.
  QRectF paperRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  double cellWidth() const;
  double lineHeight() const;
  QStringList printedLines() const;
  QList<QRectF> placeLine(const QString &line, const QRectF &paper, double top) const;

  int columns_ = 48;
};

}  // namespace tavro
