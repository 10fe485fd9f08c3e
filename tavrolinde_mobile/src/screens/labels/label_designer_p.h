// The widgets behind label_designer.h (LabelDesigner), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/labels/label_template.h"
#include "tavrolinde_mobile/src/screens/labels/label_designer.h"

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
  std::vector<QWidget *> textGroups_;
  std::vector<QPushButton *> alignButtons_;
  QPushButton *bold_ = nullptr;
};

}  // namespace tavro
