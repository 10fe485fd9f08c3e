// Pieces of the add-product form that sit inside its section cards: the drug-law choices, the sold-by
// choice with its price per kilogram or litre, the default warranty, the website switch, the note that
// catalogue fields are locked, and the card warning that the product may already exist. Each is updated in
// place with the form's current values; the text fields belong to the form and are only placed here.
#pragma once

#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavro {

struct DrugRegulatoryValues {
  std::optional<NcdClass> ncdClass;
  std::optional<QString> minLicenseGrade;
  bool antibiotic = false;
  bool rxRequired = false;
  bool locked = false;
};

struct DrugRegulatoryHandlers {
  std::function<void(std::optional<NcdClass>)> onNcdClass;
  std::function<void(std::optional<QString>)> onLicenseGrade;
  std::function<void(bool)> onAntibiotic;
  std::function<void(bool)> onRxRequired;
};

struct SoldByValues {
  QString soldBy = QStringLiteral("each");
  QString unit = QStringLiteral("kg");
  bool incomplete = false;
};

struct SoldByHandlers {
  std::function<void(const QString &)> onSoldBy;
  std::function<void(const QString &)> onUnit;
};

// "Regulatory fields are inherited from the catalog and locked." in the information tone.
QWidget *buildLockedFieldsInfo(bool bn, QWidget *parent);

// One line of the duplicate warning: the name, the strength, and "· " with the dosage form's label.
QString duplicateMatchLine(const ExistingProductMatch &match, bool bn);

}  // namespace tavro
