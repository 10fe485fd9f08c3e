// The pieces every settings page is made of: a titled card that groups rows, and the clickable row
// itself (icon, title, optional subtitle, chevron), in the danger colours for dangerous actions such as
// signing out.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace tavro {

// The title (when there is one) in small upper-case letters above a bordered card holding the rows, a thin
// indented divider between each two.
class SettingsSectionCard final : public QWidget {
 public:
  SettingsSectionCard(std::optional<QString> title, const QList<QWidget *> &children, QWidget *parent = nullptr);
};

class SettingsNavRow final : public QWidget {
 public:
  SettingsNavRow(const QString &icon, const QString &title, const QString &subtitle, std::function<void()> onTap,
                 bool destructive = false, QWidget *parent = nullptr);

  bool hovered() const { return hovered_; }
  bool destructive() const { return destructive_; }
  QLabel *titleLabel() const { return title_; }

 protected:
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  void setHovered(bool hovered);
  void paintChevron();

  QString icon_;
  std::function<void()> onTap_;
  bool destructive_;
  bool hovered_ = false;
  bool focused_ = false;
  qreal hoverLevel_ = 0;  // the hover fill, faded in and out
  QVariantAnimation *fade_;
  QLabel *title_;
  QLabel *chevron_;
};

}  // namespace tavro
