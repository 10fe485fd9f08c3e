// The candidate picker and the pack step of a scanned line, driven offscreen through their keys in a host
// that holds the line as the review does: picks adopt the product, "It’s per pack" converts the line and
// "Undo" takes it back, the confirmation toggles; the texts in English and Bengali.
#include "tavrolinde_mobile/src/widgets/invoice_scan_pack_step.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_pack_step_test {

using receiving_test::ReceivingRig;

// Builds a candidate without a baseUom or a uomHierarchyJson. Leaving generic out gives no generic
// name at all, while passing QString() gives one that is present but empty. The picker test passes
// QString() to see that the name then stands alone. The form is fixed to tablet, and pick()
// carries it into the row's packFacts.
InvoiceMatchCandidateDto packCandidate(const char *id, const char *name, double confidence, std::optional<QString> generic = std::nullopt,
                                       std::optional<qint64> packSize = std::nullopt) {
  InvoiceMatchCandidateDto candidate;
  candidate.productId = QString::fromLatin1(id);
  // The name is read as UTF-8 because the Bengali test passes a Bengali name. The Latin-1 reading
  // used for the id would garble it.
  candidate.name = QString::fromUtf8(name);
  candidate.confidence = confidence;
  candidate.genericName = std::move(generic);
  candidate.packSize = packSize;
  candidate.dosageForm = QStringLiteral("tablet");
  return candidate;
}

// One review line: its picker and pack step, rebuilt from the row after every callback, as the line card does.
class ScanLineHost : public QWidget {
 public:
  // The parameter hides the member of the same name. After the move in the initializer list, plain
  // "row" in this body means the emptied parameter, so the step callbacks write this->row.
  // pickerInputs() and stepInputs() are methods and read the member.
  ScanLineHost(InvoiceScanGridRow row, QWidget *parent) : QWidget(parent), row(std::move(row)) {
    auto *column = new QVBoxLayout(this);
    // A pick ends in refresh(), which uses both picker and step. The step pointer is set further
    // down, so the picker must not report before this constructor is done.
    picker = new InvoiceScanCandidatePicker(pickerInputs(), [this](const InvoiceMatchCandidateDto &c) { pick(c); }, this);
    column->addWidget(picker);
    InvoiceScanPackStep::Callbacks callbacks;
    // Records the factor exactly as the step reported it, then converts the held row. With a
    // factor of 10, 3 at 54000 becomes 30 at 5400, and refresh() shows the result.
    callbacks.onApply = [this](qint64 factor) {
      applied.append(factor);
      this->row = applyScanPackFactor(this->row, factor);
      refresh();
    };
    callbacks.onUndo = [this] {
      this->row = undoScanPackConversion(this->row);
      refresh();
    };
    // Each report is recorded, so a widget that reported on a mere setInputs() would leave an
    // extra entry in acks. The box follows the row's packConfirmed, which comes back through
    // stepInputs().
    callbacks.onAcknowledge = [this](bool value) {
      acks.append(value);
      this->row.packConfirmed = value;
      refresh();
    };
    step = new InvoiceScanPackStep(stepInputs(), callbacks, this);
    column->addWidget(step);
    column->addStretch(1);
  }
  // The values are matched to the struct's fields by position, so their order must follow its
  // declaration. productId decides which candidate is highlighted, and it changes as soon as a
  // pick is adopted.
  InvoiceScanCandidatePickerInputs pickerInputs() const {
    return {row.rowKey, row.candidates, row.productId, row.preselect, row.lead, enabled};
  }
  // Collects what the step needs from the row as it stands now. Quantity, cost and confirmation
  // come from the row even when the basis is fixed, so a test can change the quantity under an
  // unchanged conflict.
  InvoiceScanPackStepInputs stepInputs() const {
    InvoiceScanPackStepInputs inputs;
    inputs.rowKey = row.rowKey;
    // A fixed basis wins over the row's own and stays in force after a conversion or a new row,
    // until a test sets another.
    inputs.basis = basis ? *basis : row.packBasis();
    inputs.applied = row.appliedConversion;
    inputs.quantity = row.qty;
    inputs.unitCostMinor = row.rateMinor;
    // A row without packFacts has no dosage form either, and the optional must be checked before
    // it is read.
    inputs.dosageForm = row.packFacts ? row.packFacts->dosageForm : std::nullopt;
    inputs.acknowledged = row.packConfirmed;
    inputs.enabled = enabled;
    return inputs;
  }
  void refresh() {
    picker->setInputs(pickerInputs());
    step->setInputs(stepInputs());
  }
  // What the line card does with a pick: the conversion taken back, the product adopted, the confirmation
  // and the free quantity cleared, and the pack converted at once when it now agrees.
  void pick(const InvoiceMatchCandidateDto &candidate) {
    // Recorded before anything is changed, so a press on the product already chosen counts as
    // well.
    picks.append(candidate.productId);
    // The old conversion must go first. A line already converted from 3 to 30 by a pack of 10
    // would otherwise be multiplied again for the new product and end at 300.
    row = undoScanPackConversion(row);
    row.productId = candidate.productId;
    row.productName = candidate.name;
    row.confidence = candidate.confidence;
    // packBasis() below judges the row by these facts, so they have to be those of the new product
    // before it is asked.
    row.packFacts = ScanPackProduct{candidate.packSize, candidate.baseUom, candidate.dosageForm, candidate.uomHierarchyJson};
    // Cleared before the conversion below and not after it: converting an agreeing pack leaves the
    // line confirmed, and clearing later would wipe that out.
    row.packConfirmed = false;
    row.freeQty.reset();
    // The basis is asked again on the changed row. An invoice printing 10's and a product holding
    // 10 agree, so 3 becomes 30 without a question. A candidate with no pack size does not get
    // here with an agreeing basis, and its line keeps its quantity.
    if (row.packBasis().kind == ScanPackBasisKind::agree) row = applyScanPackFactor(row, row.packBasis().printedCount);
    refresh();
  }

