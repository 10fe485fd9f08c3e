/*
 * Lets the user choose which manager approves a refund, from the provider's list without the
 * user's own id. The constructor fills the picker with what the provider already holds, then
 * starts a refresh whose result goes through the same fill and retranslate. shown_ mirrors the
 * picker's rows index for index, which is how a row is turned back into a manager id. fill writes
 * bare names, so retranslate has to follow it to add the roles.
 */
#include "tavrolinde_mobile/src/screens/sales/refund_approver_field_p.h"

#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"
#include "tavrolinde_mobile/src/state/override_managers.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

RefundApproverField::RefundApproverField(ProviderContainer &container, QString selfId, std::function<void()> onChange,
                                         QWidget *parent)
    : QWidget(parent), container_(container), selfId_(std::move(selfId)), onChange_(std::move(onChange)) {
  setObjectName(QStringLiteral("refund-approver-field"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  note_ = saleActionText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  note_->setObjectName(QStringLiteral("refund-approver-note"));
  note_->setWordWrap(true);
  column->addWidget(note_);
  caption_ = saleActionText(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, this, QFont::DemiBold);
  column->addWidget(caption_);
  picker_ = new QComboBox(this);
  picker_->setObjectName(QStringLiteral("refund-approver"));
  picker_->setMinimumHeight(40);
  column->addWidget(picker_);
  // fill blocks the picker's signals, so this does not run while rows are being replaced; load
  // calls onChange_ itself.
  connect(picker_, &QComboBox::currentIndexChanged, this, [this] {
    if (onChange_) onChange_();
  });
  fill();
  retranslate();
  fireAndForget(load(), QStringLiteral("sales.refund_approvers"));
}

std::optional<QString> RefundApproverField::approverId() const {
  const int index = picker_->currentIndex();
  // QComboBox reports -1 when nothing is current, which is the case for an empty list.
  if (index < 0 || index >= shown_.size()) return std::nullopt;
  return shown_[index].id;
}

bool RefundApproverField::hasApprovers() const { return !shown_.isEmpty(); }

void RefundApproverField::retranslate() {
  const bool bn = isBengaliContext(this);
  note_->setText(trEnBn(bn, QStringLiteral("Refunds are given by a manager. The manager standing by picks their name and "
                                           "types their own PIN below."),
                        QStringLiteral("ফেরত দেন ম্যানেজার। পাশে থাকা ম্যানেজার নিজের নাম বেছে নিচে নিজের পিন দিন।")));
  caption_->setText(trEnBn(bn, QStringLiteral("Approved by"), QStringLiteral("অনুমোদনকারী")));
  // setItemText leaves the current index alone, so a language switch keeps the pick.
  for (int i = 0; i < picker_->count() && i < shown_.size(); ++i) {
    const OverrideManager &manager = shown_[i];
    // The role as staff read it ("Owner" / "মালিক"), never its code.
    picker_->setItemText(i, manager.role.isEmpty() ? manager.name
                                                   : manager.name + QStringLiteral(" · ") + roleLabel(manager.role, bn, false, true));
  }
}

QCoro::Task<void> RefundApproverField::load() {
  // The widget can be destroyed during the refresh, and the coroutine's frame does not keep it
  // alive, so self is tested before a member is touched again.
  QPointer<RefundApproverField> self(this);
  ProviderContainer *container = &container_;
  co_await container->notifier(overrideManagersProvider).refresh();
  if (!self) co_return;
  fill();
  retranslate();
  // Runs after each completed refresh, even when fill found the list unchanged.
  if (onChange_) onChange_();
}

// Keeps the pick by id, not by row: with A, B, C shown and B picked, a new list of C, B leaves B
// picked at row 1. If B is gone, the first row is picked.
void RefundApproverField::fill() {
  // Has to be read before shown_ is replaced, because approverId looks the row up there.
  const std::optional<QString> kept = approverId();
  QList<OverrideManager> managers;
  for (const OverrideManager &manager : container_.read(overrideManagersProvider)) {
    if (manager.id != selfId_) managers.append(manager);
  }
  if (managers == shown_) return;
  // clear and addItem would otherwise report index changes while the rows are half built.
  const QSignalBlocker quiet(picker_);
  shown_ = managers;
  picker_->clear();
  int pick = shown_.isEmpty() ? -1 : 0;
  for (int i = 0; i < shown_.size(); ++i) {
    picker_->addItem(shown_[i].name);
    if (kept && shown_[i].id == *kept) pick = i;
  }
  picker_->setCurrentIndex(pick);
}

}  // namespace tavro
