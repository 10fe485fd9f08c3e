/*
 * Runs the form that drafts a transfer of stock batches from one source branch to others. Changes
 * in the branch list or the branch context go through render(), which picks the page to show,
 * settles the source and refills the branch lists; refreshForm() then copies the saving and error
 * state onto the widgets. addLine() appends a draft line and its tile together, matched by batch
 * id, and the tile's callbacks write edits back to that line. create() checks the lines, locks the
 * form and sends the draft, and goes to the distribution list when it succeeds. Texts are kept as
 * setters that take the language, so a language switch rewords the open form without losing input.
 */
#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Limit on the digits typed in a quantity field: a counted product can reach 9,999,999 at most.
// For weighed goods the limit is handed to setStockOpQtyInput.
constexpr int kDistQtyDigits = 7;

// Shared by the picker rows and the line tiles, so a batch reads the same in both. The stock goes
// through stockOpQtyText because a weighed product's amount needs its unit.
QString availLine(const QString &batchNo, qint64 stock, const std::optional<QString> &weighedUnit, bool bn) {
  return trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + batchNo +
         trEnBn(bn, QStringLiteral(" · Avail "), QStringLiteral(" · উপলব্ধ ")) + stockOpQtyText(stock, weighedUnit);
}

// One batch in the picker sheet. The whole panel acts as the button, so the click, the hand cursor
// and the screen reader role are added here by hand.
class PickRow final : public TonePanel {
 public:
  PickRow(const DistributionBatchRow &row, bool bn, std::function<void()> onTap, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), onTap_(std::move(onTap)) {
    // A screen reader hears a button named by the batch, that picks it as a tap does.
    announceAsButton(this, [this] {
      if (onTap_) onTap_();
    });
    setObjectName(QStringLiteral("distribution-pick-") + row.batchId);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    // A row without a product name shows its batch id instead; addLine() uses the same fallback
    // for the line it makes.
    lines->addWidget(correctionText(row.productName.value_or(row.batchId), kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold));
    lines->addWidget(correctionText(availLine(row.batchNo, row.stockQty, row.weighedUnit, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, this));
    layout->addLayout(lines, 1);
    auto *chevron = new QLabel(this);
    chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, chevron).pixmap(16, 16));
    layout->addWidget(chevron);
  }

 protected:
  // A tap counts only when the left button is let go inside the row, so pressing and then dragging
  // off cancels it. The base class gets the event first and the callback runs last, because the
  // callback closes the sheet this row belongs to.
  void mouseReleaseEvent(QMouseEvent *event) override {
    TonePanel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// Shows the rows in a sheet and completes with the chosen batch id, or with no value when nothing
// was picked. The rows are taken by value and copied into the builder, since both the coroutine
// and the builder can outlast the caller's expression.
QCoro::Task<std::optional<QString>> pickDistributionBatch(QWidget *context, QList<DistributionBatchRow> rows, bool bn) {
  ModalContentBuilder<QString> build = [rows, bn](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("distribution-batch-picker"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(6);
    column->addWidget(correctionText(trEnBn(bn, QStringLiteral("Pick a batch"), QStringLiteral("একটি ব্যাচ বাছুন")), kitTextTheme().titleMedium,
                                     ColorToken::fg, panel, QFont::Bold));
    for (const DistributionBatchRow &row : rows) {
      const QString id = row.batchId;
      // The id is captured by value because the loop's row is gone by the time of the tap. The
      // route is held by reference, so these rows must not outlive the route that shows them.
      column->addWidget(new PickRow(row, bn, [&route, id] { route.close(id); }, panel));
    }
    return panel;
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  co_return co_await showAppModalSheet<QString>(context, std::move(build), options);
}

}  // namespace

// The card of one line: its destination and quantity are the line's own, kept while other lines come and go.
class DistributionLineTile final : public TonePanel {
 public:
  // Builds the card once and registers its texts through told(); the final tellAgain() puts them
  // in. The tile stores no draft itself: destination and quantity edits are reported through the
  // callbacks, and the screen writes them to its own line.
  DistributionLineTile(const DistributionDraftLine &line, bool bn, std::function<void(std::optional<QString>)> onDestination,
                       std::function<void(std::optional<qint64>)> onQty, std::function<void()> onRemove, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), stock_(line.stockQty), weighedUnit_(line.weighedUnit) {
    setObjectName(QStringLiteral("distribution-line-") + line.batchId);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 10, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(correctionText(line.productName, kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold));
    QLabel *avail = correctionText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    // The setter runs again at each language switch, long after the constructor has returned, so
    // it copies the batch number, stock and unit instead of holding the `line` reference.
    told([avail, batchNo = line.batchNo, stock = line.stockQty, unit = line.weighedUnit](bool bengali) {
      avail->setText(availLine(batchNo, stock, unit, bengali));
    });
    titles->addWidget(avail);
    top->addLayout(titles, 1);
    auto *remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("distribution-remove-") + line.batchId);
    remove->setIcon(themedIcon(QStringLiteral("trash3"), ColorToken::fgMuted, remove));
    told([remove](bool bengali) {
      remove->setToolTip(trEnBn(bengali, QStringLiteral("Remove"), QStringLiteral("সরান")));
      remove->setAccessibleName(remove->toolTip());
    });
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    top->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(10);
    auto *destBox = new QVBoxLayout;
    destBox->setSpacing(3);
    destBox->addWidget(toldText("Destination branch", "গন্তব্য শাখা"));
    dest_ = new QComboBox(this);
    dest_->setObjectName(QStringLiteral("distribution-dest-") + line.batchId);
    dest_->setMinimumHeight(36);
    dest_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dest_->setMinimumContentsLength(12);
    told([dest = dest_](bool bengali) { dest->setPlaceholderText(trEnBn(bengali, QStringLiteral("Choose a branch"), QStringLiteral("শাখা বেছে নিন"))); });
    // `activated` fires for a user's choice and not for a change made in code, so refilling the
    // list in setDestinations() never reports a destination nobody chose. Each item carries its
    // branch id as data.
    connect(dest_, &QComboBox::activated, this, [this, onDestination = std::move(onDestination)](int index) {
      onDestination(dest_->itemData(index).toString());
    });
    destBox->addWidget(dest_);
    fields->addLayout(destBox, 2);
    auto *qtyBox = new QVBoxLayout;
    qtyBox->setSpacing(3);
    QLabel *qtyLabel = correctionText(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, this);
    told([qtyLabel, unit = line.weighedUnit](bool bengali) {
      qtyLabel->setText(trEnBn(bengali, QStringLiteral("Quantity"), QStringLiteral("পরিমাণ")) +
                        (unit ? QStringLiteral(" (") + *unit + QLatin1Char(')') : QString()));
    });
    qtyBox->addWidget(qtyLabel);
    qty_ = new QLineEdit(stockOpQtyFieldText(line.qty, line.weighedUnit), this);
    qty_->setObjectName(QStringLiteral("distribution-qty-") + line.batchId);
    qty_->setMinimumHeight(36);
    // Weighed goods need input rules that fit their unit; counted goods take plain digits, limited
    // both by the field's length and by the filter.
    if (line.weighedUnit) {
      setStockOpQtyInput(qty_, line.weighedUnit, kDistQtyDigits);
    } else {
      qty_->setInputMethodHints(Qt::ImhDigitsOnly);
      qty_->setMaxLength(kDistQtyDigits);
      installTextInputFilter(qty_, digitsInputRule(kDistQtyDigits));
    }
    // Connected after the field got its first text, so building the tile reports no edit. The tile
    // marks itself first and then passes the amount on; text that cannot be read travels as no
    // value, which the screen stores as 0 with a flag.
    connect(qty_, &QLineEdit::textChanged, this, [this, onQty = std::move(onQty)](const QString &text) {
      const std::optional<qint64> qty = stockOpQtyFromText(text, weighedUnit_);
      showExcess(qty);
      onQty(qty);
    });
    qtyBox->addWidget(qty_);
    fields->addLayout(qtyBox, 1);
    column->addLayout(fields);
    excess_ = correctionText(QString(), kitTextTheme().bodySmall, ColorToken::danger, this);
    told([this](bool bengali) { excess_->setText(excessText(bengali)); });
    excess_->setObjectName(QStringLiteral("distribution-qty-error-") + line.batchId);
    excess_->setAlignment(Qt::AlignRight);
    column->addWidget(excess_);
    // The first quantity never passed through textChanged, so it is checked here. This has to
    // follow the creation of excess_, which showExcess() writes to.
    showExcess(line.qty);
    tellAgain(bn);
  }

  // Puts every text of the tile again, in Bengali or in English; what was typed and chosen stays.
  void tellAgain(bool bengali) const {
    for (const auto &put : told_) put(bengali);
  }

  // Rebuilds the choices after the source or the branch list has changed. If `current` is no
  // longer among them, say because it has just become the source, the box shows its placeholder,
  // but the draft line keeps the id and distributionLineProblem() refuses it.
  void setDestinations(const QList<Branch> &branches, const std::optional<QString> &current) {
    const QSignalBlocker block(dest_);
    dest_->clear();
    int selected = -1;
    for (const Branch &branch : branches) {
      dest_->addItem(branch.name, branch.id);
      if (current && branch.id == *current) selected = dest_->count() - 1;
    }
    // Set explicitly at the end: -1 brings back the "Choose a branch" placeholder, so a first
    // branch in the list never looks like a choice the user made.
    dest_->setCurrentIndex(selected);
  }
  void setSaving(bool saving) {
    dest_->setEnabled(!saving);
    qty_->setEnabled(!saving);
  }

 private:
  // Over the lot's stock, or a weight that cannot be read, in the danger tone with its reason.
  void showExcess(std::optional<qint64> qty) {
    // The order matters: an absent quantity sets unreadable_, and the next line then stops at it
    // before reading the value. With 5 in stock, 6 is marked and 5 is not; 0 is not marked here
    // either and is refused when the draft is created.
    unreadable_ = !qty;
    const bool wrong = unreadable_ || *qty > stock_;
    excess_->setText(excessText(isBengaliContext(this)));
    excess_->setVisible(wrong);
    setTones(ColorToken::surface, wrong ? ColorToken::danger : ColorToken::border);
  }

  QString excessText(bool bengali) const {
    // The weight rule is worded with the unit, so it is given only when there is one and the text
    // could not be read.
    return unreadable_ && weighedUnit_ ? stockOpWeightRule(*weighedUnit_, bengali)
                                       : trEnBn(bengali, QStringLiteral("Exceeds available stock"), QStringLiteral("উপলব্ধ স্টকের চেয়ে বেশি"));
  }
  // Only stores the setter; nothing is written until tellAgain() runs. The setters point at child
  // widgets of this tile, which live as long as the tile does.
  void told(std::function<void(bool bengali)> put) { told_.append(std::move(put)); }
  QLabel *toldText(const char *en, const char *bn) {
    QLabel *label = correctionText(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, this);
    // The lambda keeps the two raw pointers, not copies of the text, so callers must pass string
    // literals or other text that lives as long as the tile.
    told([label, en, bn](bool bengali) { label->setText(trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn))); });
    return label;
  }

  QList<std::function<void(bool bengali)>> told_;
  // The stock as it was when the batch was picked. It is not refreshed while the form is open, and
  // distributionLineProblem() checks against the same figure from the draft line.
  qint64 stock_;
  std::optional<QString> weighedUnit_;
  bool unreadable_ = false;
  QComboBox *dest_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QLabel *excess_ = nullptr;
};

