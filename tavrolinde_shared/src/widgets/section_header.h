// The title row above a group of content: a title, an optional subtitle under it, and an optional
// trailing text action.
#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace tavro {

class SectionHeader final : public QWidget {
 public:
  struct Setup {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> actionLabel;
    std::function<void()> action;  // none: the button (when labelled) is shown disabled
    QMargins insets{16, 12, 16, 12};
  };

  explicit SectionHeader(Setup setup, QWidget *parent = nullptr);

  QLabel *titleLabel() const { return title_; }
  QLabel *subtitleLabel() const { return subtitle_; }
  // Null unless an action label is given.
  QPushButton *actionButton() const { return button_; }

 private:
  Setup setup_;
  QLabel *title_ = nullptr;
  QLabel *subtitle_ = nullptr;
  QPushButton *button_ = nullptr;
};

}  // namespace tavro
