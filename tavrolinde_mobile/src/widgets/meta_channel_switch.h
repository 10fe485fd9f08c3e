// The per-product switch for the shop's Facebook catalogue. A pharmacy publishes nothing there by default,
// so its switch publishes this product; every other shop publishes listed products by default, so there
// the switch hides this one. The setting lives on the server only: it loads when shown, saves at once on a
// flip, and is never queued for later. The product form neither reads nor saves it.
#pragma once

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;

class MetaChannelSwitch final : public QWidget {
 public:
  MetaChannelSwitch(ProviderContainer &container, QString productId, QWidget *parent = nullptr);

  // "default", "include" or "exclude"; none until loaded.
  const std::optional<QString> &channel() const { return channel_; }
  bool isUnavailable() const { return unavailable_; }
  bool isSaving() const { return saving_; }
  bool isRefused() const { return hidden_; }
  QCheckBox *toggle() const { return toggle_; }

  QCoro::Task<void> load();
  QCoro::Task<void> save(bool on);

 private:
  void refresh();

  ProviderContainer &container_;
  QString productId_;
  std::optional<QString> channel_;
  bool unavailable_ = false;
  bool saving_ = false;
  bool hidden_ = false;
  QCheckBox *toggle_;
  QLabel *subtitle_;
  QPushButton *retry_;
};

}  // namespace tavro
