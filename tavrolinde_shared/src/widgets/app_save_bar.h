// The bar that ends an edit form: the form's one primary button, stretched to the full width, with the
// reasons above it why saving is not possible yet and a hint about unsaved changes.
//
// The bar holds no state of its own: the form gives it its whole description again whenever something
// changes (setProps).
#pragma once

#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace tavro {

class ButtonSpinner;

struct AppSaveBarProps {
  QString label;                   // the button's text
  QString buttonKey;               // the button's objectName, for automation
  std::function<void()> onPressed; // none: the button is disabled
  bool busy = false;               // the save runs: spinner instead of the icon, presses ignored
  QIcon icon;                      // optional leading icon
  bool dirty = false;
  std::optional<QString> dirtyHint;    // shown only while dirty
  std::optional<QString> blockReason;  // why it cannot be saved yet; does not itself disable the button
};

// The primary button of the bar: its text centred with the leading element (icon or spinner) before it.
class SaveBarButton final : public QPushButton {
 public:
  explicit SaveBarButton(QWidget *parent);
  void setLead(const QIcon &icon, bool busy);
  ButtonSpinner *spinner() const { return spinner_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  static constexpr int kLeadSize = 18;
  static constexpr int kLeadGap = 8;

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  QRect leadRect() const;
  bool hasLead() const;

  QIcon icon_;
  ButtonSpinner *spinner_;
};

class AppSaveBar final : public QWidget {
 public:
  explicit AppSaveBar(AppSaveBarProps props = {}, QWidget *parent = nullptr);

  void setProps(AppSaveBarProps props);
  const AppSaveBarProps &props() const { return props_; }

  SaveBarButton *button() const { return button_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void apply();

  AppSaveBarProps props_;
  QLabel *blockReason_;
  QLabel *dirtyHint_;
  SaveBarButton *button_;
};

}  // namespace tavro
