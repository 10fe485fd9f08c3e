// The widget classes of warranty_texts.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/warranty/warranty_texts.h"
#include "tavrolinde_mobile/src/state/warranty.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;

namespace tavro {

// Children laid out in lines that wrap, 8 pixels apart both ways; each line at the end when `alignEnd`.
class WarrantyFlow final : public QWidget {
 public:
  WarrantyFlow(bool alignEnd, QWidget *parent);
  void add(QWidget *child);
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // A child that asks for more room (a chip's text put in another language) is placed again.
  bool event(QEvent *event) override;

 private:
  int place(int width, bool apply) const;
  bool alignEnd_;
  QList<QWidget *> children_;
};

// The status label at 11 px in the status colour on a 12 % fill of it, fully rounded.
class WarrantyStatusPill final : public QWidget {
  Q_OBJECT

 public:
  WarrantyStatusPill(const QString &status, bool bn, QWidget *parent = nullptr);
  QString text() const;
  ColorToken tone() const { return tone_; }
  // Shows `status` instead (a card kept for another claim).
  void setStatus(const QString &status, bool bn);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  ColorToken tone_;
  QLabel *label_;
};

}  // namespace tavro
