/*
 * Lets a purchasing form choose a supplier, or make one from a name, and ends with the id and name
 * of the choice. The search text selects which list provider is watched, and each state the watch
 * reports is turned into a spinner, a message or rows in one slot of the sheet. Picking a row and
 * creating a supplier both end in closing the route with a SupplierPick. The form for a new
 * supplier does not depend on the list, so it can be used while the list is loading or has failed.
 */
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"

#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace supplier_pick_detail {

// The sheet's content for one opening. It holds references to the route and the container, so both
// must outlive it. At any time either the add row or the name form is visible, and the list slot
// below holds a single widget that is replaced as a whole.
class SupplierPickSheet final : public PickSheetBody {
 public:
  SupplierPickSheet(ModalRoute<SupplierPick> &route, DraggableSheetController *scroll, ProviderContainer &container,
                    bool bengali)
      : PickSheetBody(QStringLiteral("supplier-pick-sheet"), scroll == nullptr),
        route_(route),
        container_(container),
        bengali_(bengali) {
    // The column's host widget becomes the parent of the parts below, so they live and die with
    // the sheet's body.
    QVBoxLayout *layout = makeColumn(scroll, 12);
    QWidget *column = layout->parentWidget();
    layout->addWidget(entryText(say(QStringLiteral("Pick a supplier"), QStringLiteral("সরবরাহকারী বাছাই করুন")),
                                kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("supplier-pick-title"), column));
    search_ = entrySearchField(QStringLiteral("supplier-pick-search"),
                               say(QStringLiteral("Search by name"), QStringLiteral("নাম দিয়ে খুঁজুন")), column);
    layout->addWidget(search_);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { onSearchChanged(text); });

    addRow_ = new PickSheetRow(QStringLiteral("supplier-pick-add-new"),
                               {QStringLiteral("person-plus"),
                                say(QStringLiteral("Add new supplier"), QStringLiteral("নতুন সরবরাহকারী যোগ করুন")),
                                std::nullopt, std::nullopt},
                               column);
    connect(addRow_, &QAbstractButton::clicked, this, [this] { openForm(); });
    layout->addWidget(addRow_);
    layout->addWidget(buildForm(column));

