/*
 * Lets the user add, rename and delete expense categories in a modal sheet, one server call per
 * change. The row list is drawn from three pieces of state: the categories last reported by the
 * provider, busy_ (which call is running) and editingId_ (which row is a text field). Whatever
 * changes one of them rebuilds all the rows instead of patching a single one. A mutation checks
 * its input, marks itself busy, awaits the controller, confirms that the sheet still exists, and
 * then clears the mark and shows the error, if there is one.
 */
#include "tavrolinde_mobile/src/screens/expenses/expense_categories_sheet.h"
#include "tavrolinde_mobile/src/screens/expenses/expense_categories_sheet_p.h"

#include "tavrolinde_mobile/src/widgets/expense_widgets.h"
#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

// Everything the provider callback touches, above all rowsLayout_ and error_, has to be built
// before the watch is set up at the end, because that callback rebuilds the rows.
ExpenseCategoriesSheet::ExpenseCategoriesSheet(ProviderContainer &container, std::function<void()> done, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("expense-categories-sheet"));
  // The language is read once, from the parent if there is one, and kept in bengali_. Rows rebuilt
  // later use the stored flag, so the whole sheet stays in one language while it is open.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 18);
  column->setSpacing(12);
  column->addWidget(expenseLabel(trEnBn(bn, QStringLiteral("Expense categories"), QStringLiteral("খরচের শ্রেণি")),
                                       kitTextTheme().titleLarge, ColorToken::fg, this, QFont::DemiBold));
  QLabel *intro = expenseLabel(
      trEnBn(bn, QStringLiteral("Add your own categories. Renaming one updates every expense that used it."),
             QStringLiteral("নিজের শ্রেণি যোগ করুন। নাম বদলালে সেই শ্রেণির সব খরচে নতুন নাম দেখাবে।")),
      kitTextTheme().bodyMedium, ColorToken::fgMuted, this);
  intro->setWordWrap(true);
  column->addWidget(intro);

  auto *addRow = new QHBoxLayout;
  addRow->setSpacing(8);
  addField_ = new QLineEdit(this);
  addField_->setObjectName(QStringLiteral("expense-category-add-field"));
  // The rename field in rowFor has the same limit of 40 characters. A lower limit there would cut
  // a name that was accepted here as soon as its row is opened for editing.
  addField_->setMaxLength(40);
  addField_->setMinimumHeight(40);
  addField_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. Tea & snacks"), QStringLiteral("যেমন: চা ও নাস্তা")));
  addField_->setAccessibleName(trEnBn(bn, QStringLiteral("Category name"), QStringLiteral("শ্রেণির নাম")));
  connect(addField_, &QLineEdit::returnPressed, this, [this] {
    // Enter does not pass through the Add button, so the button's disabled state cannot stop it.
    // This test does: it refuses only while busy_ holds "", that is, while another add is running.
    // A running rename, where busy_ holds an id, does not block it.
    if (!busy_ || !busy_->isEmpty()) fireAndForget(add(), QStringLiteral("expense-category-add"));
  });
  addButton_ = new QPushButton(trEnBn(bn, QStringLiteral("Add"), QStringLiteral("যোগ করুন")), this);
  addButton_->setObjectName(QStringLiteral("expense-category-add-save"));
  addButton_->setProperty("variant", QStringLiteral("filled"));
  addButton_->setMinimumHeight(40);
  connect(addButton_, &QPushButton::clicked, this, [this] { fireAndForget(add(), QStringLiteral("expense-category-add")); });
  addRow->addWidget(addField_, 1);
  addRow->addWidget(addButton_);
  column->addLayout(addRow);

  error_ = expenseLabel(QString(), kitTextTheme().bodyMedium, ColorToken::danger, this);
  error_->setObjectName(QStringLiteral("expense-category-error"));
  error_->setWordWrap(true);
  // Hidden explicitly, since errorText() takes a hidden label to mean that there is no error.
  error_->hide();
  column->addWidget(error_);

  rows_ = new QWidget(this);
  rows_->setObjectName(QStringLiteral("expense-category-rows"));
  rowsLayout_ = new QVBoxLayout(rows_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(4);
  column->addWidget(rows_);

  auto *doneRow = new QHBoxLayout;
  doneRow->addStretch(1);
  auto *doneButton = new QPushButton(trEnBn(bn, QStringLiteral("Done"), QStringLiteral("সম্পন্ন")), this);
  doneButton->setObjectName(QStringLiteral("expense-category-done"));
  doneButton->setProperty("variant", QStringLiteral("text"));
  connect(doneButton, &QPushButton::clicked, this, [done = std::move(done)] { done(); });
  doneRow->addWidget(doneButton);
  column->addLayout(doneRow);

  watch(this, container_, expenseCategoriesProvider,
        [this](const AsyncValue<QList<ExpenseCategory>> &value) { showCategories(value); });
  // Draws the rows, or the empty notice, from the state as it stands, without relying on the watch
  // having called back by now.
  rebuildRows();
}

