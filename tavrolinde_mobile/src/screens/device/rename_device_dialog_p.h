// The widget class of rename_device_dialog.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/device/rename_device_dialog.h"

#include <QString>
#include <QWidget>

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

}  // namespace tavro
