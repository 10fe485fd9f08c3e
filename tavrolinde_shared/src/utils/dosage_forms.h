// Dosage forms: the groups used by filters, the canonical forms with their English and Bengali labels, and
// the catalogue and invoice spellings (mistakes included) that map onto them. "XR Tablet", "ER Tablet" and
// "Tablet (Extended Release)" are all the form `tablet_er`.
#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace tavro {

struct DosageFormGroup {
  QString key;  // what products and filters store
  QString english;
  QString bengali;
  bool offeredToPharmacies = true;  // false for the non-medicine trades
};

// The 19 groups in their fixed order.
const QList<DosageFormGroup> &dosageFormGroups();
// The group of `key`, or nothing.
std::optional<DosageFormGroup> dosageFormGroup(const QString &key);

// The keys of the groups offered to pharmacies, in table order.
inline constexpr std::array<QLatin1String, 17> kViraroziDosageFormGroups = {
    QLatin1String("tablet"),      QLatin1String("capsule"),    QLatin1String("oral_liquid"),
    QLatin1String("oral_powder"), QLatin1String("injection"),  QLatin1String("infusion"),
    QLatin1String("topical"),     QLatin1String("ophthalmic"), QLatin1String("otic"),
    QLatin1String("nasal"),       QLatin1String("inhalation"), QLatin1String("oral_cavity"),
    QLatin1String("rectal"),      QLatin1String("vaginal"),    QLatin1String("gas"),
    QLatin1String("device"),      QLatin1String("other"),
};

struct CanonicalDosageForm {
  QString code;
  QString english;
  QString bengali;
  QString group;                 // one of the 19 group keys
  std::optional<QString> route;  // "oral", "parenteral", "iv", ..., or none
  bool veterinary = false;
  bool nonDrug = false;          // devices, raw materials and agrochemicals

  bool operator==(const CanonicalDosageForm &other) const = default;
};

// The 149 canonical forms, grouped, in their fixed order.
const QList<CanonicalDosageForm> &canonicalDosageForms();
// The form of a code (`tablet_er`), or nothing. Codes are not catalogue texts: see dosageFormCode.
std::optional<CanonicalDosageForm> canonicalDosageFormByCode(const QString &code);

// The catalogue texts exactly as the drug catalogue and invoices print them, each with its form code.
const QList<std::pair<QString, QString>> &dosageFormCatalogueTexts();

// Trimmed, every run of white space made one space, lower-cased.
QString normalizeDosageFormKey(const QString &text);

// The form code of a catalogue text in any case and spacing; nothing for an empty or unknown text.
std::optional<QString> dosageFormCode(const QString &text);

// The canonical form of a catalogue text, or nothing.
std::optional<CanonicalDosageForm> canonicalDosageForm(const QString &text);

// The label to show: empty for no text, the canonical label (Bengali or English) when the text is a
// catalogue spelling, otherwise the text unchanged.
QString dosageFormLabel(const std::optional<QString> &text, bool bengali);

// True when `key` is one of the 19 group keys.
bool isDosageFormGroup(const QString &key);

}  // namespace tavro
