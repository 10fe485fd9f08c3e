/*
 * Offers the active branches in a combo box and works out which branch applies. Nothing here
 * listens for changes: the owner calls rebuild() after the branches or the language change, and
 * the picker stays hidden until the first such call. A hand-made pick lives in overrideId_ and not
 * in the combo, so it survives the rebuilding, and selection() puts it before the signed-in
 * branch.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_branch_picker_p.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_form_texts_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

IntakeBranchPicker::IntakeBranchPicker(ProviderContainer &container, IntakeFormTexts &texts, std::function<void()> onPicked, QWidget *parent)
    : QWidget(parent), container_(container), texts_(texts), onPicked_(std::move(onPicked)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Nothing to show until the branches are read: no room taken in the form either.
  hide();
}

void IntakeBranchPicker::rebuild() {
  const bool bn = texts_.bengali();
  // Deletion is deferred so that a rebuild started from the combo's own signal does not destroy
  // the sender. Until then the old view is hidden, or it would show beside the new one. The combo
  // is a child of the view and goes with it, so both pointers are cleared.
  if (view_) {
    view_->hide();
    view_->deleteLater();
    view_ = nullptr;
    combo_ = nullptr;
  }
  // Hidden first, so the early returns below leave no empty room in the form.
  setVisible(false);
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(BranchesQuery{}));
  const auto caption = [this, bn] {
    return entryText(trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")), kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this);
  };
  // Only a first load shows the waiting text; a reload that still holds earlier branches goes on
  // to the list.
  if (value.isLoading() && !value.hasValue()) {
    setVisible(true);
    view_ = new QWidget(this);
    view_->setObjectName(QStringLiteral("tradein-branch-loading"));
    auto *column = new QVBoxLayout(view_);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(caption());
    column->addWidget(entryText(trEnBn(bn, QStringLiteral("Loading branches…"), QStringLiteral("শাখা লোড হচ্ছে…")), kitTextTheme().bodyMedium,
                                ColorToken::fgMuted, QString(), view_));
    layout()->addWidget(view_);
    return;
  }
  // An error hides the picker even if an older value is still held.
  if (value.hasError() || !value.hasValue()) return;
  QList<Branch> active;
  for (const Branch &branch : value.value().branches) {
    if (branch.isActive) active.append(branch);
  }
  if (active.isEmpty()) return;
  setVisible(true);
  view_ = new QWidget(this);
  auto *column = new QVBoxLayout(view_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(caption());
  combo_ = new QComboBox(view_);
  combo_->setObjectName(QStringLiteral("tradein-branch-dropdown"));
  combo_->setPlaceholderText(trEnBn(bn, QStringLiteral("Select branch"), QStringLiteral("একটি শাখা বাছুন")));
  combo_->setMinimumHeight(36);
  for (const Branch &branch : active) {
    combo_->addItem(branch.name, branch.id);
    combo_->setItemData(combo_->count() - 1, QStringLiteral("tradein-branch-option-") + branch.id, Qt::AccessibleDescriptionRole);
  }
  const std::optional<QString> selected = selection();
  // findData gives -1 when the selected id is not among the active branches, which shows the
  // placeholder, as having no selection does.
  combo_->setCurrentIndex(selected ? combo_->findData(*selected) : -1);
  const QPointer<IntakeBranchPicker> self(this);
  // `activated` follows the user's choice and not setCurrentIndex, so a rebuild never counts as a
  // pick. Choosing the entry already shown does count, and fixes that branch as the override.
  connect(combo_, &QComboBox::activated, this, [self](int index) {
    if (!self || !self->combo_ || index < 0) return;
    self->overrideId_ = self->combo_->itemData(index).toString();
    self->onPicked_();
  });
  column->addWidget(combo_);
  layout()->addWidget(view_);
}

// An override is returned as it stands, even before the branches are loaded. Without one, the
// signed-in branch must be found active in the loaded list: if it is "b1" and "b1" is inactive or
// not listed, the result is empty.
std::optional<QString> IntakeBranchPicker::selection() const {
  if (overrideId_) return overrideId_;
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(BranchesQuery{}));
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  if (!context || !value.hasValue()) return std::nullopt;
  for (const Branch &branch : value.value().branches) {
    if (branch.isActive && branch.id == context->branchId) return branch.id;
  }
  return std::nullopt;
}

}  // namespace tavro