  InvoiceScanGridRow row;
  std::optional<ScanPackBasis> basis;  // a fixed basis instead of the row's own
  bool enabled = true;
  // Both widgets are created with the host as parent, so Qt deletes them together with it.
  InvoiceScanCandidatePicker *picker;
  InvoiceScanPackStep *step;
  QList<QString> picks;
  QList<qint64> applied;
  QList<bool> acks;
};

// The rate is in minor units, so 54000 reads as Tk 540.00. The row has a product that holds 10 but
// no packText, which is what makes the step ask whether the rate is per pack or per piece.
InvoiceScanGridRow packRow(qint64 qty, qint64 rate, std::optional<QString> form = QStringLiteral("tablet")) {
  InvoiceScanGridRow row;
  row.rowKey = QStringLiteral("row-1");
  row.extractedName = QStringLiteral("NAPA 500MG TAB");
  row.productId = QStringLiteral("prd_napa");
  row.qty = qty;
  row.rateMinor = rate;
  // Filled by position: pack size, base unit, dosage form, unit hierarchy. Passing std::nullopt as
  // the form makes the texts speak of pieces.
  row.packFacts = ScanPackProduct{10, std::nullopt, std::move(form), std::nullopt};
  return row;
}

// Builds a conflict directly, without a row that leads to it. Stored and offered counts are
// separate because the kinds differ: disagree is given both, noFactor only an offered one, and
// measure neither.
ScanPackBasis conflictBasis(ScanPackConflict conflict, qint64 printed, std::optional<qint64> stored, std::optional<qint64> offered) {
  ScanPackBasis basis;
  basis.kind = ScanPackBasisKind::conflict;
  basis.conflict = conflict;
  basis.printedCount = printed;
  basis.printedText = QStringLiteral("%1's").arg(printed);
  basis.productCount = stored;
  basis.offeredCount = offered;
  return basis;
}

class InvoiceScanPackStepTest : public ::testing::Test {
 protected:
  // Shows one line in the rig and keeps it in host. A second call within a test points host at the
  // new line, so pointers taken from the earlier one should not be used again.
  ScanLineHost *open(InvoiceScanGridRow row, std::optional<ScanPackBasis> basis = std::nullopt, bool bn = false) {
    host = rig.show([&](QWidget *parent) {
      // The row is moved out here, so this builder can serve a single call.
      auto *made = new ScanLineHost(std::move(row), parent);
      // The constructor has already filled the step from the row's own basis. The fixed one takes
      // effect only through the refresh() that follows.
      made->basis = basis;
      made->refresh();
      return made;
    }, {640, 700}, bn);
    return host;
  }
  QString text(const QString &name) { return rig.textOf(name); }

  ReceivingRig rig;
  ScanLineHost *host = nullptr;
};

