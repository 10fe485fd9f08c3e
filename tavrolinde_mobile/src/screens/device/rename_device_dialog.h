// Renaming a managed device: the name it registered with is often a machine's hostname, so an admin gives
// it the name the counter staff use.
#pragma once

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace tavro {

class RenameDeviceDialogContent final : public QWidget {
 public:
  static constexpr int kMaxNameLength = 128;

  RenameDeviceDialogContent(QString currentName, bool bengali, std::function<void(std::optional<QString>)> onClose,
                            QWidget *parent = nullptr);

  QLineEdit *input() const { return input_; }
  QPushButton *saveButton() const { return save_; }
  // The trimmed text is not empty and differs from the current name.
  bool isDirty() const;

 private:
  void submit();

  QString current_;
  std::function<void(std::optional<QString>)> onClose_;
  QLineEdit *input_;
  QPushButton *save_;
};

// The new name, trimmed, or nothing when the dialog was closed without saving.
QCoro::Task<std::optional<QString>> showRenameDeviceDialog(QWidget *context, QString currentName, bool bengali);

}  // namespace tavro
