// The ways of filling in a new product and how the vertical offers them, the row of mode pills, and the
// save chord of the add-product form (Ctrl+Enter, Command+Enter on macOS) with its hint.
#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QShortcut;

namespace tavro {

enum class AddMode { dgda, surgical, grocery, custom, catalog, laptop, mobile, gadget };

// Gadget shops start in the federated catalogue, supermarkets in the grocery catalogue, the other
// non-pharmacy verticals in custom, pharmacies in the drug catalogue.
AddMode initialAddMode(bool gadget, bool supershop, bool nonPharmacy);

// Whether the form offers a choice of mode at all: pharmacies, gadget shops and supermarkets.
bool addModeSelectorShown(bool gadget, bool supershop, bool nonPharmacy);

// The catalogue modes whose pick the "From catalog" pill stands for.
bool isFederatedMode(AddMode mode);

struct AddModePill {
  QString icon;
  QString label;
  bool selected = false;
  AddMode mode = AddMode::custom;  // what a tap selects

  bool operator==(const AddModePill &) const = default;
};

// Gadget: From catalog, Custom; supermarket: Grocery, Custom; otherwise DGDA, Surgical, Grocery, Custom.
QList<AddModePill> addModePills(AddMode current, bool gadget, bool supershop, bool bn);

// A horizontally scrolling row of pills ("product-add-mode"); each pill is "product-add-mode-<mode>".
class AddModeSelector final : public QScrollArea {
 public:
  explicit AddModeSelector(std::function<void(AddMode)> onSelect, QWidget *parent = nullptr);
  void setPills(const QList<AddModePill> &pills);
  const QList<AddModePill> &pills() const { return pills_; }

 private:
  std::function<void(AddMode)> onSelect_;
  QList<AddModePill> pills_;
  QWidget *row_;
  QHBoxLayout *layout_;
};

QString addModeKey(AddMode mode);

// "⌘+Enter" on Apple platforms, "Ctrl+Enter" elsewhere.
QString productAddSaveChordLabel(const QWidget *context);

// Ctrl+Enter and Meta+Enter (either Enter key) anywhere inside `host` run `onSave` while enabled.
class ProductAddKeyboard final {
 public:
  ProductAddKeyboard(QWidget *host, std::function<void()> onSave);
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  std::function<void()> onSave_;
  bool enabled_ = false;
};

// "Press Ctrl+Enter to create the product." under the form on desktops ("product-add-save-chord-hint");
// hidden elsewhere.
class ProductAddSaveChordHint final : public QWidget {
 public:
  ProductAddSaveChordHint(bool bn, QWidget *parent = nullptr);
  QString text() const;

 private:
  QLabel *label_;
};

}  // namespace tavro