TEST_F(InvoiceScanPackStepTest, ThePickerShowsItsLeadAndConfidencesAndReportsEveryPress) {
  InvoiceScanGridRow row = packRow(3, 54000);
  row.candidates = {packCandidate("prd_napa", "Napa 500", 0.5, QStringLiteral("Paracetamol")), packCandidate("prd_ace", "Ace 500", 0.375, QString())};
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true halves. Rounding to the even
  // neighbour would give 12 for the lead, so the expected 13% tells the two ways of rounding
  // apart.
  row.lead = 0.125;
  open(row);
  EXPECT_EQ(text(QStringLiteral("invoice-scan-candidates-lead-row-1")), QStringLiteral("lead 13%"));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-candidates-status-row-1")), QStringLiteral("Too close to call — pick the right one"));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-candidate-row-1-prd_napa-confidence")), QStringLiteral("50%"));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-candidate-row-1-prd_ace-confidence")), QStringLiteral("38%")) << "halves away from zero";
  EXPECT_EQ(rig.find<LineCappedLabel>(QStringLiteral("invoice-scan-candidate-row-1-prd_napa-name"))->text(), QStringLiteral("Napa 500 · Paracetamol"));
  EXPECT_EQ(rig.find<LineCappedLabel>(QStringLiteral("invoice-scan-candidate-row-1-prd_ace-name"))->text(), QStringLiteral("Ace 500"));
  // packRow() sets prd_napa as the product, so Napa is highlighted before anything is pressed.
  EXPECT_TRUE(rig.find<QPushButton>(QStringLiteral("invoice-scan-candidate-row-1-prd_napa"))->property("selected").toBool());
  rig.click(QStringLiteral("invoice-scan-candidate-row-1-prd_ace"));
  // The second press meets a candidate that is already the row's product. It must be reported
  // again and not swallowed.
  rig.click(QStringLiteral("invoice-scan-candidate-row-1-prd_ace"));
  EXPECT_EQ(host->picks, (QList<QString>{QStringLiteral("prd_ace"), QStringLiteral("prd_ace")})) << "the selected one too";
  // The button is looked up anew at every check, so the wait holds whether the picker keeps its
  // buttons or makes new ones after a pick.
  ASSERT_TRUE(rig.settleUntil([&] {
    return rig.find<QPushButton>(QStringLiteral("invoice-scan-candidate-row-1-prd_ace"))->property("selected").toBool();
  }));
  EXPECT_TRUE(rig.find<QPushButton>(QStringLiteral("invoice-scan-candidate-row-1-prd_ace"))->property("selected").toBool());
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("invoice-scan-candidate-row-1-prd_napa"))->property("selected").toBool());
}

TEST_F(InvoiceScanPackStepTest, ADisabledPickerKeepsItsHighlightAndAnEmptyOneShowsNothing) {
  InvoiceScanGridRow row = packRow(3, 54000);
  row.candidates = {packCandidate("prd_napa", "Napa 500", 0.9)};
  // preselect is set while lead stays empty, so the status text and the percentage are shown to
  // depend on different fields.
  row.preselect = true;
  open(row);
  EXPECT_EQ(text(QStringLiteral("invoice-scan-candidates-status-row-1")), QStringLiteral("Auto-matched — clear lead over the runner-up"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("invoice-scan-candidates-lead-row-1")), nullptr) << "no lead, no percentage";
  host->enabled = false;
  host->refresh();
  auto *button = rig.find<QPushButton>(QStringLiteral("invoice-scan-candidate-row-1-prd_napa"));
  EXPECT_FALSE(button->isEnabled());
  EXPECT_TRUE(button->property("selected").toBool());
  // Qt gives a disabled button no click, so the pick list stays empty although the button still
  // carries its highlight.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(host->picks.isEmpty());
  host->row.candidates.clear();
  host->refresh();
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-candidates-row-1")) == nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-candidates-row-1")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-candidates-status-row-1")), nullptr);
}

