// A read-only field that shows a chosen value (a branch, a supplier, a product) and opens a picker when
// tapped; drawn like an outlined text field with its label.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace tavro {

struct PickFieldProps {
  QString label;
  QString value;        // the chosen value's display text; blank means nothing is chosen
  QString placeholder;  // shown while nothing is chosen
  QString icon;         // the bundled icon at the end of the field
  std::function<void()> onTap;
  std::function<void()> onClear;  // none: no clear button
  QString clearKey;               // the clear button's object name; blank: "pick-field-clear"
  QString clearTooltip;           // also its accessible name
};

class PickField final : public QWidget {
  Q_OBJECT

 public:
  explicit PickField(PickFieldProps props = {}, QWidget *parent = nullptr);

  void setProps(PickFieldProps props);
  const PickFieldProps &props() const { return props_; }

  // Whether the value has a character that is not white space.
  bool hasValue() const;
  // The clear button shows instead of the icon while a value is present and onClear is given.
  bool showsClearButton() const;
  QString shownText() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void apply();
  void tap();
  QRect textRect() const;

  PickFieldProps props_;
  QToolButton *trailing_;
  bool pressed_ = false;
};

}  // namespace tavro
