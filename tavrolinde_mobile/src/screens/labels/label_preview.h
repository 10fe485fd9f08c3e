// One label drawn on screen the way the label PDF prints it, at a chosen number of pixels per millimetre,
// so that staff see the layout, the code and the texts before printing; and the card of printer tips the
// labels screen shows above its print controls.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/label_doc.h"
#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/labels/label_template.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace tavro {

inline constexpr qreal kMmPerPoint = 0.352778;

// The linear symbol a code text previews as; none means a QR code.
std::optional<LabelCodeType> previewLinearType(LabelSymbology symbology, const QString &text);
// The side of a previewed QR code in a box of w × h pixels: the smaller side, kept within 8 to 400.
qreal previewQrSide(qreal w, qreal h);
// A font of `points` drawn at `scale` pixels per millimetre, in pixels.
qreal previewFontPixels(qreal points, qreal scale);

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

// The five printer tips, each "n.  tip", in the language.
QStringList labelPrinterTips(bool bengali);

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
