// The titled card that groups one section of a form or a detail page.
#pragma once

#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace tavro {

struct SectionCardOptions {
  std::optional<QString> title;
  std::optional<QString> icon;       // a bundled icon name, shown beside the title
  std::optional<QMargins> padding{};   // 16 on every side when none
  bool sunken = false;               // wins over elevated
  bool elevated = false;
};

class SectionCard final : public QWidget {
 public:
  // The body is `child`; the card takes it as its own.
  SectionCard(QWidget *child, SectionCardOptions options = {}, QWidget *parent = nullptr);
  // The body is `children` stacked vertically, start-aligned (empty: no body).
  SectionCard(const QList<QWidget *> &children, SectionCardOptions options = {}, QWidget *parent = nullptr);

  enum class Surface { sunken, elevated, plain };
  Surface surface() const;
  // The card's own rectangle inside the widget; an elevated card keeps room around it for its shadow.
  QRect cardRect() const;
  QLabel *titleLabel() const { return title_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void build(const QList<QWidget *> &body, bool single);
  QMargins shadowMargins() const;

  SectionCardOptions options_;
  QLabel *title_ = nullptr;
};

}  // namespace tavro
