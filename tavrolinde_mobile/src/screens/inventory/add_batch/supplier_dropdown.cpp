/*
 * Shows a supplier list with an add button, driven entirely by props_. setProps() replaces the
 * props and apply() brings the widgets in line with them. A user's pick is only reported through
 * onChanged; unless the owner passes back a matching selectedId, the next apply() returns the box
 * to the old selection.
 */
#include "tavrolinde_mobile/src/screens/inventory/add_batch/supplier_dropdown_p.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

SupplierDropdown::SupplierDropdown(SupplierDropdownProps props, QWidget *parent) : QWidget(parent), props_(std::move(props)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(3);
  label_ = new QLabel(this);
  label_->setFont(kitFont(kitTextTheme().labelMedium));
  bindLabelColor(label_, ColorToken::fgMuted);
  column->addWidget(label_);
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  field_ = new QComboBox(this);
  // Long names are cut rather than widening the sheet.
  field_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  field_->setMinimumContentsLength(8);
  field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  field_->setMinimumHeight(40);
  row->addWidget(field_, 1);
  add_ = new QToolButton(this);
  add_->setObjectName(QStringLiteral("add-batch-add-supplier"));
  add_->setIcon(themedIcon(QStringLiteral("person-plus"), ColorToken::accentStrong, add_));
  add_->setIconSize(QSize(20, 20));
  add_->setFixedSize(40, 40);
  bindStyleSheet(add_, [](const ViraroziColors &colors) {
    return QStringLiteral("QToolButton#add-batch-add-supplier { background: %1; border: none; border-radius: 10px; }"
                          "QToolButton#add-batch-add-supplier:disabled { background: %2; }")
        .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::surfaceSunken));
  });
  row->addWidget(add_);
  column->addLayout(row);
  // activated fires for a user's choice, not for setCurrentIndex(), so apply() does not report its
  // own selection. The first entry carries no data, which makes its QVariant null and the reported
  // id none.
  connect(field_, &QComboBox::activated, this, [this](int index) {
    const QVariant id = field_->itemData(index);
    const std::optional<QString> chosen = id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
    // The callback is copied before the call: it may lead to setProps(), which replaces props_ and
    // the function stored there.
    if (const auto onChanged = props_.onChanged) onChanged(chosen);
  });
  connect(add_, &QToolButton::clicked, this, [this] {
    if (const auto onAdd = props_.onAdd) onAdd();
  });
  apply();
}

void SupplierDropdown::setProps(SupplierDropdownProps props) {
  props_ = std::move(props);
  apply();
}

// Also runs at the end of the constructor, so the first display and later updates take the same
// path.
void SupplierDropdown::apply() {
  const bool bn = props_.bengali;
  label_->setText(trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")));
  field_->setAccessibleName(label_->text());
  add_->setToolTip(trEnBn(bn, QStringLiteral("Add supplier"), QStringLiteral("সরবরাহকারী যোগ করুন")));
  add_->setAccessibleName(add_->toolTip());
  // Rebuilding and reselecting below would otherwise emit index-change signals; the blocker holds
  // until the function returns.
  const QSignalBlocker quiet(field_);
  // The entries are rebuilt only when what they show changes, so an open list is not reset by the sheet's
  // other edits.
  if (field_->count() == 0 || props_.suppliers != shownSuppliers_ || bn != shownBengali_) {
    field_->clear();
    field_->addItem(trEnBn(bn, QStringLiteral("— None —"), QStringLiteral("— কোনোটি নয় —")));
    for (const SupplierDto &supplier : props_.suppliers) {
      field_->addItem(supplier.name, supplier.id);
      // The full name stays readable as a tooltip where the entry is cut.
      field_->setItemData(field_->count() - 1, supplier.name, Qt::ToolTipRole);
    }
    shownSuppliers_ = props_.suppliers;
    shownBengali_ = bn;
  }
  // Suppliers start at index 1, after "None". With suppliers a and b, selecting b finds 2; an id
  // not in the list finds -1 and falls back to 0.
  const int found = props_.selectedId ? field_->findData(*props_.selectedId) : -1;
  field_->setCurrentIndex(found > 0 ? found : 0);
  // The object name follows the requested id, even when that id is not in the list and "None" is
  // displayed.
  field_->setObjectName(QStringLiteral("add-batch-supplier-") + props_.selectedId.value_or(QStringLiteral("_none")));
  field_->setEnabled(props_.enabled);
  add_->setEnabled(props_.enabled);
}

}  // namespace tavro
