// The widget classes of brand_color_card.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/themes/brand_color_card.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;
class TonePanel;
struct SiteConfig;
template <class T>
class AsyncValue;

class BrandColorCard final : public QWidget {
  Q_OBJECT
 public:
  explicit BrandColorCard(ProviderContainer &container, QWidget *parent = nullptr);

  // Saves `slug` unless a save runs.
  QCoro::Task<void> save(QString slug);
  bool isSaving() const { return saving_; }
  // The preset the chips show as chosen: the tapped one, else the saved one.
  QString selectedSlug() const { return picked_.value_or(savedSlug_); }

 private:
  void render(const AsyncValue<SiteConfig> &value);
  void showLine(const QString &key, const QString &text);
  void showPresets();
  void applySelection();

  ProviderContainer &container_;
  bool bn_ = false;
  bool watching_ = false;
  std::optional<QString> picked_;
  QString savedSlug_;
  bool saving_ = false;
  TonePanel *frame_ = nullptr;
  QVBoxLayout *column_ = nullptr;
  QPointer<QWidget> content_;
  QHash<QString, QPointer<QWidget>> chips_;
  QPointer<QPushButton> saveButton_;
  QPointer<QLabel> saveLabel_;
  QPointer<ButtonSpinner> spinner_;
};

}  // namespace tavro