// Chooses the source in a fixed order: the user's pick, the first warehouse or distribution
// centre, the context branch, then the first active branch. With a retail shop A as context and a
// warehouse W in the list, the answer is W until the user picks A. There is no value only when the
// list is empty.
std::optional<QString> resolveDistributionSource(const QList<Branch> &active, const std::optional<QString> &pick,
                                                 const std::optional<QString> &contextBranchId) {
  const auto listed = [&active](const QString &id) {
    return std::any_of(active.begin(), active.end(), [&id](const Branch &branch) { return branch.id == id; });
  };
  // A pick counts only while its branch is still active; if that branch is switched off, the
  // choice falls through to the next rule.
  if (pick && listed(*pick)) return pick;
  for (const Branch &branch : active) {
    if (branch.branchKind == QLatin1String("warehouse") || branch.branchKind == QLatin1String("dc")) return branch.id;
  }
  if (contextBranchId && listed(*contextBranchId)) return contextBranchId;
  if (!active.isEmpty()) return active.first().id;
  return std::nullopt;
}

// Returns the first problem in line order, or no value when the draft may be sent. It is a pure
// function of its arguments, which lets create() call it again later to word the same refusal in
// the other language.
std::optional<QString> distributionLineProblem(const QList<DistributionDraftLine> &lines, const QString &source, bool bn) {
  if (lines.isEmpty()) return trEnBn(bn, QStringLiteral("Add at least one line."), QStringLiteral("অন্তত একটি লাইন যোগ করুন।"));
  for (const DistributionDraftLine &line : lines) {
    if (!line.destinationId || line.destinationId->isEmpty()) {
      return line.productName + trEnBn(bn, QStringLiteral(": choose a destination branch."), QStringLiteral(": গন্তব্য শাখা বেছে নিন।"));
    }
    // The destination list leaves out the source, but a line can still hold it when the source was
    // changed after the destination was chosen.
    if (*line.destinationId == source) {
      return line.productName +
             trEnBn(bn, QStringLiteral(": destination must differ from the source."), QStringLiteral(": গন্তব্য উৎস শাখার থেকে ভিন্ন হতে হবে।"));
    }
    // Has to come before the range check: unreadable text is stored as quantity 0, which would
    // otherwise be reported as out of range instead of badly written.
    if (line.qtyUnreadable && line.weighedUnit) return line.productName + QStringLiteral(": ") + stockOpWeightRule(*line.weighedUnit, bn);
    // Weighed amounts are whole numbers of the smallest step too, so the least is 1; both limits
    // go through stockOpQtyText to be shown in the product's unit.
    if (line.weighedUnit && (line.qty <= 0 || line.qty > line.stockQty)) {
      const QString least = stockOpQtyText(1, line.weighedUnit), most = stockOpQtyText(line.stockQty, line.weighedUnit);
      return bn ? line.productName + QStringLiteral(": পরিমাণ ") + least + QStringLiteral("–") + most + QStringLiteral(" এর মধ্যে হতে হবে।")
                : line.productName + QStringLiteral(": quantity must be between ") + least + QStringLiteral(" and ") + most + QLatin1Char('.');
    }
    // For counted goods with 5 in stock, both 0 and 6 give "quantity must be between 1 and 5",
    // while 1 and 5 pass.
    if (line.qty <= 0 || line.qty > line.stockQty) {
      const QString stock = QString::number(line.stockQty);
      return bn ? line.productName + QStringLiteral(": পরিমাণ ১–") + stock + QStringLiteral(" এর মধ্যে হতে হবে।")
                : line.productName + QStringLiteral(": quantity must be between 1 and ") + stock + QLatin1Char('.');
    }
  }
  return std::nullopt;
}

