// The password input with a show/hide switch, used by sign-in and sign-up. It starts hidden each time it
// is made; the switch's state is kept nowhere else.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;

namespace tavro {

// The keyboard's action key: Enter submits; with `next` the focus then moves to the following field.
enum class TextInputAction { next, done, go };

struct PasswordTextFieldOptions {
  std::optional<QString> labelText;
  std::optional<QString> supportingText;  // below the field
  std::optional<QString> errorText;       // below the field instead of the supporting text, in `danger`
  TextInputAction textInputAction = TextInputAction::done;
  std::function<void(const QString &)> onSubmitted;
  QString fieldKey;  // the input's objectName ("login-password-field")
};

class PasswordTextField final : public QWidget {
 public:
  explicit PasswordTextField(PasswordTextFieldOptions options = {}, QWidget *parent = nullptr);

  // The text being edited.
  QLineEdit *field() const { return field_; }
  QString text() const;

  bool isObscured() const { return obscured_; }
  // The show/hide switch at the end of the field.
  QAction *visibilityToggle() const { return toggle_; }

  void setErrorText(const std::optional<QString> &errorText);
  void setSupportingText(const std::optional<QString> &supportingText);
  void setLabelText(const std::optional<QString> &labelText);

 protected:
  void changeEvent(QEvent *event) override;

 private:
  void setObscured(bool obscured);
  void refreshTexts();

  PasswordTextFieldOptions options_;
  QLabel *label_;
  QLineEdit *field_;
  QLabel *below_;
  QAction *toggle_;
  bool obscured_ = true;
};

}  // namespace tavro
