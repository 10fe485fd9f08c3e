// The ways of filling in a new product and how the vertical offers them, the row of mode pills, and the
// save chord of the add-product form (Ctrl+Enter, Command+Enter on macOS) with its hint.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace tavro {

// In a namespace of its own so that the meta-object knows its values by name (the form reports the mode it
// shows); a namespace's meta-object can be declared only once.
namespace add_modes {
Q_NAMESPACE
enum class AddMode { dgda, surgical, grocery, custom, catalog, laptop, mobile, gadget };
Q_ENUM_NS(AddMode)
}  // namespace add_modes
using add_modes::AddMode;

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

}  // namespace tavro
