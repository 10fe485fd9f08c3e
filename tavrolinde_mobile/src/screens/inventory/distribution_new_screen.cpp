#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/screens/shell/business_page_header.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"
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

constexpr int kDistQtyDigits = 7;

QString availLine(const QString &batchNo, qint64 stock, bool bn) {
  return trEnBn(bn, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + batchNo +
         trEnBn(bn, QStringLiteral(" · Avail "), QStringLiteral(" · উপলব্ধ ")) + QString::number(stock);
}

class PickRow final : public TonePanel {
 public:
  PickRow(const DistributionBatchRow &row, bool bn, std::function<void()> onTap, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("distribution-pick-") + row.batchId);
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(correctionText(row.productName.value_or(row.batchId), kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold));
    lines->addWidget(correctionText(availLine(row.batchNo, row.stockQty, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, this));
    layout->addLayout(lines, 1);
    auto *chevron = new QLabel(this);
    chevron->setPixmap(themedIcon(QStringLiteral("chevron-right"), ColorToken::fgMuted, chevron).pixmap(16, 16));
    layout->addWidget(chevron);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    TonePanel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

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
  DistributionLineTile(const DistributionDraftLine &line, bool bn, std::function<void(std::optional<QString>)> onDestination,
                       std::function<void(qint64)> onQty, std::function<void()> onRemove, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), stock_(line.stockQty), bn_(bn) {
    setObjectName(QStringLiteral("distribution-line-") + line.batchId);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 10, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(correctionText(line.productName, kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold));
    titles->addWidget(correctionText(availLine(line.batchNo, line.stockQty, bn), kitTextTheme().bodySmall, ColorToken::fgMuted, this));
    top->addLayout(titles, 1);
    auto *remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("distribution-remove-") + line.batchId);
    remove->setIcon(themedIcon(QStringLiteral("trash3"), ColorToken::fgMuted, remove));
    remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")));
    remove->setAccessibleName(remove->toolTip());
    remove->setAutoRaise(true);
    connect(remove, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    top->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(top);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(10);
    auto *destBox = new QVBoxLayout;
    destBox->setSpacing(3);
    destBox->addWidget(correctionText(trEnBn(bn, QStringLiteral("Destination branch"), QStringLiteral("গন্তব্য শাখা")), kitTextTheme().labelMedium,
                                      ColorToken::fgMuted, this));
    dest_ = new QComboBox(this);
    dest_->setObjectName(QStringLiteral("distribution-dest-") + line.batchId);
    dest_->setMinimumHeight(36);
    dest_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    dest_->setMinimumContentsLength(12);
    dest_->setPlaceholderText(trEnBn(bn, QStringLiteral("Choose a branch"), QStringLiteral("শাখা বেছে নিন")));
    connect(dest_, &QComboBox::activated, this, [this, onDestination = std::move(onDestination)](int index) {
      onDestination(dest_->itemData(index).toString());
    });
    destBox->addWidget(dest_);
    fields->addLayout(destBox, 2);
    auto *qtyBox = new QVBoxLayout;
    qtyBox->setSpacing(3);
    qtyBox->addWidget(correctionText(trEnBn(bn, QStringLiteral("Quantity"), QStringLiteral("পরিমাণ")), kitTextTheme().labelMedium,
                                     ColorToken::fgMuted, this));
    qty_ = new QLineEdit(QString::number(line.qty), this);
    qty_->setObjectName(QStringLiteral("distribution-qty-") + line.batchId);
    qty_->setMinimumHeight(36);
    qty_->setInputMethodHints(Qt::ImhDigitsOnly);
    qty_->setMaxLength(kDistQtyDigits);
    installTextInputFilter(qty_, digitsInputRule(kDistQtyDigits));
    connect(qty_, &QLineEdit::textChanged, this, [this, onQty = std::move(onQty)](const QString &text) {
      bool ok = false;
      const qint64 value = trimText(text).toLongLong(&ok);
      const qint64 qty = ok ? value : 0;
      showExcess(qty);
      onQty(qty);
    });
    qtyBox->addWidget(qty_);
    fields->addLayout(qtyBox, 1);
    column->addLayout(fields);
    excess_ = correctionText(trEnBn(bn, QStringLiteral("Exceeds available stock"), QStringLiteral("উপলব্ধ স্টকের চেয়ে বেশি")),
                             kitTextTheme().bodySmall, ColorToken::danger, this);
    excess_->setObjectName(QStringLiteral("distribution-qty-error-") + line.batchId);
    excess_->setAlignment(Qt::AlignRight);
    column->addWidget(excess_);
    showExcess(line.qty);
  }

  void setDestinations(const QList<Branch> &branches, const std::optional<QString> &current) {
    const QSignalBlocker block(dest_);
    dest_->clear();
    int selected = -1;
    for (const Branch &branch : branches) {
      dest_->addItem(branch.name, branch.id);
      if (current && branch.id == *current) selected = dest_->count() - 1;
    }
    dest_->setCurrentIndex(selected);
  }
  void setSaving(bool saving) {
    dest_->setEnabled(!saving);
    qty_->setEnabled(!saving);
  }

 private:
  void showExcess(qint64 qty) {
    const bool over = qty > stock_;
    excess_->setVisible(over);
    setTones(ColorToken::surface, over ? ColorToken::danger : ColorToken::border);
  }

  qint64 stock_;
  bool bn_;
  QComboBox *dest_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QLabel *excess_ = nullptr;
};

std::optional<QString> resolveDistributionSource(const QList<Branch> &active, const std::optional<QString> &pick,
                                                 const std::optional<QString> &contextBranchId) {
  const auto listed = [&active](const QString &id) {
    return std::any_of(active.begin(), active.end(), [&id](const Branch &branch) { return branch.id == id; });
  };
  if (pick && listed(*pick)) return pick;
  for (const Branch &branch : active) {
    if (branch.branchKind == QLatin1String("warehouse") || branch.branchKind == QLatin1String("dc")) return branch.id;
  }
  if (contextBranchId && listed(*contextBranchId)) return contextBranchId;
  if (!active.isEmpty()) return active.first().id;
  return std::nullopt;
}

std::optional<QString> distributionLineProblem(const QList<DistributionDraftLine> &lines, const QString &source, bool bn) {
  if (lines.isEmpty()) return trEnBn(bn, QStringLiteral("Add at least one line."), QStringLiteral("অন্তত একটি লাইন যোগ করুন।"));
  for (const DistributionDraftLine &line : lines) {
    if (!line.destinationId || line.destinationId->isEmpty()) {
      return line.productName + trEnBn(bn, QStringLiteral(": choose a destination branch."), QStringLiteral(": গন্তব্য শাখা বেছে নিন।"));
    }
    if (*line.destinationId == source) {
      return line.productName +
             trEnBn(bn, QStringLiteral(": destination must differ from the source."), QStringLiteral(": গন্তব্য উৎস শাখার থেকে ভিন্ন হতে হবে।"));
    }
    if (line.qty <= 0 || line.qty > line.stockQty) {
      const QString stock = QString::number(line.stockQty);
      return bn ? line.productName + QStringLiteral(": পরিমাণ ১–") + stock + QStringLiteral(" এর মধ্যে হতে হবে।")
                : line.productName + QStringLiteral(": quantity must be between 1 and ") + stock + QLatin1Char('.');
    }
  }
  return std::nullopt;
}

DistributionNewScreen::DistributionNewScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("distribution-new-screen"));
  const bool bn = bn_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("distribution-new-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  back->setAccessibleName(back->toolTip());
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    if (router_ && router_->canPop()) router_->pop();
  });
  outer->addWidget(new BusinessPageHeader(trEnBn(bn, QStringLiteral("New distribution"), QStringLiteral("নতুন বিতরণ")), QString(), {}, back, this));
  body_ = new QStackedWidget(this);
  loadingPage_ = new QWidget(body_);
  auto *loadingColumn = new QVBoxLayout(loadingPage_);
  loadingColumn->addWidget(new ButtonSpinner(28, ColorToken::accent, loadingPage_), 0, Qt::AlignCenter);
  body_->addWidget(loadingPage_);

  EmptyState::Setup setup;
  setup.icon = QStringLiteral("diagram-3");
  setup.title = trEnBn(bn, QStringLiteral("You need a second branch"), QStringLiteral("দ্বিতীয় শাখা প্রয়োজন"));
  setup.message = trEnBn(bn, QStringLiteral("A distribution pushes stock from one branch to others — you need at least two active branches."),
                         QStringLiteral("বিতরণ এক শাখা থেকে অন্য শাখায় স্টক পাঠায় — অন্তত দুটি চালু শাখা দরকার।"));
  setup.actionLabel = trEnBn(bn, QStringLiteral("Add branch"), QStringLiteral("শাখা যোগ করুন"));
  setup.action = [this] {
    QPointer<Router> router = router_;
    QTimer::singleShot(0, router, [router] {
      if (router) router->push(QStringLiteral("/home/branches/new"));
    });
  };
  needTwoPage_ = new QWidget(body_);
  auto *needColumn = new QVBoxLayout(needTwoPage_);
  needColumn->setContentsMargins(24, 24, 24, 24);
  needColumn->addStretch(1);
  auto *needTwo = new EmptyState(setup, needTwoPage_);
  needTwo->setObjectName(QStringLiteral("distribution-need-two-branches"));
  if (needTwo->actionButton()) needTwo->actionButton()->setObjectName(QStringLiteral("distribution-add-branch"));
  needColumn->addWidget(needTwo);
  needColumn->addStretch(2);
  body_->addWidget(needTwoPage_);
  formPage_ = buildForm();
  body_->addWidget(formPage_);
  outer->addWidget(body_, 1);
  watch(this, container_, branchesListProvider(BranchesQuery{}), [this](const AsyncValue<BranchesSnapshot> &) { render(); });
  watch(this, container_, branchContextProvider, [this](const std::optional<BranchContext> &) { render(); });
}

