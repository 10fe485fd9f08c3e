/*
 * Draws the antibiotic and prescription registers with one widget class, whose kind picks the
 * object names, the icon and text of an empty list, and the sheet a row opens. The owner pushes
 * each provider value into showValue, which shows a failure, a wait, an empty panel or one card
 * per entry from rowOf. The tab stores no snapshot: each card's handler carries its own copy of
 * the entry. Both sheets take their rows from dispenseSheetRows.
 */
#include "tavrolinde_mobile/src/screens/compliance/dispense_register_tabs.h"
#include "tavrolinde_mobile/src/screens/compliance/dispense_register_tabs_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>
#include <QVBoxLayout>

namespace tavro {

// Used by the row's pill and by the first line of the sheet, so the two cannot differ in wording.
QString rxPillText(bool hasRx, bool bengali) {
  return hasRx ? trEnBn(bengali, QStringLiteral("With Rx"), QStringLiteral("প্রেসক্রিপশনসহ"))
               : trEnBn(bengali, QStringLiteral("No Rx"), QStringLiteral("প্রেসক্রিপশন ছাড়া"));
}

Pill *rxPill(bool hasRx, QWidget *parent) {
  auto *pill = new Pill(rxPillText(hasRx, isBengaliContext(parent)), hasRx ? ColorToken::success : ColorToken::warning, parent);
  pill->setObjectName(QStringLiteral("register-rx-pill"));
  return pill;
}

QList<DetailRow> dispenseSheetRows(const RxRegisterEntry &entry, const QWidget *context) {
  const bool bn = isBengaliContext(context);
  QList<DetailRow> rows{
      {QStringLiteral("Rx"), rxPillText(entry.hasRx, bn)},
      {trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")), registerQtyText(entry.qty, entry.uom, bn)},
      {trEnBn(bn, QStringLiteral("Date"), QStringLiteral("তারিখ")), registerDayTime(entry.dispensedAt, context)},
  };
  // Leaves out a missing value and an empty one alike, but keeps a string of blanks. With a
  // prescriber name, an empty registration number and nothing else set, the sheet has four rows:
  // the three fixed ones and the prescriber.
  const auto add = [&rows](const QString &label, const std::optional<QString> &value) {
    if (value && !value->isEmpty()) rows.append({label, *value});
  };
  add(trEnBn(bn, QStringLiteral("Customer"), QStringLiteral("গ্রাহক")), entry.customerName);
  add(trEnBn(bn, QStringLiteral("Prescriber"), QStringLiteral("প্রেসক্রাইবার")), entry.prescriberName);
  add(QStringLiteral("BMDC"), entry.prescriberRegNo);
  add(trEnBn(bn, QStringLiteral("Pharmacist on duty"), QStringLiteral("ডিউটিতে ফার্মাসিস্ট")), entry.pharmacistOnDuty);
  add(trEnBn(bn, QStringLiteral("Override"), QStringLiteral("ওভাররাইড")), entry.overrideReason);
  return rows;
}

QCoro::Task<void> openAntibioticSheet(QWidget *context, AntibioticRegisterEntry entry) {
  return openDetailSheet(context, orDash(entry.drug), dispenseSheetRows(entry, context));
}

QCoro::Task<void> openRxSheet(QWidget *context, RxRegisterEntry entry) {
  return openDetailSheet(context, orDash(entry.drug), dispenseSheetRows(entry, context));
}

DispenseRegisterTab::DispenseRegisterTab(DispenseRegisterKind kind, std::function<void()> refresh, QWidget *parent)
    : QWidget(parent), kind_(kind), refresh_(std::move(refresh)) {
  // The name is set first because the body's key is made from it: the rx tab's body gets
  // "compliance-rx-tab-body".
  setObjectName(kind == DispenseRegisterKind::rx ? QStringLiteral("compliance-rx-tab") : QStringLiteral("compliance-antibiotic-tab"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  body_ = new RegisterBody(objectName() + QStringLiteral("-body"), refresh_, this);
  column->addWidget(body_);
}

// Loading wins over an old error and over an old value: a retry after a failure may have hasError
// and isLoading both true, which skips the error state and passes nullptr. value() is read only
// once hasValue has held, so the order of the branches matters.
void DispenseRegisterTab::showValue(const AsyncValue<RxRegisterSnapshot> &value) {
  const bool bn = isBengaliContext(this);
  if (value.hasError() && !value.isLoading()) {
    body_->showContent(registerErrorState(refresh_, body_));
  } else if (!value.hasValue() || value.isLoading()) {
    body_->showContent(nullptr);
  } else if (value.value().entries.isEmpty()) {
    body_->showContent(body_->emptyPanel(
        kind_ == DispenseRegisterKind::rx ? QStringLiteral("file-earmark-text") : QStringLiteral("capsule"),
        kind_ == DispenseRegisterKind::rx
            ? trEnBn(bn, QStringLiteral("No Rx dispenses yet"), QStringLiteral("এখনো কোনো প্রেসক্রিপশন ডিসপেন্স নেই"))
            : trEnBn(bn, QStringLiteral("No antibiotic dispenses yet"), QStringLiteral("এখনো কোনো অ্যান্টিবায়োটিক ডিসপেন্স নেই")),
        trEnBn(bn, QStringLiteral("Records will appear here once dispensing begins."),
               QStringLiteral("ডিসপেন্স শুরু হলে রেকর্ড এখানে দেখা যাবে।"))));
  } else {
    QList<QWidget *> rows;
    for (const RxRegisterEntry &entry : value.value().entries) rows.append(rowOf(entry));
    body_->showContent(body_->rowList(rows));
  }
}

QWidget *DispenseRegisterTab::rowOf(const RxRegisterEntry &entry) {
  const bool bn = isBengaliContext(this);
  const QPointer<DispenseRegisterTab> self(this);
  RegisterRowSetup setup;
  setup.key = kind_ == DispenseRegisterKind::rx ? QStringLiteral("rx-register-row") : QStringLiteral("antibiotic-register-row");
  setup.drug = entry.drug;
  setup.pill = rxPill(entry.hasRx, this);
  setup.facts = registerDay(entry.dispensedAt, this) + QStringLiteral(" • ") +
                trEnBn(bn, QStringLiteral("Qty "), QStringLiteral("পরিমাণ ")) + registerQtyText(entry.qty, entry.uom, bn);
  setup.customer = entry.customerName.value_or(QString());
  setup.prescriber = entry.prescriberName.value_or(QString());
  const DispenseRegisterKind kind = kind_;
  // The handler runs long after this call, so it owns what it needs: a copy of the entry, since
  // the snapshot behind the reference may be replaced, and a guarded pointer, since the tab may be
  // gone by then.
  setup.onOpen = [self, entry, kind] {
    if (!self) return;
    fireAndForget(kind == DispenseRegisterKind::rx ? openRxSheet(self, entry) : openAntibioticSheet(self, entry),
                  QStringLiteral("compliance-dispense-sheet"));
  };
  return registerRowCard(setup, this);
}

}  // namespace tavro
