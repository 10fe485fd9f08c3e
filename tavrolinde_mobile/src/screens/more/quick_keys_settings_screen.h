// The page that edits the point-of-sale quick keys. This version shows its title with a back button and
// the note that editing is not available yet; the More hub shows it as a plain page and hears when it is
// closed.
#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace tavro {

class QuickKeysSettingsScreen final : public QWidget {
  Q_OBJECT

 public:
  explicit QuickKeysSettingsScreen(QWidget *parent = nullptr);

  // Called when the user leaves the page with its back button.
  void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
  QPushButton *backButton() const { return back_; }

 private:
  QPushButton *back_;
  std::function<void()> onClose_;
};

}  // namespace tavro