DistributionNewScreen::~DistributionNewScreen() = default;

QWidget *DistributionNewScreen::buildForm() {
  const bool bn = bn_;
  auto *scroll = new QScrollArea(body_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new QWidget(scroll);
  holder->setMaximumWidth(720);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(20, 16, 20, 24);
  column->setSpacing(10);
  column->addWidget(correctionText(trEnBn(bn, QStringLiteral("Source branch"), QStringLiteral("উৎস শাখা")), kitTextTheme().labelLarge,
                                   ColorToken::fg, holder, QFont::DemiBold));
  from_ = new QComboBox(holder);
  from_->setObjectName(QStringLiteral("distribution-from-dropdown"));
  from_->setMinimumHeight(38);
  from_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  from_->setMinimumContentsLength(16);
  connect(from_, &QComboBox::activated, this, [this](int index) {
    sourcePick_ = from_->itemData(index).toString();
    setError(std::nullopt);
    render();
  });
  column->addWidget(from_);

  auto *linesRow = new QHBoxLayout;
  linesRow->addWidget(correctionText(trEnBn(bn, QStringLiteral("Lines"), QStringLiteral("লাইন")), kitTextTheme().labelLarge, ColorToken::fg,
                                     holder, QFont::DemiBold), 1);
  add_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, holder), trEnBn(bn, QStringLiteral("Add batch"), QStringLiteral("ব্যাচ যোগ করুন")),
                         holder);
  add_->setObjectName(QStringLiteral("distribution-add-line-button"));
  add_->setProperty("variant", QStringLiteral("outlined"));
  connect(add_, &QPushButton::clicked, this, [this] { fireAndForget(addLine(), QStringLiteral("distribution-add-line")); });
  linesRow->addWidget(add_);
  column->addLayout(linesRow);
  noLines_ = correctionText(trEnBn(bn, QStringLiteral("No lines yet. Tap \"Add batch\" to add a batch, destination branch and qty."),
                                   QStringLiteral("এখনো কোনো লাইন নেই। ব্যাচ, গন্তব্য শাখা ও পরিমাণ যোগ করতে \"ব্যাচ যোগ করুন\" ট্যাপ করুন।")),
                            kitTextTheme().bodyMedium, ColorToken::fgMuted, holder);
  noLines_->setObjectName(QStringLiteral("distribution-no-lines"));
  noLines_->setContentsMargins(12, 14, 12, 14);
  bindStyleSheet(noLines_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel#distribution-no-lines { background: %1; border-radius: 10px; }").arg(cssColor(colors, ColorToken::surfaceSunken));
  });
  column->addWidget(noLines_);
  linesColumn_ = new QVBoxLayout;
  linesColumn_->setSpacing(8);
  column->addLayout(linesColumn_);

  column->addWidget(correctionText(trEnBn(bn, QStringLiteral("Notes (optional)"), QStringLiteral("নোট (ঐচ্ছিক)")), kitTextTheme().labelLarge,
                                   ColorToken::fg, holder, QFont::DemiBold));
  notes_ = new QPlainTextEdit(holder);
  notes_->setObjectName(QStringLiteral("distribution-notes-field"));
  notes_->setPlaceholderText(trEnBn(bn, QStringLiteral("e.g. weekly branch restock"), QStringLiteral("যেমন সাপ্তাহিক শাখা রিস্টক")));
  notes_->setTabChangesFocus(true);
  notes_->setFixedHeight(notes_->fontMetrics().lineSpacing() * 2 + 20);
  connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = notes_->toPlainText();
    if (text.size() > kNotesMax) {
      const QSignalBlocker block(notes_);
      notes_->setPlainText(text.left(kNotesMax));
      notes_->moveCursor(QTextCursor::End);
    }
    notesCounter_->setText(QStringLiteral("%1/%2").arg(notes_->toPlainText().size()).arg(kNotesMax));
  });
  column->addWidget(notes_);
  notesCounter_ = correctionText(QStringLiteral("0/%1").arg(kNotesMax), kitTextTheme().bodySmall, ColorToken::fgSubtle, holder);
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

  create_ = new QPushButton(themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, holder),
                            trEnBn(bn, QStringLiteral("Create draft"), QStringLiteral("খসড়া তৈরি করুন")), holder);
  create_->setObjectName(QStringLiteral("distribution-create-button"));
  create_->setProperty("variant", QStringLiteral("filled"));
  create_->setMinimumHeight(44);
  createSpinner_ = new ButtonSpinner(16, std::nullopt, create_);
  createSpinner_->move(16, 14);
  createSpinner_->hide();
  connect(create_, &QPushButton::clicked, this, [this] {
    if (source_) fireAndForget(create(*source_), QStringLiteral("distribution-create"));
  });
  column->addWidget(create_);
  column->addWidget(correctionText(trEnBn(bn, QStringLiteral("A draft distribution does not move stock yet. Finalize it from the list with a manager PIN to move stock."),
                                          QStringLiteral("খসড়া বিতরণ এখনো স্টক সরায় না। তালিকা থেকে ম্যানেজার পিন দিয়ে চূড়ান্ত করলে স্টক সরে।")),
                                   kitTextTheme().bodySmall, ColorToken::fgMuted, holder));
  column->addStretch(1);
  auto *centre = new QWidget(scroll);
  auto *centreRow = new QHBoxLayout(centre);
  centreRow->setContentsMargins(0, 0, 0, 0);
  centreRow->addWidget(holder);
  scroll->setWidget(centre);
  return scroll;
}

