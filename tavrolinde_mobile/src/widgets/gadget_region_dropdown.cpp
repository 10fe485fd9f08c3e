/*
 * Fills a combo box with "Not set" and one entry per region code, and turns a user's pick into a
 * callback. The code travels as the entry's item data and the label is mere text, so a language
 * switch rewrites the labels and leaves the choice alone. Entry 0 carries no data, and that
 * absence stands for no region both ways: setRegion falls back to it, and the pick handler turns
 * it into an empty optional.
 */
#include "tavrolinde_mobile/src/widgets/gadget_region_dropdown.h"

#include "tavrolinde_mobile/src/util/gadget_region.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace tavro {

GadgetRegionDropdown::GadgetRegionDropdown(std::optional<QString> region, OnChanged onChanged, const QString &label,
                                           const QString &key, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
  setObjectName(key + QStringLiteral("-box"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  combo_ = new QComboBox(this);
  combo_->setObjectName(key);
  combo_->addItem(trEnBn(bn, QStringLiteral("Not set"), QStringLiteral("নির্ধারিত নয়")));
  for (const QString &code : gadgetRegions()) combo_->addItem(gadgetRegionLabel(code, bn), code);
  combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  combo_->setMinimumHeight(36);
  column->addWidget(label.isEmpty() ? static_cast<QWidget *>(combo_) : entryCaptioned(label, combo_, this));
  setRegion(region);
  setChoosable(true);
  // A language switched while it shows: its choices turn to it, the one chosen kept (a caption is its owner's).
  watchLocale(this, [this] {
    const bool now = isBengaliContext(this);
    combo_->setItemText(0, trEnBn(now, QStringLiteral("Not set"), QStringLiteral("নির্ধারিত নয়")));
    // Starts at 1 because entry 0 has no code to look up.
    for (int i = 1; i < combo_->count(); ++i) combo_->setItemText(i, gadgetRegionLabel(combo_->itemData(i).toString(), now));
  });
  // activated is emitted for a user's pick and not for setCurrentIndex, so setRegion does not call
  // back.
  connect(combo_, &QComboBox::activated, this, [this](int index) {
    if (!onChanged_) return;
    const QVariant code = combo_->itemData(index);
    onChanged_(code.isValid() ? std::optional<QString>(code.toString()) : std::nullopt);
  });
}

void GadgetRegionDropdown::setRegion(const std::optional<QString> &region) {
  // findData gives -1 for a code that is not listed, which the next line turns into entry 0.
  const int index = region ? combo_->findData(*region) : 0;
  combo_->setCurrentIndex(index < 0 ? 0 : index);
}

void GadgetRegionDropdown::setChoosable(bool choosable) { combo_->setEnabled(choosable && onChanged_ != nullptr); }

}  // namespace tavro
