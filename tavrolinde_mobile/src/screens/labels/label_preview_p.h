// The widgets behind label_preview.h (LabelPreview, LabelPrinterHelp), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/labels/label_template.h"
#include "tavrolinde_mobile/src/screens/labels/label_preview.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace tavro {

class LabelPreview final : public QWidget {
  Q_OBJECT

 public:
  LabelPreview(LabelTemplate label, LabelData data, qreal scale, QString mrpCaption, QWidget *parent = nullptr);

  void setLabel(const LabelTemplate &label);
  void setData(const LabelData &data);
  void setScale(qreal scale);
  void setMrpCaption(const QString &caption);
  const LabelTemplate &label() const { return label_; }
  const LabelData &data() const { return data_; }
  qreal scale() const { return scale_; }
  // The label's box: width × scale by height × scale pixels.
  QSize boxSize() const;
  QSize sizeHint() const override { return boxSize(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void paintFlow(QPainter &painter, const QRectF &box) const;
  void paintPositioned(QPainter &painter, const QRectF &box) const;
  void paintCode(QPainter &painter, const QRectF &box, const QString &code) const;

  LabelTemplate label_;
  LabelData data_;
  qreal scale_;
  QString mrpCaption_;
};

// Keyed "lblprint_setuphelp"; starts folded, its header unfolds the tips.
class LabelPrinterHelp final : public QWidget {
  Q_OBJECT

 public:
  explicit LabelPrinterHelp(bool bengali, QWidget *parent = nullptr);

  bool isExpanded() const;
  void setExpanded(bool expanded);

 private:
  void retranslate(bool bengali);

  QToolButton *header_ = nullptr;
  QWidget *body_ = nullptr;
  QList<QLabel *> tips_;
  QLabel *note_ = nullptr;
};

}  // namespace tavro