QList<Branch> DistributionNewScreen::destinations() const {
  QList<Branch> branches;
  for (const Branch &branch : active_) {
    if (!source_ || branch.id != *source_) branches.append(branch);
  }
  return branches;
}

void DistributionNewScreen::render() {
  const AsyncValue<BranchesSnapshot> value = container_.read(branchesListProvider(BranchesQuery{}));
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
  if (active_.size() < 2) {
    body_->setCurrentWidget(needTwoPage_);
    return;
  }
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  source_ = resolveDistributionSource(active_, sourcePick_, context ? std::optional<QString>(context->branchId) : std::nullopt);
  {
    const QSignalBlocker block(from_);
    from_->clear();
    for (const Branch &branch : active_) {
      const QString label = branch.branchKind == QLatin1String("retail") ? branch.name
                                                                         : branch.name + QStringLiteral(" (") + branch.branchKind + QLatin1Char(')');
      from_->addItem(label, branch.id);
      if (source_ && branch.id == *source_) from_->setCurrentIndex(from_->count() - 1);
    }
  }
  const QList<Branch> targets = destinations();
  for (const DistributionDraftLine &line : lines_) {
    if (DistributionLineTile *tile = tiles_.value(line.batchId)) tile->setDestinations(targets, line.destinationId);
  }
  body_->setCurrentWidget(formPage_);
  refreshForm();
}