// Builds three pages in a stack: loading, too few branches, and the form. The pages come before
// the watches because render() switches between them and fills the form's widgets. The language is
// read from the parent when there is one, as this widget has only just been attached.
DistributionNewScreen::DistributionNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("distribution-new-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("distribution-new-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  told([back](bool bengali) {
    back->setToolTip(trEnBn(bengali, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    back->setAccessibleName(back->toolTip());
  });
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    // Leaves only when the router has a page to go back to, so the button does nothing on a screen
    // opened as the first one.
    if (router_ && router_->canPop()) router_->pop();
  });
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, this);
  told([header](bool bengali) { header->titleLabel()->setText(trEnBn(bengali, QStringLiteral("New distribution"), QStringLiteral("নতুন বিতরণ"))); });
  outer->addWidget(header);
  body_ = new QStackedWidget(this);
  loadingPage_ = new QWidget(body_);
  auto *loadingColumn = new QVBoxLayout(loadingPage_);
  loadingColumn->addWidget(new ButtonSpinner(28, ColorToken::accent, loadingPage_), 0, Qt::AlignCenter);
  body_->addWidget(loadingPage_);

  needTwoPage_ = new QWidget(body_);
  auto *needColumn = new QVBoxLayout(needTwoPage_);
  needColumn->setContentsMargins(24, 24, 24, 24);
  needColumn->addStretch(1);
  // The notice is made again in another language: it has no texts to set.
  auto needTwo = std::make_shared<QWidget *>(nullptr);
  told([this, needColumn, needTwo](bool bengali) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("diagram-3");
    setup.title = trEnBn(bengali, QStringLiteral("You need a second branch"), QStringLiteral("দ্বিতীয় শাখা প্রয়োজন"));
    setup.message = trEnBn(bengali, QStringLiteral("A distribution pushes stock from one branch to others — you need at least two active branches."),
                           QStringLiteral("বিতরণ এক শাখা থেকে অন্য শাখায় স্টক পাঠায় — অন্তত দুটি চালু শাখা দরকার।"));
    setup.actionLabel = trEnBn(bengali, QStringLiteral("Add branch"), QStringLiteral("শাখা যোগ করুন"));
    setup.action = [this] {
      QPointer<Router> router = router_;
      // The push waits for the next turn of the event loop, so the button's click handler has
      // ended before the page changes. The QPointer covers a router that is gone by then.
      QTimer::singleShot(0, router, [router] {
        if (router) router->push(QStringLiteral("/home/branches/new"));
      });
    };
    auto *notice = new EmptyState(setup, needTwoPage_);
    notice->setObjectName(QStringLiteral("distribution-need-two-branches"));
    if (notice->actionButton()) notice->actionButton()->setObjectName(QStringLiteral("distribution-add-branch"));
    if (*needTwo) {
      // replaceWidget hands back the old layout item, which the caller must delete, but it leaves
      // the old notice itself alive; that is why the notice is hidden and deleted separately. On
      // the first run there is no old notice and the new one is simply added.
      delete needColumn->replaceWidget(*needTwo, notice);
      (*needTwo)->hide();
      (*needTwo)->deleteLater();
    } else {
      needColumn->addWidget(notice);
    }
    *needTwo = notice;
  });
  // One part of free space above and two below place the notice in the upper part of the page
  // instead of at its centre.
  needColumn->addStretch(2);
  body_->addWidget(needTwoPage_);
  formPage_ = buildForm();
  body_->addWidget(formPage_);
  outer->addWidget(body_, 1);
  // A new branch list can change the page, the source and the destinations, and a new context
  // branch can change the source, so both lead to the same full render.
  watch(this, container_, branchesListProvider(BranchesQuery{}), [this](const AsyncValue<BranchesSnapshot> &) { render(); });
  watch(this, container_, branchContextProvider, [this](const std::optional<BranchContext> &) { render(); });
  tellAgain();
  // A language switched while the form is open: its words, lines and refusal turn to it with the source,
  // every destination and quantity and the notes as entered, nothing asked of the server again.
  watchLocale(this, [this] {
    // bn_ must change before the setters run, as tellAgain() and refreshForm() read it. The tiles
    // keep their own setters and are told separately, and the error is worded again from its
    // function. refreshForm() comes last because it puts the new error and the create button's
    // text on screen.
    bn_ = isBengaliContext(this);
    tellAgain();
    for (DistributionLineTile *tile : std::as_const(tiles_)) tile->tellAgain(bn_);
    if (errorTold_) error_ = errorTold_(bn_);
    refreshForm();
  });
}

