// An icon-only button that looks and sizes as an auto-raised tool button does, for lists that carry one or
// two per row (edit, delete). The tool button asks the style sheet for its layout margins, focus policy,
// icon size and size each time one is made and polished; a screenful of rows made dozens of them. This one
// asks the style only to draw itself and once for its size.
#pragma once

#include <QAbstractButton>
#include <QSize>

class QStyleOptionToolButton;

namespace tavro {

class ToolIconButton final : public QAbstractButton {
  Q_OBJECT

 public:
  explicit ToolIconButton(const QIcon &icon, const QString &tip, QWidget *parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  // The option a tool button of this icon, auto-raised and without text, draws itself with.
  void initStyleOption(QStyleOptionToolButton *option) const;

  mutable QSize hint_;
};

}  // namespace tavro
