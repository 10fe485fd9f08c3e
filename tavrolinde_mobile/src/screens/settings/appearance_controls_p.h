// How this program looks on this device: the theme mode, the language and the brand preset that sets the
// accent colour. Every choice applies and is stored at once; there is nothing to save.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

// A pill with the preset's accent swatch and its label, outlined in the accent when selected.
class BrandChip final : public QAbstractButton {
  Q_OBJECT

 public:
  BrandChip(const QString &slug, bool selected, std::optional<QString> label, QWidget *parent = nullptr);

  const QString &slug() const { return slug_; }
  bool isSelectedChip() const { return selected_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QString slug_;
  bool selected_;
};

class AppearanceControls final : public QWidget {
  Q_OBJECT

 public:
  AppearanceControls(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void rebuild();

  ProviderContainer &container_;
  QVBoxLayout *column_;
};

}  // namespace tavro