// Stores a setter for a text of the screen, as the tile does for its own. Setters added after the
// constructor's tellAgain() would stay unwritten until the next language switch.
void DistributionNewScreen::told(std::function<void(bool bengali)> put) { told_.append(std::move(put)); }

void DistributionNewScreen::tellAgain() {
  for (const auto &put : std::as_const(told_)) put(bn_);
}

DistributionNewScreen::~DistributionNewScreen() = default;

// Creates the form's widgets once and returns the scroll area holding them. Branch choices are
// filled in later by render(), and enabled states, the error and the create button's text by
// refreshForm(), so this must run before either touches the form.
QWidget *DistributionNewScreen::buildForm() {
  auto *scroll = new QScrollArea(body_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new QWidget(scroll);
  holder->setMaximumWidth(720);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(20, 16, 20, 24);
  column->setSpacing(10);
  // The setter keeps the two pointers it is given, so a heading must be passed string literals.
  const auto heading = [this, holder](const char *en, const char *bengali) {
    QLabel *label = correctionText(QString(), kitTextTheme().labelLarge, ColorToken::fg, holder, QFont::DemiBold);
    told([label, en, bengali](bool bn) { label->setText(trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bengali))); });
    return label;
  };
  column->addWidget(heading("Source branch", "উৎস শাখা"));
  from_ = new QComboBox(holder);
  from_->setObjectName(QStringLiteral("distribution-from-dropdown"));
  from_->setMinimumHeight(38);
  from_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  from_->setMinimumContentsLength(16);
  connect(from_, &QComboBox::activated, this, [this](int index) {
    // Stored as a wish, not as the source itself: render() resolves it against the active branches
    // and then rebuilds each line's destinations without the new source.
    sourcePick_ = from_->itemData(index).toString();
    setError(nullptr);
    render();
  });
  column->addWidget(from_);

  auto *linesRow = new QHBoxLayout;
  linesRow->addWidget(heading("Lines", "লাইন"), 1);
  add_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, holder), QString(), holder);
  told([add = add_](bool bn) { add->setText(trEnBn(bn, QStringLiteral("Add batch"), QStringLiteral("ব্যাচ যোগ করুন"))); });
  add_->setObjectName(QStringLiteral("distribution-add-line-button"));
  add_->setProperty("variant", QStringLiteral("outlined"));
  // A click handler cannot await, so the coroutine is started and left to run; addLine() itself
  // watches for the screen going away meanwhile.
  connect(add_, &QPushButton::clicked, this, [this] { fireAndForget(addLine(), QStringLiteral("distribution-add-line")); });
  linesRow->addWidget(add_);
  column->addLayout(linesRow);
  noLines_ = correctionText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, holder);
  told([noLines = noLines_](bool bn) {
    noLines->setText(trEnBn(bn, QStringLiteral("No lines yet. Tap \"Add batch\" to add a batch, destination branch and qty."),
                            QStringLiteral("এখনো কোনো লাইন নেই। ব্যাচ, গন্তব্য শাখা ও পরিমাণ যোগ করতে \"ব্যাচ যোগ করুন\" ট্যাপ করুন।")));
  });
  noLines_->setObjectName(QStringLiteral("distribution-no-lines"));
  noLines_->setContentsMargins(12, 14, 12, 14);
  bindStyleSheet(noLines_, [](const ViraroziColors &colors) {
    // The style is selected by object name, so the name here and the one set on the label must
    // stay the same or the background is lost. The error banner works the same way.
    return QStringLiteral("QLabel#distribution-no-lines { background: %1; border-radius: 10px; }").arg(cssColor(colors, ColorToken::surfaceSunken));
  });
  column->addWidget(noLines_);
  linesColumn_ = new QVBoxLayout;
  linesColumn_->setSpacing(8);
  column->addLayout(linesColumn_);

  column->addWidget(heading("Notes (optional)", "নোট (ঐচ্ছিক)"));
  notes_ = new QPlainTextEdit(holder);
  notes_->setObjectName(QStringLiteral("distribution-notes-field"));
  told([notes = notes_](bool bn) { notes->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. weekly branch restock"), QStringLiteral("যেমন সাপ্তাহিক শাখা রিস্টক"))); });
  notes_->setTabChangesFocus(true);
  notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 2 + 20);
  connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = notes_->toPlainText();
    // Cuts text over the limit, a long paste for example, down to its first kNotesMax characters.
    // Signals are blocked so that setPlainText does not call this handler again, and the cursor is
    // put back at the end because replacing the text moves it to the start.
    if (text.size() > kNotesMax) {
      const QSignalBlocker block(notes_);
      notes_->setPlainText(text.left(kNotesMax));
      notes_->moveCursor(QTextCursor::End);
    }
    // Reads the field again rather than using `text`, so after a cut the counter shows the kept
    // length: with 3 characters too many it reads limit/limit.
    notesCounter_->setText(QStringLiteral("%1/%2").arg(notes_->toPlainText().size()).arg(kNotesMax));
  });
  column->addWidget(notes_);
  // The muted grey, not the subtle one: on the page's ground in the dark theme the subtle grey is too faint to read.
  notesCounter_ = correctionText(QStringLiteral("0/%1").arg(kNotesMax), kitTextTheme().bodySmall, ColorToken::fgMuted, holder);
  notesCounter_->setAlignment(Qt::AlignRight);
  column->addWidget(notesCounter_);

  errorBanner_ = correctionText(QString(), kitTextTheme().bodyMedium, ColorToken::dangerStrong, holder);
  errorBanner_->setObjectName(QStringLiteral("distribution-error-banner"));
  errorBanner_->setContentsMargins(12, 10, 12, 10);
  bindStyleSheet(errorBanner_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel#distribution-error-banner { background: %1; border-radius: 10px; }").arg(cssColor(colors, ColorToken::dangerSubtle));
  });
  errorBanner_->hide();
  column->addWidget(errorBanner_);

  create_ = new QPushButton(themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, holder), QString(), holder);
  create_->setObjectName(QStringLiteral("distribution-create-button"));
  create_->setProperty("variant", QStringLiteral("filled"));
  create_->setMinimumHeight(44);
  createSpinner_ = new ButtonSpinner(16, std::nullopt, create_);
  createSpinner_->move(16, 14);
  createSpinner_->hide();
  connect(create_, &QPushButton::clicked, this, [this] {
    // The source is copied into the coroutine's parameter, so a change of source_ during the
    // request cannot alter what was checked and sent.
    if (source_) fireAndForget(create(*source_), QStringLiteral("distribution-create"));
  });
  column->addWidget(create_);
  QLabel *draftNote = correctionText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, holder);
  told([draftNote](bool bn) {
    draftNote->setText(trEnBn(bn, QStringLiteral("A draft distribution does not move stock yet. Finalize it from the list with a manager PIN to move stock."),
                              QStringLiteral("খসড়া বিতরণ এখনো স্টক সরায় না। তালিকা থেকে ম্যানেজার পিন দিয়ে চূড়ান্ত করলে স্টক সরে।")));
  });
  column->addWidget(draftNote);
  column->addStretch(1);
  // The holder is at most 720 wide, so it sits in an outer widget that stretches to the scroll
  // area's full width.
  auto *centre = new QWidget(scroll);
  auto *centreRow = new QHBoxLayout(centre);
  centreRow->setContentsMargins(0, 0, 0, 0);
  centreRow->addWidget(holder);
  scroll->setWidget(centre);
  // setWidget turns the content's fill on, which would paint the toolkit's light grey under the form: the
  // page's own ground shows through instead.
  centre->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  return scroll;
}