TEST_F(InvoiceScanPackStepTest, AnUnstatedPackAsksAndPerPackConvertsTheLine) {
  // 3 x 54000 is 162000, or Tk 1,620.00, whether the 3 are packs or tablets. Per pack the rate is
  // divided by 10, giving 30 tablets at Tk 54.00.
  open(packRow(3, 54000));
  EXPECT_TRUE(text(QStringLiteral("invoice-scan-pack-question-row-1"))
                  .startsWith(QStringLiteral("Is this per pack or per tablet? This invoice prints no pack column, and this product is stored "
                                             "10 tablets to a pack. Both readings come to the same Tk 1,620.00 on the line")));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-pack-read-pack-row-1")), QStringLiteral("Per pack: 3 x Tk 540.00 = 30 tablets at Tk 54.00 each"));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-pack-read-piece-row-1")), QStringLiteral("Per tablet: 3 tablets at Tk 540.00 each"));
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("invoice-scan-pack-choose-piece-row-1"))->text(), QStringLiteral("It’s per tablet"));
  EXPECT_GE(rig.find<QPushButton>(QStringLiteral("invoice-scan-pack-choose-pack-row-1"))->height(), 48);
  rig.click(QStringLiteral("invoice-scan-pack-choose-pack-row-1"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-pack-applied-text-row-1")) != nullptr; }));
  // The factor is the product's stored pack size, as the invoice printed none.
  EXPECT_EQ(host->applied, QList<qint64>{10});
  EXPECT_EQ(host->row.qty, 30);
  EXPECT_EQ(host->row.rateMinor, 5400);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-pack-unstated-row-1")), nullptr);
  EXPECT_EQ(text(QStringLiteral("invoice-scan-pack-applied-text-row-1")),
            QStringLiteral("Converted from the invoice’s packs: 3 x 10 = 30 tablets at Tk 54.00 each"));
  rig.click(QStringLiteral("invoice-scan-pack-undo-row-1"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-pack-unstated-row-1")) != nullptr; }));
  // Undo must bring back the exact figures from before the conversion, since a later answer starts
  // from them again.
  EXPECT_EQ(host->row.qty, 3);
  EXPECT_EQ(host->row.rateMinor, 54000);
  EXPECT_FALSE(host->row.packConfirmed);
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-pack-unstated-row-1")), nullptr) << "the question again";
  // Answering per tablet leaves quantity and rate alone and only reports a confirmation. The basis
  // is therefore still unstated, and the question panel has no reason to go.
  rig.click(QStringLiteral("invoice-scan-pack-choose-piece-row-1"));
  EXPECT_TRUE(rig.settleUntil([&] { return !host->acks.isEmpty(); }));
  EXPECT_EQ(host->acks, QList<bool>{true});
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-pack-unstated-row-1")), nullptr) << "the panel stays; only the line is confirmed";
}

TEST_F(InvoiceScanPackStepTest, TheReadingsDropTheRemainderAndSpeakOfPiecesWithoutAForm) {
  // 1005 divided by 10 is 100.5, and the half is dropped to give Tk 1.00. Thirty pieces at that
  // rate make 3000 against the 3015 of the line, so a rate that does not divide evenly shifts the
  // shown total.
  open(packRow(3, 1005, std::nullopt));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-pack-read-pack-row-1")), QStringLiteral("Per pack: 3 x Tk 10.05 = 30 pieces at Tk 1.00 each"));
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("invoice-scan-pack-choose-piece-row-1"))->text(), QStringLiteral("It’s per piece"));
}

TEST_F(InvoiceScanPackStepTest, ConflictsExplainThemselvesAndOfferTheirFactor) {
  // Disagree: the invoice prints 10, the record says 12; 5 is no whole number of packs of 12.
  open(packRow(5, 6000), conflictBasis(ScanPackConflict::disagree, 10, 12, 12));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-pack-conflict-text-row-1")),
            QStringLiteral("The invoice prints 10's (10 to a pack) but this product is stored 12 to a pack. Nothing was converted — "
                           "the Qty and rate below count single tablets."));
  // Stops the test here if the panel is absent, as the warning and the button used next belong to
  // it.
  ASSERT_NE(rig.visible(QStringLiteral("invoice-scan-pack-fix-row-1")), nullptr);
  EXPECT_TRUE(rig.textOf(QStringLiteral("grn-line-qty-pack-warning")).contains(QStringLiteral("12"))) << "the warning speaks of packs of 12";
  rig.click(QStringLiteral("grn-line-qty-pack-fix"));
  // The factor is the offered count of 12, not the 10 the invoice prints.
  EXPECT_EQ(host->applied, QList<qint64>{12});

  // A new row also drops the conversion the click just applied. The fixed conflict stays, and 24
  // is 2 x 12, so there is nothing left to fix but still something to confirm.
  host->row = packRow(24, 6000);
  host->refresh();
  // A panel that is new to the line shows on a later turn of the event loop.
  EXPECT_TRUE(rig.settleUntil([&] {
    // Both conditions are awaited together, because the fix panel may be gone before the
    // confirmation is shown.
    return rig.visible(QStringLiteral("invoice-scan-pack-fix-row-1")) == nullptr && rig.visible(QStringLiteral("invoice-scan-pack-ack-row-1")) != nullptr;
  }));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-pack-fix-row-1")), nullptr) << "24 is two whole packs";
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-pack-ack-row-1")), nullptr);

  host->basis = conflictBasis(ScanPackConflict::measure, 100, std::nullopt, std::nullopt);
  // The quantity goes back to 5 so that the missing fix button is due to the measure having no
  // factor, and not to a count of whole packs.
  host->row = packRow(5, 6000);
  host->refresh();
  EXPECT_TRUE(rig.settleUntil([&] {
    return text(QStringLiteral("invoice-scan-pack-conflict-text-row-1")).startsWith(QStringLiteral("This product’s pack figure measures"));
  }));
  EXPECT_TRUE(text(QStringLiteral("invoice-scan-pack-conflict-text-row-1")).startsWith(QStringLiteral("This product’s pack figure measures")));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-pack-fix-row-1")), nullptr) << "a measure offers no factor";
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-pack-ack-row-1")), nullptr);

  host->basis = conflictBasis(ScanPackConflict::noFactor, 10, std::nullopt, 10);
  // Emptied so that the comparison at the end sees only the factor from this last conflict and not
  // the earlier 12.
  host->applied.clear();
  host->refresh();
  EXPECT_TRUE(rig.settleUntil([&] {
    // The button is awaited along with the text because it is pressed next.
    return text(QStringLiteral("invoice-scan-pack-conflict-text-row-1")).contains(QStringLiteral("this product has no pack size on record")) &&
           rig.visible(QStringLiteral("grn-line-qty-pack-fix")) != nullptr;
  }));
  EXPECT_TRUE(text(QStringLiteral("invoice-scan-pack-conflict-text-row-1")).contains(QStringLiteral("this product has no pack size on record")));
  rig.click(QStringLiteral("grn-line-qty-pack-fix"));
  EXPECT_EQ(host->applied, QList<qint64>{10}) << "the printed count";
}