void DistributionNewScreen::refreshForm() {
  from_->setEnabled(!saving_);
  add_->setEnabled(!saving_);
  noLines_->setVisible(lines_.isEmpty());
  for (DistributionLineTile *tile : std::as_const(tiles_)) tile->setSaving(saving_);
  notes_->setReadOnly(saving_);
  errorBanner_->setText(error_.value_or(QString()));
  errorBanner_->setVisible(error_.has_value());
  create_->setEnabled(!saving_ && source_.has_value());
  create_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Creating…"), QStringLiteral("তৈরি হচ্ছে…"))
                           : trEnBn(bn_, QStringLiteral("Create draft"), QStringLiteral("খসড়া তৈরি করুন")));
  create_->setIcon(saving_ ? QIcon() : themedIcon(QStringLiteral("check-lg"), ColorToken::accentFg, create_));
  createSpinner_->setVisible(saving_);
}

void DistributionNewScreen::setError(std::optional<QString> error) {
  error_ = std::move(error);
  if (errorBanner_) refreshForm();
}

QCoro::Task<void> DistributionNewScreen::addLine() {
  const QPointer<DistributionNewScreen> self(this);
  const std::optional<QList<DistributionBatchRow>> eligible = distributableBatches(container_);
  if (!eligible) co_return;
  QSet<QString> onLines;
  for (const DistributionDraftLine &line : lines_) onLines.insert(line.batchId);
  QList<DistributionBatchRow> rows;
  for (const DistributionBatchRow &row : *eligible) {
    if (!onLines.contains(row.batchId)) rows.append(row);
  }
  const bool bn = bn_;
  if (rows.isEmpty()) {
    setError(lines_.isEmpty()
                 ? trEnBn(bn, QStringLiteral("No eligible batches in stock to distribute (recalled, sample and expired batches are excluded)."),
                          QStringLiteral("বিতরণের জন্য স্টকে কোনো যোগ্য ব্যাচ নেই (প্রত্যাহারকৃত, নমুনা ও মেয়াদোত্তীর্ণ ব্যাচ বাদ)।"))
                 : trEnBn(bn, QStringLiteral("Every available batch is already on this distribution."),
                          QStringLiteral("উপলব্ধ সব ব্যাচ ইতিমধ্যে যোগ করা হয়েছে।")));
    co_return;
  }
  const std::optional<QString> picked = co_await pickDistributionBatch(this, rows, bn);
  if (!self || !picked) co_return;
  const auto found = std::find_if(rows.begin(), rows.end(), [&picked](const DistributionBatchRow &row) { return row.batchId == *picked; });
  if (found == rows.end() || tiles_.contains(*picked)) co_return;
  DistributionDraftLine line;
  line.batchId = found->batchId;
  line.productName = found->productName.value_or(found->batchId);
  line.batchNo = found->batchNo;
  line.stockQty = found->stockQty;
  lines_.append(line);
  const QString id = line.batchId;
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
        setError(std::nullopt);
      },
      [this, lineOf](qint64 qty) {
        if (DistributionDraftLine *entry = lineOf()) entry->qty = qty;
        setError(std::nullopt);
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
  tile->setDestinations(destinations(), std::nullopt);
  error_.reset();
  refreshForm();
}