// The active branches without the current source. It depends on active_ and source_, so render()
// updates both before calling it.
QList<Branch> DistributionNewScreen::destinations() const {
  QList<Branch> branches;
  for (const Branch &branch : active_) {
    if (!source_ || branch.id != *source_) branches.append(branch);
  }
  return branches;
}

// Brings the screen in line with the providers: page, source, source list, then each line's
// destinations. Draft lines are never dropped here, so they survive a reload or a spell on another
// page. It rebuilds the combo boxes, which is why ordinary edits go through refreshForm() instead.
void DistributionNewScreen::render() {
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(BranchesQuery{}));
  // The spinner is for the first load only. A reload that still has earlier branches carries on
  // below, so the form does not vanish under the user.
  if (value.isLoading() && !value.hasValue() && !value.hasError()) {
    body_->setCurrentWidget(loadingPage_);
    return;
  }
  active_.clear();
  if (value.hasValue()) {
    for (const Branch &branch : value.value().branches) {
      if (branch.isActive) active_.append(branch);
    }
  }
  // With one active branch there would be a source but no possible destination, so the form is not
  // shown.
  if (active_.size() < 2) {
    body_->setCurrentWidget(needTwoPage_);
    return;
  }
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  source_ = resolveDistributionSource(active_, sourcePick_, context ? std::optional<QString>(context->branchId) : std::nullopt);
  {
    // Clearing and refilling moves the current index, and the blocker keeps those steps from being
    // signalled. The resolved source is selected again as its item is added.
    const QSignalBlocker block(from_);
    from_->clear();
    for (const Branch &branch : active_) {
      // Retail is the ordinary case and shows just the name; other kinds are added in brackets,
      // such as "Main (warehouse)".
      const QString label = branch.branchKind == QLatin1String("retail") ? branch.name
                                                                         : branch.name + QStringLiteral(" (") + branch.branchKind + QLatin1Char(')');
      from_->addItem(label, branch.id);
      if (source_ && branch.id == *source_) from_->setCurrentIndex(from_->count() - 1);
    }
  }
  const QList<Branch> targets = destinations();
  for (const DistributionDraftLine &line : lines_) {
    // The destination comes from the draft line, not from the box, so a choice outlives the
    // rebuild. If the chosen branch is missing now and returns in a later list, it is selected
    // again.
    if (DistributionLineTile *tile = tiles_.value(line.batchId)) tile->setDestinations(targets, line.destinationId);
  }
  body_->setCurrentWidget(formPage_);
  refreshForm();
}

