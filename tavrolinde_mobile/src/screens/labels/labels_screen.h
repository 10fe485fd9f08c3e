// Barcode labels ("/home/labels"): on the Print tab staff pick one of the shop's label templates, tick the
// products to label, set each one's text and copies, check a live preview (whose layout they may adjust for
// this run, or keep as a new template) and print; products without a barcode get one from the server in the
// same step. The Templates tab lists the templates with thumbnails and opens the template editor.
#pragma once

#include "tavrolinde_mobile/src/labels/label_fields.h"
#include "tavrolinde_mobile/src/labels/label_template.h"
#include "tavrolinde_mobile/src/state/labels.h"
#include "tavrolinde_mobile/src/screens/labels/label_template_editor_screen.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/widgets/page_words.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

// The catalogue sources a vertical's default template comes from, most preferred first.
QStringList labelPreferredCatalogSources(BusinessVertical vertical);
// The template picked for the vertical: the preferred sources' (default first), then those without a
// source, then the first default, then the first.
std::optional<QString> pickDefaultLabelTemplateId(const QList<LabelTemplate> &templates, BusinessVertical vertical);
// Minor units as the label prints them: "Tk 6800", "Tk 123.45"; in Bengali "৳6800".
QString labelTaka(qint64 minor, bool bengali);
// The label of a product row with its codes and the typed text (blank: the row's display name).
LabelData labelRowData(const LabelProductRow &row, const QString &barcode, const QString &labelCode, const QString &text,
                       bool bengali);
// The row's Bengali name in Bengali when it has one, else its name.
QString labelRowDisplayName(const LabelProductRow &row, bool bengali);
// What the preview shows before anything is ticked.
LabelData labelPreviewSample(BusinessVertical vertical, bool bengali);
// The copies a typed text stands for: its trimmed whole number (1 when it is none), within 1 to 500.
int labelCopiesFromText(const QString &text);

struct LabelSelection {
  QString productId;
  int copies = 1;
  QString name;
  LabelProductRow row;
};

}  // namespace tavro