    auto *divider = new QFrame(column);
    divider->setFixedHeight(1);
    bindStyleSheet(divider, [](const ViraroziColors &colors) {
      return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
    });
    layout->addWidget(divider);
    auto *listHost = new QVBoxLayout;
    listHost->setContentsMargins(0, 0, 0, 0);
    listHost->setSpacing(0);
    layout->addLayout(listHost);
    // The list gets its own nested layout, so replacing its content leaves the search field, the
    // form and the divider where they are.
    list_ = PickSheetSlot(listHost);
    layout->addStretch(1);
    // Both calls need what was built above: showForm touches the error label, the form and the add
    // row, and watchQuery writes into the list slot.
    showForm(false);
    watchQuery();
    // The focus is asked for on the next turn of the event loop, after the constructor has
    // returned. The guarded pointer covers a sheet that is gone by then.
    QTimer::singleShot(0, search_, [field = QPointer<QLineEdit>(search_)] {
      if (field) field->setFocus(Qt::OtherFocusReason);
    });
  }

 private:
  QString say(const QString &en, const QString &bn) const { return trEnBn(bengali_, en, bn); }

  // Creates the form with its name field and error label, and stores them in the members that
  // showForm, openForm and createInline use. It leaves visibility to showForm, except for the
  // error, which starts hidden.
  QWidget *buildForm(QWidget *parent) {
    form_ = new QWidget(parent);
    form_->setObjectName(QStringLiteral("supplier-pick-new-form"));
    auto *layout = new QVBoxLayout(form_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    name_ = new QLineEdit(form_);
    name_->setObjectName(QStringLiteral("supplier-pick-new-name"));
    name_->setMaxLength(200);
    layout->addWidget(entryCaptioned(say(QStringLiteral("Supplier name"), QStringLiteral("সরবরাহকারীর নাম")), name_, form_));
    error_ = entryText({}, kitTextTheme().bodySmall, ColorToken::danger, QStringLiteral("supplier-pick-new-error"), form_);
    error_->hide();
    layout->addWidget(error_);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto *cancel = new QPushButton(say(QStringLiteral("Cancel"), QStringLiteral("বাতিল")), form_);
    cancel->setObjectName(QStringLiteral("supplier-pick-new-cancel"));
    cancel->setProperty(kVariantProperty, QStringLiteral("outlined"));
    auto *create = new QPushButton(say(QStringLiteral("Add supplier"), QStringLiteral("সরবরাহকারী যোগ করুন")), form_);
    create->setObjectName(QStringLiteral("supplier-pick-new-create"));
    create->setProperty(kVariantProperty, QStringLiteral("filled"));
    connect(cancel, &QPushButton::clicked, this, [this] { showForm(false); });
    connect(create, &QPushButton::clicked, this, [this] { createInline(); });
    // Return in the name field takes the same path as the button, so both get the same check for
    // an empty name.
    connect(name_, &QLineEdit::returnPressed, this, [this] { createInline(); });
    buttons->addWidget(cancel, 1);
    buttons->addWidget(create, 1);
    layout->addLayout(buttons);
    return form_;
  }

  // The label's text and its visibility change together: none clears the text and hides the label,
  // so no empty line takes up space.
  void setError(const std::optional<QString> &text) {
    error_->setText(text.value_or(QString()));
    error_->setVisible(text.has_value());
  }

  // Switches between the form and the add row. Either way the former error is cleared, so a form
  // that is opened again does not start with an old message.
  void showForm(bool on) {
    setError(std::nullopt);
    form_->setVisible(on);
    addRow_->setVisible(!on);
  }

  // The trimmed search text becomes the first proposal for the name: after a search for "Rahim"
  // without a match, the form opens with "Rahim" filled in. The field's limit of 200 characters
  // cuts a longer text.
  void openForm() {
    name_->setText(searchText_);
    showForm(true);
    name_->setFocus(Qt::OtherFocusReason);
  }

  // Checks the name, asks the controller to create the supplier and closes the route with the id
  // it returned. On an error the form stays open with the typed name, so the user can try again.
  void createInline() {
    const QString name = trimText(name_->text());
    if (name.isEmpty()) {
      setError(say(QStringLiteral("Supplier name is required."), QStringLiteral("সরবরাহকারীর নাম প্রয়োজন।")));
      // The name is typed where it was asked for, not after a click into it.
      name_->setFocus(Qt::OtherFocusReason);
      return;
    }
    SupplierFormInput input;
    input.name = name;
    const PurchasingActionResult created = container_.read(purchasingActionsControllerProvider)->createSupplier(input);
    if (created.isErr()) {
      setError(say(QStringLiteral("Could not create supplier."), QStringLiteral("সরবরাহকারী তৈরি করা যায়নি।")));
      return;
    }
    // The trimmed name is returned along with the id, so the caller can show the supplier without
    // looking it up in a list.
    route_.close(SupplierPick{created.value(), name});
  }

  void onSearchChanged(const QString &text) {
    const QString trimmed = trimText(text);
    // Only a change in the trimmed text starts a new query. Typing a space after "Rahim" keeps the
    // current watch and its rows, and a search of spaces alone equals the initial empty text.
    if (trimmed == searchText_) return;
    searchText_ = trimmed;
    watchQuery();
  }

  SuppliersQuery query() const { return SuppliersQuery{searchText_}; }

  // One watch at a time, of the list for the current text: an answer for an earlier text never shows.
  void watchQuery() {
    delete watch_;
    // The spinner goes in before the new watch is made. The other way round, it would cover an
    // answer that arrives during the call to watch.
    list_.replace(pickSheetSpinner(QStringLiteral("supplier-pick-loading")));
    watch_ = watch(this, container_, suppliersListProvider(query()),
                   [this](const AsyncValue<PurchasingListSnapshot<SupplierDto>> &state) { showState(state); });
  }

  // Maps one provider state to the list slot, in the order loading, unusable, empty, rows. The
  // order matters: a reload must not flash an error, and an empty list counts as "none found" only
  // when the answer is usable.
  void showState(const AsyncValue<PurchasingListSnapshot<SupplierDto>> &state) {
    // hasValue is tested first, so value() is read only when there is one.
    const bool unusable = !state.hasValue() || state.hasError() || state.value().failed || state.value().isMock;
    // A reload keeps the rows it had on show until its answer comes.
    if (state.isLoading()) {
      if (unusable) list_.replace(pickSheetSpinner(QStringLiteral("supplier-pick-loading")));
      return;
    }
    if (unusable) {
      // The retry keeps a copy of the query that failed, so it invalidates that provider. The
      // watch is still on it and receives the new attempt's states.
      const SuppliersQuery failed = query();
      list_.replace(pickSheetMessage(say(QStringLiteral("Could not load the list — adding a new supplier still works offline."),
                                      QStringLiteral("তালিকা লোড করা যায়নি — অফলাইনে নতুন সরবরাহকারী যোগ করা যাবে।")),
                                   QStringLiteral("supplier-pick-error"), bengali_, QStringLiteral("supplier-pick-retry"),
                                   [this, failed] { container_.invalidate(suppliersListProvider(failed)); }));
      return;
    }
    const QList<SupplierDto> &suppliers = state.value().items;
    if (suppliers.isEmpty()) {
      list_.replace(pickSheetMessage(say(QStringLiteral("No suppliers found."), QStringLiteral("কোনো সরবরাহকারী পাওয়া যায়নি।")),
                                   QStringLiteral("supplier-pick-empty"), bengali_));
      return;
    }
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("supplier-pick-list"));
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const SupplierDto &supplier : suppliers) {
      // A blank phone becomes none, so the row is built without a second line of text.
      const std::optional<QString> phone = trimmedNonBlank(supplier.phone);
      auto *row = new PickSheetRow(QStringLiteral("supplier-pick-") + supplier.id,
                                   {QStringLiteral("shop"), supplier.name, phone, std::nullopt}, rows);
      // Each row's click holds its own copy of the pick, because `supplier` refers into the state
      // passed to this call.
      const SupplierPick pick{supplier.id, supplier.name};
      connect(row, &QAbstractButton::clicked, this, [this, pick] { route_.close(pick); });
      layout->addWidget(row);
    }
    list_.replace(rows);
  }

  ModalRoute<SupplierPick> &route_;
  ProviderContainer &container_;
  bool bengali_;
  // The trimmed text of the current query. It is changed only in onSearchChanged, which starts the
  // matching watch right after.
  QString searchText_;
  QLineEdit *search_ = nullptr;
  PickSheetRow *addRow_ = nullptr;
  QWidget *form_ = nullptr;
  QLineEdit *name_ = nullptr;
  QLabel *error_ = nullptr;
  PickSheetSlot list_{nullptr};
  // Null before the first watchQuery, where deleting it does nothing.
  QPointer<ProviderWatch> watch_;
};

}  // namespace supplier_pick_detail

// This is a plain function that hands on the modal's task, so the language is read at the call
// itself and not at a later resume. The container is captured by reference and must live until the
// sheet has closed.
QCoro::Task<std::optional<SupplierPick>> showSupplierPickSheet(ProviderContainer &container, QWidget *context) {
  const bool bengali = isBengaliContext(context);
  return showAdaptiveDraggableSheet<SupplierPick>(
      context, [&container, bengali](ModalRoute<SupplierPick> &route, DraggableSheetController *scroll) -> QWidget * {
        return new supplier_pick_detail::SupplierPickSheet(route, scroll, container, bengali);
      });
}

}  // namespace tavro