// Copies saving_, error_ and the presence of lines onto existing widgets without rebuilding
// anything. It runs at each keystroke in a quantity field, through setError(), so it must not
// touch the text or the selections.
void DistributionNewScreen::refreshForm() {
  from_->setEnabled(!saving_);
  add_->setEnabled(!saving_);
  noLines_->setVisible(lines_.isEmpty());
  for (DistributionLineTile *tile : std::as_const(tiles_)) tile->setSaving(saving_);
  notes_->setReadOnly(saving_);
  errorBanner_->setText(error_.value_or(QString()));
  errorBanner_->setVisible(error_.has_value());
  // The button stays enabled with incomplete lines on purpose of the flow: pressing it is what
  // makes create() name the first problem.
  create_->setEnabled(!saving_ && source_.has_value());
  create_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Creating…"), QStringLiteral("তৈরি হচ্ছে…"))
                           : trEnBn(bn_, QStringLiteral("Create draft"), QStringLiteral("খসড়া তৈরি করুন")));
  create_->setIcon(saving_ ? QIcon() : themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, create_));
  createSpinner_->setVisible(saving_);
}

// Takes a function instead of a finished text, so the error can be worded again after a language
// switch. Passing nullptr clears the error. Callers also rely on the refreshForm() at the end to
// show other state they have just changed.
void DistributionNewScreen::setError(std::function<QString(bool bengali)> told) {
  errorTold_ = std::move(told);
  error_ = errorTold_ ? std::optional<QString>(errorTold_(bn_)) : std::nullopt;
  if (errorBanner_) refreshForm();
}

