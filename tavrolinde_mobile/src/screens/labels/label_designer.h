// The drag-and-drop editor of a label's free layout. It does not own the elements: it is given the current
// list and reports every change as a new list; the host stores that list and hands it back with
// setElements(). Its own state is only which element is selected.
#pragma once

#include "tavrolinde_mobile/src/labels/label_template.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace tavro {

inline constexpr int kLabelDesignerMaxElements = 24;

// Pixels per millimetre for a label `widthMm` wide in `available` pixels (none or not positive: 320),
// kept within 2 to 6.
qreal labelDesignerScale(std::optional<qreal> available, qint64 widthMm);
// The list with a new element for `key` appended (none at 24 elements): "code" at 10, y, 80 × 30, any other
// key at 6, y, 88 × 16 in 9 pt centred; y is 18 per element already there plus 6, at most 80.
std::optional<QList<LabelElement>> labelDesignerAdd(const QList<LabelElement> &elements, const QString &key);
// A box moved by (dx, dy) pixels on a W × H canvas, kept inside the label; a box already wider or taller
// than the label keeps its place on that axis.
LabelElement labelDesignerMove(const LabelElement &element, qreal dx, qreal dy, qreal canvasW, qreal canvasH);
// A box resized by (dx, dy) pixels, at least 5 % and at most up to the label's edge.
LabelElement labelDesignerResize(const LabelElement &element, qreal dx, qreal dy, qreal canvasW, qreal canvasH);
// The font size after a step of `delta` points from the element's size (9 when none), within 4 to 40.
double labelDesignerFontStep(const LabelElement &element, int delta);

namespace label_designer_detail {
class DesignerCanvas;
}

class LabelDesigner final : public QWidget {
  Q_OBJECT

 public:
  using Changed = std::function<void(const QList<LabelElement> &)>;

  LabelDesigner(qint64 widthMm, qint64 heightMm, QList<LabelElement> elements, Changed onChanged, bool bengali,
                QSet<QString> allowed, std::function<void()> onAutoArrange, QWidget *parent = nullptr);

  // The host's list after a change (or any other replacement); the selection stays.
  void setElements(const QList<LabelElement> &elements);
  void setLabelSize(qint64 widthMm, qint64 heightMm);
  const QList<LabelElement> &elements() const { return elements_; }
  std::optional<int> selected() const { return selected_; }
  qreal canvasScale() const;

  // The designer's own operations, as its controls call them.
  void addField(const QString &key);
  void updateElement(int index, const LabelElement &element);
  void removeElement(int index);
  void select(std::optional<int> index);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void buildPalette(QWidget *host);
  // Puts a text in the language now in force, and again whenever the language is switched.
  void told(std::function<void(bool bengali)> put);
  void refreshProperties();

  qint64 widthMm_;
  qint64 heightMm_;
  QList<LabelElement> elements_;
  Changed onChanged_;
  bool bn_;
  QList<std::function<void(bool)>> tellers_;
  QSet<QString> allowed_;
  std::function<void()> onAutoArrange_;
  std::optional<int> selected_;
  label_designer_detail::DesignerCanvas *canvas_ = nullptr;
  QWidget *properties_ = nullptr;
  QLabel *propertyTitle_ = nullptr;
  QLabel *fontSize_ = nullptr;
  QWidget *textControls_ = nullptr;
  std::vector<QPushButton *> alignButtons_;
  QPushButton *bold_ = nullptr;
};

}  // namespace tavro