// isHidden() tells whether the label itself was hidden, whereas isVisible() would also be false
// while the sheet around it is not on screen. An error can therefore be read before the sheet is
// shown.
QString ExpenseCategoriesSheet::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// nullopt empties and hides the label. A present text shows it, even if that text is empty.
void ExpenseCategoriesSheet::showError(const std::optional<QString> &text) {
  error_->setText(text.value_or(QString()));
  error_->setVisible(text.has_value());
}

// Three states pass through here: nullopt for idle, "" for an add, an id for a rename or delete.
// With "c7" the Add button stays enabled and row c7 is drawn disabled; with "" the button is
// disabled and the rows stay usable. The rebuild is what brings the new state to the rows, so
// change editingId_ first if both are to change.
void ExpenseCategoriesSheet::setBusy(std::optional<QString> busy) {
  busy_ = std::move(busy);
  addButton_->setEnabled(!(busy_ && busy_->isEmpty()));
  rebuildRows();
}

void ExpenseCategoriesSheet::showCategories(const AsyncValue<QList<ExpenseCategory>> &value) {
  // While loading and after an error the list is empty; a reload keeps the rows it had.
  if (value.hasError()) {
    // The error is tested first, so a value that carries both an error and earlier data still
    // empties the list.
    categories_.clear();
  } else if (value.hasValue()) {
    categories_ = value.value();
  } else {
    categories_.clear();
  }
  // A category that has left the list takes its edit mode with it; otherwise editingId_ would
  // point at no row and reopen the field if the id came back. An error empties the list and so
  // ends editing too.
  if (editingId_ && std::none_of(categories_.begin(), categories_.end(),
                                 [this](const ExpenseCategory &category) { return category.id == *editingId_; })) {
    editingId_.reset();
  }
  rebuildRows();
}

// Throws away all rows and builds them again from categories_, busy_ and editingId_. It may be
// called from a click on one of those rows, because clearExpenseLayout hides the old widgets at
// once but leaves their deletion to the event loop.
void ExpenseCategoriesSheet::rebuildRows() {
  clearExpenseLayout(rowsLayout_);
  if (categories_.isEmpty()) {
    QLabel *none = expenseLabel(trEnBn(bengali_, QStringLiteral("No custom categories yet."),
                                             QStringLiteral("এখনও কোনো নিজস্ব শ্রেণি নেই।")),
                                      kitTextTheme().bodyMedium, ColorToken::fgMuted, rows_);
    none->setObjectName(QStringLiteral("expense-category-empty"));
    rowsLayout_->addWidget(none);
    none->show();
    return;
  }
  // Shown now rather than on the next turn of the event loop, so that the panel measures them when it fits
  // itself to the list.
  for (const ExpenseCategory &category : categories_) {
    QWidget *row = rowFor(category, rows_);
    rowsLayout_->addWidget(row);
    row->show();
  }
}