// Offers the batches not yet on the form and adds the picked one as a line with its tile. The wait
// for the picker splits it in two: what was true before it has to be checked again after it.
QCoro::Task<void> DistributionNewScreen::addLine() {
  const QPointer<DistributionNewScreen> self(this);
  const std::optional<QList<DistributionBatchRow>> eligible = distributableBatches(container_);
  if (!eligible) co_return;
  // A batch may appear on one line only, because lines_ and tiles_ are matched by batch id and
  // each tile's callbacks find their line by it.
  QSet<QString> onLines;
  for (const DistributionDraftLine &line : lines_) onLines.insert(line.batchId);
  QList<DistributionBatchRow> rows;
  for (const DistributionBatchRow &row : *eligible) {
    if (!onLines.contains(row.batchId)) rows.append(row);
  }
  const bool bn = bn_;
  if (rows.isEmpty()) {
    // Whether there were lines is stored at this moment, so the message keeps its meaning when
    // worded again: no lines means nothing can be distributed, otherwise all eligible batches are
    // already in use.
    setError([none = lines_.isEmpty()](bool bengali) {
      return none ? trEnBn(bengali, QStringLiteral("No eligible batches in stock to distribute (recalled, sample and expired batches are excluded)."),
                           QStringLiteral("বিতরণের জন্য স্টকে কোনো যোগ্য ব্যাচ নেই (প্রত্যাহারকৃত, নমুনা ও মেয়াদোত্তীর্ণ ব্যাচ বাদ)।"))
                  : trEnBn(bengali, QStringLiteral("Every available batch is already on this distribution."),
                           QStringLiteral("উপলব্ধ সব ব্যাচ ইতিমধ্যে যোগ করা হয়েছে।"));
    });
    co_return;
  }
  const std::optional<QString> picked = co_await pickDistributionBatch(this, rows, bn);
  // The screen may have been closed while the sheet was open, so `self` is tested before any
  // member is used. No pick means the sheet was dismissed, and the form stays as it was.
  if (!self || !picked) co_return;
  const auto found = std::find_if(rows.begin(), rows.end(), [&picked](const DistributionBatchRow &row) { return row.batchId == *picked; });
  // The duplicate test is repeated against tiles_, since `rows` was filtered before the wait and
  // the batch may have been added since.
  if (found == rows.end() || tiles_.contains(*picked)) co_return;
  DistributionDraftLine line;
  line.batchId = found->batchId;
  line.productName = found->productName.value_or(found->batchId);
  line.batchNo = found->batchNo;
  line.stockQty = found->stockQty;
  line.weighedUnit = found->weighedUnit;
  line.qty = stockOpFirstQty(line.weighedUnit);
  lines_.append(line);
  const QString id = line.batchId;
  // Finds the line by id at each edit. A stored pointer or index would go stale, as adding a line
  // can move the list's memory and removing one shifts those after it.
  const auto lineOf = [this, id]() -> DistributionDraftLine * {
    for (DistributionDraftLine &entry : lines_) {
      if (entry.batchId == id) return &entry;
    }
    return nullptr;
  };
  auto *tile = new DistributionLineTile(
      line, bn,
      [this, lineOf](std::optional<QString> destination) {
        if (DistributionDraftLine *entry = lineOf()) entry->destinationId = std::move(destination);
        setError(nullptr);
      },
      [this, lineOf](std::optional<qint64> qty) {
        if (DistributionDraftLine *entry = lineOf()) {
          // Unreadable text becomes 0 plus the flag, so the line cannot be sent with the last good
          // amount: after "12" is replaced by something unreadable, the line holds 0, not 12.
          entry->qty = qty.value_or(0);
          entry->qtyUnreadable = !qty;
        }
        setError(nullptr);
      },
      [this, id] {
        for (int position = 0; position < lines_.size(); ++position) {
          if (lines_[position].batchId == id) {
            // Later: the button's own click handler is still running.
            QTimer::singleShot(0, this, [this, position] { removeLine(position); });
            return;
          }
        }
      },
      formPage_);
  tiles_.insert(id, tile);
  linesColumn_->addWidget(tile);
  // The tile starts with no destination, so the user has to choose one before the draft can be
  // created.
  tile->setDestinations(destinations(), std::nullopt);
  // Clears an older refusal, such as the one about having no lines, and through refreshForm()
  // hides the empty-list note.
  setError(nullptr);
}

