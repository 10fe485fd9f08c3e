// The market region of a device (a phone made for the US market, the Japanese one, ...): "Not set" for no
// region, then the ten region codes in their order, "Global" in Bengali as "গ্লোবাল". The control keeps
// no value of its own: a choice is only reported, and without a callback it is read-only.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;

namespace tavro {

class GadgetRegionDropdown final : public QWidget {
  Q_OBJECT

 public:
  using OnChanged = std::function<void(const std::optional<QString> &)>;

  // `region` outside the ten codes shows as "Not set". `key` names the drop-down.
  GadgetRegionDropdown(std::optional<QString> region, OnChanged onChanged, const QString &label, const QString &key,
                       QWidget *parent = nullptr);

  QComboBox *comboBox() const { return combo_; }
  // Shows `region` without reporting it.
  void setRegion(const std::optional<QString> &region);
  // Disabled as well whenever there is no callback.
  void setChoosable(bool choosable);

 private:
  OnChanged onChanged_;
  QComboBox *combo_ = nullptr;
};

}  // namespace tavro
