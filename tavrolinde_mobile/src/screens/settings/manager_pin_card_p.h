// The widgets behind manager_pin_card.h (ManagerPinFormDialog, ManagerPinCard), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/manager_pin_card.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
struct UsersError;

class ManagerPinFormDialog final : public QWidget {
  Q_OBJECT

 public:
  // `pinSet`: change mode (the current PIN is asked) rather than set mode. `onDone(true)` after a save.
  ManagerPinFormDialog(ProviderContainer &container, bool pinSet, std::function<void(bool)> onDone,
                       QWidget *parent = nullptr);

  bool canSubmit() const;
  bool isSubmitting() const { return submitting_; }
  QCoro::Task<void> submit();

 private:
  void refresh();
  void setError(const std::optional<QString> &text);

  ProviderContainer &container_;
  bool pinSet_;
  std::function<void(bool)> onDone_;
  bool submitting_ = false;
  QLineEdit *current_ = nullptr;
  QLineEdit *next_ = nullptr;
  QLineEdit *confirm_ = nullptr;
  QLabel *error_ = nullptr;
  QPushButton *cancel_ = nullptr;
  QPushButton *submit_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

class ManagerPinCard final : public QWidget {
  Q_OBJECT

 public:
  ManagerPinCard(ProviderContainer &container, QWidget *parent = nullptr);

  QCoro::Task<void> openDialog(bool pinSet);

 private:
  void rebuild();

  ProviderContainer &container_;
  QVBoxLayout *column_;
};

}  // namespace tavro