// Builds one of two forms: a text field with save and cancel if this category is being edited,
// else the name with edit and delete. Both disable their controls while a call for this id runs.
QWidget *ExpenseCategoriesSheet::rowFor(const ExpenseCategory &category, QWidget *parent) {
  const bool bn = bengali_;
  // An empty optional equals no id, so nothing is busy when idle. While an add runs busy_ holds
  // "", which matches no row that has a real id.
  const bool busy = busy_ == category.id;
  auto *row = new QWidget(parent);
  row->setObjectName(QStringLiteral("expense-category-row-") + category.id);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 2);
  line->setSpacing(6);
  const QPointer<ExpenseCategoriesSheet> self(this);
  if (editingId_ == category.id) {
    // The text comes from renameText_ and not from category.name, so what has been typed survives
    // a rebuild caused by another row or by a new list.
    auto *field = new QLineEdit(renameText_, row);
    field->setObjectName(QStringLiteral("expense-category-rename-") + category.id);
    field->setMaxLength(40);
    field->setMinimumHeight(34);
    field->setEnabled(!busy);
    // textEdited reports the user's changes only, so filling the field from code does not write
    // back into renameText_.
    connect(field, &QLineEdit::textEdited, this, [this](const QString &text) { renameText_ = text; });
    // Holds its own copy of the id, because the category reference belongs to a list that the next
    // provider value replaces. The busy test stops a second rename of the same id, as when Enter
    // follows a click on save.
    const auto save = [self, id = category.id] {
      if (self && self->busy_ != id) fireAndForget(self->rename(id), QStringLiteral("expense-category-rename"));
    };
    connect(field, &QLineEdit::returnPressed, this, save);
    QToolButton *saveButton = expenseIconButton(QStringLiteral("expense-category-save-") + category.id, QStringLiteral("check-lg"),
                                              trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")), ColorToken::fgMuted, row);
    QToolButton *cancelButton = expenseIconButton(QStringLiteral("expense-category-cancel-") + category.id, QStringLiteral("x-lg"),
                                                trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), ColorToken::fgMuted, row);
    saveButton->setEnabled(!busy);
    cancelButton->setEnabled(!busy);
    connect(saveButton, &QToolButton::clicked, this, save);
    connect(cancelButton, &QToolButton::clicked, this, [this] {
      // The typed text is left in renameText_; that does no harm, since startEditing overwrites it
      // before a field is shown again.
      editingId_.reset();
      rebuildRows();
    });
    line->addWidget(field, 1);
    line->addWidget(saveButton);
    line->addWidget(cancelButton);
    return row;
  }
  QLabel *name = expenseLabel(category.name, kitTextTheme().bodyLarge, ColorToken::fg, row);
  name->setObjectName(QStringLiteral("expense-category-name-") + category.id);
  line->addWidget(name, 1);
  if (busy) {
    QLabel *working = expenseLabel(QStringLiteral("…"), kitTextTheme().bodyMedium, ColorToken::fgMuted, row);
    working->setObjectName(QStringLiteral("expense-category-busy-") + category.id);
    line->addWidget(working);
  }
  QToolButton *edit = expenseIconButton(QStringLiteral("expense-category-edit-") + category.id, QStringLiteral("pencil"),
                                      trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")), ColorToken::fgMuted, row);
  QToolButton *remove = expenseIconButton(QStringLiteral("expense-category-delete-") + category.id, QStringLiteral("trash"),
                                        trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")), ColorToken::fgMuted, row);
  edit->setEnabled(!busy);
  remove->setEnabled(!busy);
  // The captured copy stays alive through startEditing although that call rebuilds the rows, as
  // the clicked button is deleted only later.
  connect(edit, &QToolButton::clicked, this, [this, category] { startEditing(category); });
  connect(remove, &QToolButton::clicked, this, [self, id = category.id] {
    if (self) fireAndForget(self->remove(id), QStringLiteral("expense-category-delete"));
  });
  line->addWidget(edit);
  line->addWidget(remove);
  return row;
}

// Only one row can be in edit mode, so opening a second one drops the unsaved text of the first.
// Both members are set before the rebuild, which reads them to fill the field.
void ExpenseCategoriesSheet::startEditing(const ExpenseCategory &category) {
  showError(std::nullopt);
  editingId_ = category.id;
  renameText_ = category.name;
  rebuildRows();
}

// A name that cannot be normalized ends here with the invalid_name text and no server call. The
// field is cleared only after success, so a refused name can be corrected without typing it again.
QCoro::Task<void> ExpenseCategoriesSheet::add() {
  const QPointer<ExpenseCategoriesSheet> self(this);
  const std::optional<QString> name = normalizeExpenseCategoryName(addField_->text());
  if (!name) {
    showError(expenseCategoryErrorText(QStringLiteral("invalid_name"), bengali_));
    co_return;
  }
  setBusy(QString());
  showError(std::nullopt);
  const ExpenseCategoryMutationResult result = co_await container_.read(expenseCategoriesControllerProvider)->create(*name);
  // The sheet can be closed while the call runs. From here on no member may be touched unless the
  // pointer still holds.
  if (!self) co_return;
  setBusy(std::nullopt);
  if (result.success) {
    addField_->clear();
  } else {
    showError(expenseCategoryErrorText(result.code, bengali_));
  }
}

// The id is taken by value because setBusy rebuilds the rows, and the handler that owned the id
// goes away with its button while this coroutine is suspended. The name is likewise read before
// the wait, so later typing does not change what is sent.
QCoro::Task<void> ExpenseCategoriesSheet::rename(QString id) {
  const QPointer<ExpenseCategoriesSheet> self(this);
  const std::optional<QString> name = normalizeExpenseCategoryName(renameText_);
  if (!name) {
    showError(expenseCategoryErrorText(QStringLiteral("invalid_name"), bengali_));
    co_return;
  }
  setBusy(id);
  showError(std::nullopt);
  const ExpenseCategoryMutationResult result = co_await container_.read(expenseCategoriesControllerProvider)->rename(id, *name);
  if (!self) co_return;
  // Cleared before setBusy so that its rebuild already draws the plain row. The comparison matters
  // because other rows stay usable during the call: if c1 is being saved and the user has opened
  // c2, the field of c2 must stay open. After a failure the field stays with its text.
  if (result.success && editingId_ == id) editingId_.reset();
  setBusy(std::nullopt);
  if (!result.success) showError(expenseCategoryErrorText(result.code, bengali_));
}

// Asks first and marks the row busy only after a yes, so a cancelled question leaves the sheet as
// it was.
QCoro::Task<void> ExpenseCategoriesSheet::remove(QString id) {
  const QPointer<ExpenseCategoriesSheet> self(this);
  const bool bn = bengali_;
  const bool confirmed = co_await confirmExpenseDeletion(
      this, QStringLiteral("expense-category-delete"),
      trEnBn(bn, QStringLiteral("Delete this category?"), QStringLiteral("এই শ্রেণি মুছবেন?")),
      trEnBn(bn, QStringLiteral("Existing expenses keep their category name; it just won't appear when adding new ones."),
             QStringLiteral("আগের খরচগুলোতে শ্রেণির নাম থেকে যাবে; শুধু নতুন খরচ যোগ করার সময় এটি আর দেখাবে না।")));
  // The sheet may have gone while the question was open, so the pointer is tested before anything
  // else is used.
  if (!self || !confirmed) co_return;
  setBusy(id);
  showError(std::nullopt);
  const ExpenseCategoryMutationResult result = co_await container_.read(expenseCategoriesControllerProvider)->remove(id);
  if (!self) co_return;
  setBusy(std::nullopt);
  if (!result.success) showError(expenseCategoryErrorText(result.code, bengali_));
}

QCoro::Task<void> openExpenseCategoriesSheet(QWidget *context, ProviderContainer &container) {
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  co_await showAppModalSheet<bool>(
      context,
      [&container](ModalRoute<bool> &route) -> QWidget * {
        // The sheet's parent is the route's context, which is also where it reads the language.
        // Done closes the route with true, but the result is not used, so callers cannot tell Done
        // from a dismissal.
        return new ExpenseCategoriesSheet(container, [&route] { route.close(true); }, route.context());
      },
      options);
}

}  // namespace tavro
