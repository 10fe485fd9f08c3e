// The vocabulary of label content: the field keys a label can show with their names in both languages and
// their groups, which keys each business vertical may use, the sample texts the designer draws, and the
// starting free layout made from a template's field list. Constant data and pure functions.
#pragma once

#include "tavrolinde_mobile/src/labels/label_template.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The texts of one label, display-ready (prices already formatted with their currency).
struct LabelData {
  QString barcode;
  std::optional<QString> labelCode;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> price;
  std::optional<QString> mrp;
  std::optional<QString> sku;
  std::optional<QString> variant;
  std::optional<QString> batch;
  std::optional<QString> expiry;
  std::optional<QString> store;
  std::optional<QString> generic;
  std::optional<QString> strength;
  std::optional<QString> imei;
  std::optional<QString> condition;
  std::optional<QString> warranty;
  std::optional<QString> plu;

  // The text of a field key; none for "price", "mrp", "barcode", "code" and unknown keys.
  std::optional<QString> field(const QString &key) const;
  bool operator==(const LabelData &) const = default;
};

enum class LabelFieldGroup { always, serialized, batch, grocery };

struct LabelFieldMeta {
  QString key;
  QString nameEn;
  QString nameBn;
  LabelFieldGroup group;
};

struct LabelFieldGroupInfo {
  LabelFieldGroup group;
  QString titleEn;
  QString titleBn;
  QString hintEn;
  QString hintBn;
};

// The 16 fields in palette order; "barcode" (the number under the code) is a field key too but not here.
const QList<LabelFieldMeta> &labelFieldCatalogue();
const QList<LabelFieldGroupInfo> &labelFieldGroups();
// The data the designer and previews draw.
const LabelData &labelSampleData();

// The field's name in the language, or the key itself when it is not in the catalogue.
QString labelFieldName(const QString &key, bool bengali);
// The keys a vertical ("virarozi", "supermarket", "gadget", "motors") may put on a label; any other text
// gets the whole catalogue.
QSet<QString> allowedFieldsForVertical(const QString &vertical);
QString labelSampleText(const QString &key);
// One row a field (allowed ones, "barcode" left out) in the top band, then the code box below.
QList<LabelElement> autoArrangeLayout(const QStringList &fields, const QSet<QString> &allowed);

}  // namespace tavro
