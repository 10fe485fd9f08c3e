// The owner-defined variants sheet opened over a themed window for a gadget workspace whose product creates
// go to a loopback server: helpers to name options, add values, type into rows and read what shows.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_sheet_p.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/tavrolinde_mobile/screens/product_add_test_support.h"

#include <QToolButton>

namespace tavro::gadget_define_test {

using namespace product_add_test;

// Row keys carry JSON text that starts with a brace, so tests can write them as plain UTF-8
// literals.
inline QString rowKey(const char *json) { return QString::fromUtf8(json); }

class DefineSheetFixture : public ProductAddFixture {
 protected:
  void SetUp() override {
    ProductAddFixture::SetUp();
    setVertical(BusinessVertical::gadget);
  }

  static OwnerGadgetVariantBase baseNamed(const QString &name, std::optional<QString> sku = std::nullopt) {
    OwnerGadgetVariantBase base;
    base.name = name;
    base.skuBase = std::move(sku);
    return base;
  }

  // Shows an empty page, starts the sheet over it without waiting for its answer, lets events run
  // and returns the sheet, or null if none shows. The coroutine stays suspended while the sheet is
  // open, so closed and result change only later, as the test drives the sheet.
  GadgetDefineSheet *openSheet(OwnerGadgetVariantBase base, GadgetDefineVariantsOptions options = {}, bool bengali = false,
                               QSize size = {960, 1100}, Brightness brightness = Brightness::light) {
    QWidget *page = show([](QWidget *parent) { return new QWidget(parent); }, size, bengali, brightness);
    // Cleared before the sheet starts, so a second opening in one test cannot be judged by the
    // first one's answer.
    closed = false;
    result.reset();
    fireAndForget(runSheet(page, std::move(base), std::move(options)), QStringLiteral("define-sheet-test"));
    settle(60);
    return sheet();
  }

  // Base and options are taken by value, so they live in the coroutine's frame after openSheet has
  // returned. The page is a bare pointer and has to outlive the sheet.
  QCoro::Task<void> runSheet(QWidget *page, OwnerGadgetVariantBase base, GadgetDefineVariantsOptions options) {
    const std::optional<int> answer = co_await showGadgetDefineVariantsSheet(
        page, std::move(base), container->read(productActionsControllerProvider), std::move(options));
    // Stored before closed is raised, so a test that sees closed can read the final answer.
    result = answer;
    closed = true;
  }

  GadgetDefineSheet *sheet() const { return dynamic_cast<GadgetDefineSheet *>(findShown(QStringLiteral("gadget-define-sheet"))); }

  // Selects the old name first, so the typed one replaces it. A missing field throws, which ends
  // the whole test, whereas a gtest assertion in a helper would only leave the helper.
  void nameOption(int index, const QString &name) {
    QLineEdit *edit = findShown<QLineEdit>(QStringLiteral("gadget-define-option-name-%1").arg(index));
    if (!edit) throw std::runtime_error("no option name field");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    settle(10);
  }
  void addValues(int index, const QStringList &values) {
    for (const QString &value : values) {
      // Looked up again for each value, so a field replaced after the last Return is not reached
      // through a stale pointer.
      QLineEdit *edit = findShown<QLineEdit>(QStringLiteral("gadget-define-option-values-%1").arg(index));
      if (!edit) throw std::runtime_error("no values field");
      edit->setFocus();
      QTest::keyClicks(edit, value);
      QTest::keyClick(edit, Qt::Key_Return);
      settle(10);
    }
  }
  void typeInto(const QString &key, const QString &text) {
    QLineEdit *edit = findShown<QLineEdit>(key);
    if (!edit) throw std::runtime_error(("no field " + key).toStdString());
    edit->setFocus();
    edit->selectAll();
    // keyClicks with an empty text sends nothing, so clearing a field needs a Backspace on the
    // selected text.
    if (text.isEmpty()) {
      QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(edit, text);
    }
    settle(10);
  }
  // The marker tells a missing field from one that is shown but empty.
  QString fieldText(const QString &key) const {
    QLineEdit *edit = findShown<QLineEdit>(key);
    return edit ? edit->text() : QStringLiteral("<none>");
  }
  // A missing, a hidden and an empty label all read as an empty text here; blockReason keeps the
  // first two apart from the last.
  QString labelText(const QString &key) const {
    auto *label = findShown<QLabel>(key);
    return label && label->isVisibleTo(window()) ? label->text() : QString();
  }
  QPushButton *submitButton() const { return findShown<QPushButton>(QStringLiteral("gadget-define-submit")); }
  std::optional<QString> blockReason() const {
    auto *label = findShown<QLabel>(QStringLiteral("gadget-define-submit-block-reason"));
    if (!label || !label->isVisibleTo(window())) return std::nullopt;
    return label->text();
  }
  QString summary() const { return labelText(QStringLiteral("variant-sheet-summary")); }
  QString cancelText() const {
    auto *button = findShown<QPushButton>(QStringLiteral("variant-sheet-cancel"));
    return button ? button->text() : QString();
  }
  // The row labels shown, in order from the top.
  QStringList rowLabels() const {
    // Child order need not be screen order, so each title is paired with its top edge in window
    // coordinates and the pairs are sorted; rows at the same height fall back to title order.
    QList<QPair<int, QString>> rows;
    for (QWidget *widget : window()->findChildren<QWidget *>()) {
      // The brace in the prefix picks the rows alone: the title labels inside them begin with the
      // same words but have no brace.
      if (!widget->objectName().startsWith(QStringLiteral("gadget-define-row-{")) || !widget->isVisibleTo(window())) continue;
      auto *title = widget->findChild<QLabel *>(QStringLiteral("gadget-define-row-title"));
      rows.append({widget->mapTo(window(), QPoint(0, 0)).y(), title ? title->text() : QString()});
    }
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (const auto &row : rows) out.append(row.second);
    return out;
  }
  // Presses the submit button and runs until the run ends.
  void submit() {
    click(QStringLiteral("gadget-define-submit"));
    // The sheet is looked up on each pass and tested for null first, since a run may end by
    // closing it.
    runUntil([&] { return sheet() == nullptr || !sheet()->state().submitting; });
    settle(30);
  }
  QList<Json> createBodies() {
    QList<Json> out;
    for (const test::LoopbackHttpRequest &request : posts()) out.append(request.bodyJson());
    return out;
  }

  // True with an empty result means the sheet ended without a number; false means it is still
  // open.
  bool closed = false;
  std::optional<int> result;
};

}  // namespace tavro::gadget_define_test
