// The switches that turn a shop-wide setting on or off on the server: selling on the public marketplace,
// seller identity checks on trade-ins, and letting the connected ChatGPT assistant create products. Each
// change takes the signed-in owner's or admin's own manager PIN, and switching on first takes a
// confirmation. The switch shows what the server holds: it moves only once the reloaded settings say so.
#pragma once

#include <QCheckBox>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

enum class TenantToggle { marketplace, tradeInKyc, gptWrites };

class TenantToggleCard final : public QWidget {
  Q_OBJECT

 public:
  TenantToggleCard(ProviderContainer &container, TenantToggle toggle, QWidget *parent = nullptr);

  // From the shown value to the wanted one: a confirmation when switching on, the PIN, then the write.
  QCoro::Task<void> toggle(bool current, bool wanted);

  bool isBusy() const { return busy_; }
  // The value the settings give now: off while they load, after a failed load and when the field is absent.
  bool serverValue() const;
  QCheckBox *switchControl() const { return switch_; }

 private:
  void rebuild();
  bool shown() const;

  ProviderContainer &container_;
  TenantToggle toggle_;
  bool busy_ = false;
  QVBoxLayout *column_;
  QPointer<QCheckBox> switch_;
};

}  // namespace tavro