TEST_F(InvoiceScanPackStepTest, TheConfirmationTogglesByItsBoxAndByItsRow) {
  // 24 is two whole packs of 12, so the confirmation shows without a fix button beside it.
  open(packRow(24, 6000), conflictBasis(ScanPackConflict::disagree, 10, 12, 12));
  const QString box = QStringLiteral("invoice-scan-pack-ack-row-1-box");
  rig.click(box);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.find<QCheckBox>(box)->isChecked(); }));
  EXPECT_TRUE(rig.find<QCheckBox>(box)->isChecked());
  rig.click(box);
  EXPECT_TRUE(rig.settleUntil([&] { return !rig.find<QCheckBox>(box)->isChecked(); }));
  EXPECT_FALSE(rig.find<QCheckBox>(box)->isChecked());
  // Pressed on the row widget and not on its box. The box was just cleared, so this third report
  // must be true.
  QTest::mouseClick(rig.find<QWidget>(QStringLiteral("invoice-scan-pack-ack-row-1")), Qt::LeftButton, {}, QPoint(300, 24));
  EXPECT_TRUE(rig.settleUntil([&] { return host->acks.size() == 3; }));
  EXPECT_EQ(host->acks, (QList<bool>{true, false, true}));
  EXPECT_TRUE(rig.find<QCheckBox>(box)->isChecked());
  EXPECT_GE(rig.find<QWidget>(QStringLiteral("invoice-scan-pack-ack-row-1"))->height(), 48);
  host->enabled = false;
  host->refresh();
  // A plain wait, since no visible change is expected that a condition could watch for.
  rig.settle(10);
  QTest::mouseClick(rig.find<QWidget>(QStringLiteral("invoice-scan-pack-ack-row-1")), Qt::LeftButton, {}, QPoint(300, 24));
  EXPECT_EQ(host->acks.size(), 3) << "nothing while the screen confirms";
}

