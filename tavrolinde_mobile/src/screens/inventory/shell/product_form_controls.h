// The controls that give the product forms one look: a labelled text field, the page body with its save
// bar that never scrolls away, a pair of fields side by side on a wide form, and the "View details"
// disclosure; and the add form's own barcode field, device-category field and error box.
//
// Like the pack and price fields these are views: the owner keeps the text fields (passed in, or made here
// and kept as long as the control) and updates the controls in place, so focus, cursor and typed text
// survive every update. Handlers are called through a copy: one may hand the control new props while it
// runs.
#pragma once

#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;

namespace tavro {

// The small, semi-bold, muted label over a form field. The field carries the same text as its accessible name.
QLabel *productFormFieldLabel(QWidget *parent);

struct LabelledFieldProps {
  QString label;
  QString key;  // the text field's objectName
  KeyboardType keyboardType = KeyboardType::text;
  std::optional<QString> hint;
  bool enabled = true;
  std::function<void(const QString &)> onChanged;  // every edit
  bool next = false;  // Enter moves the focus to the next field; without it Enter only ends the edit
};

// Opens the device-category picker at `current` with the known categories; none when dismissed.
using DeviceCategoryPicker = std::function<QCoro::Task<std::optional<QString>>(
    QWidget *context, QString current, std::optional<QStringList> knownCategories)>;

struct ProductAddDeviceCategoryProps {
  QString text;  // the owner's current category text
  bool bn = false;
  std::optional<QStringList> knownCategories;  // none while they load or when they failed
  std::function<void(const QString &)> onChosen;  // the chosen category, or "" when cleared
  DeviceCategoryPicker picker;
};

}  // namespace tavro