// Removes the draft line and its tile together to keep lines_ and tiles_ matched. The position is
// checked because this runs later than the click that asked for it.
void DistributionNewScreen::removeLine(int position) {
  if (position < 0 || position >= lines_.size()) return;
  const QString id = lines_.takeAt(position).batchId;
  // deleteLater takes the tile down once control is back in the event loop; taking it out of
  // tiles_ first means no later refresh reaches it.
  if (DistributionLineTile *tile = tiles_.take(id)) tile->deleteLater();
  setError(nullptr);
}

// Checks the lines, then the connection, and only then locks the form and sends. A refusal or a
// failed request leaves the lines and notes as entered, so the user can correct them and press
// again.
QCoro::Task<void> DistributionNewScreen::create(QString source) {
  // A second press while a request is under way ends here, so one draft is not sent twice.
  if (saving_) co_return;
  const bool bn = bn_;
  if (distributionLineProblem(lines_, source, bn)) {
    // The function holds its own copies of the lines and the source, so a language switch words
    // the same refusal again without depending on the screen's current lines.
    setError([lines = lines_, source](bool bengali) { return distributionLineProblem(lines, source, bengali).value_or(QString()); });
    co_return;
  }
  if (!canCreateDistributionDraft(container_)) {
    setError([](bool bengali) {
      return trEnBn(bengali, QStringLiteral("This needs a connection — try again online."), QStringLiteral("এই কাজটির জন্য ইন্টারনেট সংযোগ প্রয়োজন।"));
    });
    co_return;
  }
  const QPointer<DistributionNewScreen> self(this);
  // Set before setError(nullptr), whose refreshForm() then both clears the old error and shows the
  // locked form with its spinner.
  saving_ = true;
  setError(nullptr);
  QList<DistributionLineInput> inputs;
  for (const DistributionDraftLine &line : lines_) {
    DistributionLineInput input;
    input.batchId = line.batchId;
    // The check above has already refused lines without a destination, so the empty fallback is
    // not reached here.
    input.toBranchId = line.destinationId.value_or(QString());
    input.qty = line.qty;
    inputs.append(input);
  }
  const QString notes = trimText(notes_->toPlainText());
  // Notes of spaces alone are trimmed to nothing and sent as no value, not as an empty text.
  const std::optional<QString> sentNotes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
  ProviderContainer &container = container_;
  const Result<DistributionCreateResult, AuthApiError> answer = co_await createDistributionDraft(container, source, inputs, sentNotes);
  // The request may finish after the screen is gone, so nothing of the screen is touched before
  // this test.
  if (!self) co_return;
  if (answer.isErr()) {
    // Unlocked before setError(), so the refresh inside it shows the error together with a usable
    // form.
    saving_ = false;
    setError([error = answer.error()](bool bengali) { return humanErrorText(ErrorValue(error), bengali); });
    co_return;
  }
  const QString message = bn ? QStringLiteral("বিতরণ খসড়া তৈরি হয়েছে (") + answer.value().distributionNo + QLatin1Char(')')
                             : QStringLiteral("Distribution draft created (") + answer.value().distributionNo + QLatin1Char(')');
  showAppSnackBarOn(this, message);
  QPointer<Router> router = router_;
  // saving_ stays true after success, so the form remains locked and cannot send a second draft
  // until the route changes on the next turn of the event loop.
  QTimer::singleShot(0, router, [router] {
    if (router) router->go(QStringLiteral("/home/inventory/distribution"));
  });
}

}  // namespace tavro