// The language switched while a conflict shows: its texts turn, the confirmation given and the focus on its box stay.
TEST_F(InvoiceScanPackStepTest, ALanguageSwitchRetellsTheConflictAndKeepsTheConfirmationAndTheFocus) {
  struct RestoreLocale {
    // The locale is taken when the object is made and set again by its destructor, also when an
    // ASSERT leaves the test early. Otherwise later tests would run in Bengali.
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  open(packRow(5, 6000), conflictBasis(ScanPackConflict::disagree, 10, 12, 12));
  const QString box = QStringLiteral("invoice-scan-pack-ack-row-1-box");
  rig.click(box);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QCheckBox>(box)->isChecked(); }));
  rig.find<QCheckBox>(box)->setFocus(Qt::OtherFocusReason);
  // No refresh() follows, so the step has to retell its texts by itself when the language changes.
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_TRUE(rig.settleUntil([&] { return text(QStringLiteral("invoice-scan-pack-conflict-text-row-1")).startsWith(QStringLiteral("চালানে লেখা")); }));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-pack-conflict-text-row-1")),
            QStringLiteral("চালানে লেখা 10's (প্রতি প্যাকে ১০), কিন্তু এই পণ্যটি প্রতি প্যাকে ১২ হিসেবে সংরক্ষিত। কিছুই রূপান্তর করা হয়নি — "
                           "নিচের পরিমাণ ও দর একক ট্যাবলেট হিসেবে গণনা হবে।"));
  EXPECT_TRUE(rig.find<QCheckBox>(box)->isChecked()) << "the confirmation is the host's and stays";
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  // Compared by name and not by pointer, so the check holds even if the box is made anew, as long
  // as the focus ends on it.
  EXPECT_EQ(QApplication::focusWidget()->objectName(), box);
  EXPECT_EQ(host->acks, QList<bool>{true}) << "the switch reports nothing";
}

TEST_F(InvoiceScanPackStepTest, NothingShowsWithoutAQuestionAndAfterUndoingAnAgreeingPack) {
  InvoiceScanGridRow none = packRow(3, 54000);
  // Without packFacts there is no pack size to ask about, and the whole step stays hidden.
  none.packFacts.reset();
  open(none);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-pack-step-row-1")), nullptr);

  // The invoice prints 10's and the picked product holds 10: converted at once, and undone to nothing.
  InvoiceScanGridRow agree = packRow(3, 54000);
  // The row starts without product and facts, so its pack cannot agree with anything until the
  // pick brings in a product holding 10.
  agree.packFacts.reset();
  agree.productId.reset();
  agree.packText = QStringLiteral("10's");
  agree.candidates = {packCandidate("prd_napa", "Napa 500", 0.8, std::nullopt, 10)};
  open(agree);
  rig.click(QStringLiteral("invoice-scan-candidate-row-1-prd_napa"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-pack-applied-text-row-1")) != nullptr; }));
  EXPECT_EQ(host->row.qty, 30);
  EXPECT_TRUE(host->row.packConfirmed);
  // The text repeats the pack as printed, 10's, where a line without packText shows the bare
  // factor.
  EXPECT_EQ(text(QStringLiteral("invoice-scan-pack-applied-text-row-1")),
            QStringLiteral("Converted from the invoice’s packs: 3 x 10's = 30 tablets at Tk 54.00 each"));
  rig.click(QStringLiteral("invoice-scan-pack-undo-row-1"));
  // After the undo the basis still agrees, and an agreeing pack asks nothing. So the step
  // disappears, unlike the unstated case, where the question returns.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-pack-step-row-1")) == nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-pack-step-row-1")), nullptr);
}

TEST_F(InvoiceScanPackStepTest, BengaliWritesBengaliDigitsAndBengaliMoney) {
  InvoiceScanGridRow row = packRow(3, 54000);
  row.candidates = {packCandidate("prd_napa", "নাপা ৫০০", 0.5)};
  row.lead = 0.125;
  open(row, std::nullopt, true);
  EXPECT_EQ(text(QStringLiteral("invoice-scan-candidates-lead-row-1")), QStringLiteral("ব্যবধান ১৩%"));
  EXPECT_EQ(text(QStringLiteral("invoice-scan-candidate-row-1-prd_napa-confidence")), QStringLiteral("৫০%"));
  const QString reading = text(QStringLiteral("invoice-scan-pack-read-pack-row-1"));
  // Only the start and the end of the reading are fixed here. The word for the unit in between is
  // left open, and the full text is printed on failure.
  EXPECT_TRUE(reading.startsWith(QStringLiteral("প্যাক প্রতি: ৩ x ৳৫৪০.০০ = ৩০ "))) << reading.toStdString();
  EXPECT_TRUE(reading.endsWith(QStringLiteral(", প্রতিটি ৳৫৪.০০"))) << reading.toStdString();
  EXPECT_TRUE(text(QStringLiteral("invoice-scan-pack-question-row-1")).contains(QStringLiteral("৳১,৬২০.০০")));
}

}  // namespace tavro::invoice_scan_pack_step_test