void DistributionNewScreen::removeLine(int position) {
  if (position < 0 || position >= lines_.size()) return;
  const QString id = lines_.takeAt(position).batchId;
  if (DistributionLineTile *tile = tiles_.take(id)) tile->deleteLater();
  error_.reset();
  refreshForm();
}

QCoro::Task<void> DistributionNewScreen::create(QString source) {
  if (saving_) co_return;
  const bool bn = bn_;
  if (const std::optional<QString> problem = distributionLineProblem(lines_, source, bn)) {
    setError(*problem);
    co_return;
  }
  if (!canCreateDistributionDraft(container_)) {
    setError(trEnBn(bn, QStringLiteral("This needs a connection — try again online."), QStringLiteral("এই কাজটির জন্য ইন্টারনেট সংযোগ প্রয়োজন।")));
    co_return;
  }
  const QPointer<DistributionNewScreen> self(this);
  saving_ = true;
  setError(std::nullopt);
  QList<DistributionLineInput> inputs;
  for (const DistributionDraftLine &line : lines_) {
    DistributionLineInput input;
    input.batchId = line.batchId;
    input.toBranchId = line.destinationId.value_or(QString());
    input.qty = line.qty;
    inputs.append(input);
  }
  const QString notes = trimText(notes_->toPlainText());
  const std::optional<QString> sentNotes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
  ProviderContainer &container = container_;
  const Result<DistributionCreateResult, AuthApiError> answer = co_await createDistributionDraft(container, source, inputs, sentNotes);
  if (!self) co_return;
  if (answer.isErr()) {
    saving_ = false;
    setError(humanErrorText(ErrorValue(answer.error()), bn));
    co_return;
  }
  const QString message = bn ? QStringLiteral("বিতরণ খসড়া তৈরি হয়েছে (") + answer.value().distributionNo + QLatin1Char(')')
                             : QStringLiteral("Distribution draft created (") + answer.value().distributionNo + QLatin1Char(')');
  showAppSnackBarVia(AppSnackBarMessenger::of(window()), ViraroziColors::of(this), message);
  QPointer<Router> router = router_;
  QTimer::singleShot(0, router, [router] {
    if (router) router->go(QStringLiteral("/home/inventory/distribution"));
  });
}

}  // namespace tavro
