/*
 * Lets a user build an ordered list of product ids and save it. SettingsPageView loads the saved
 * list and hands it to a QuickKeysEditor, which keeps a working copy and the last saved copy and
 * compares the two to tell whether there are edits. Adding or removing an id goes through
 * rebuildPinned(), which looks the ids up in the local catalogue again, while a move only redraws.
 * Saving freezes editing, sends the working copy, then adopts the list that comes back before
 * asking the page to reload. A catalogue that cannot be read costs only names and search hits; the
 * ids themselves stay editable.
 */
#include "tavrolinde_mobile/src/screens/settings/quick_keys_settings_screen.h"
#include "tavrolinde_mobile/src/screens/settings/quick_keys_settings_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/payment_settings_kit.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/quick_keys_settings.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace tavro {

namespace quick_keys_detail {

// Accepts null and answers false, so a pinned id with no catalogue entry simply gets no scale
// mark.
bool soldByMeasure(const Product *product) {
  return product && (product->soldBy == QLatin1String("weight") || product->soldBy == QLatin1String("volume"));
}

// The catalogue as the page reads it; none while the database is not open yet.
std::shared_ptr<ProductRepository> quickKeysRepository(ProviderContainer &container) {
  // The provider read can throw, and turning that into null lets callers carry on with a plain
  // check instead of each needing its own handler.
  try {
    return container.read(productRepositoryProvider);
  } catch (const std::exception &) {
    return nullptr;
  }
}

// The parent owns the label and also supplies the theme for the icon and the language for the
// tooltip.
QLabel *scaleMark(QWidget *parent) {
  auto *mark = new QLabel(parent);
  mark->setObjectName(QStringLiteral("quick-keys-scale"));
  mark->setPixmap(themedIcon(QStringLiteral("speedometer2"), ColorToken::accent, parent).pixmap(16, 16));
  mark->setToolTip(trEnBn(parent, QStringLiteral("Sold by weight or volume"), QStringLiteral("ওজন বা আয়তনে বিক্রি")));
  return mark;
}

// One product offered for adding: the scale mark, the name over its generic name, a plus.
class ResultRow final : public QPushButton {
 public:
  // The product is read only here and just its id is kept, so a row does not follow later
  // catalogue changes; a new search builds new rows.
  ResultRow(const Product &product, QWidget *parent) : QPushButton(parent), id_(product.id) {
    setObjectName(QStringLiteral("quick-keys-add-") + product.id);
    setProperty("variant", QStringLiteral("text"));
    setCursor(Qt::PointingHandCursor);
    // The test matches the one that adds the second line below: a blank or missing generic name
    // gives a one-line row of 36, otherwise two lines need 48. Change both together.
    setMinimumHeight(product.genericName && !product.genericName->trimmed().isEmpty() ? 48 : 36);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(8);
    if (soldByMeasure(&product)) row->addWidget(scaleMark(this));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    QLabel *name = settingsElidedLabel(product.name, kitTextTheme().bodyMedium, 600, ColorToken::fg, this);
    // The button is covered by its own labels, so they let the mouse through and a press on the
    // text counts as a press on the row. The scale mark is not set this way, which keeps its
    // tooltip working.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(name);
    if (product.genericName && !product.genericName->trimmed().isEmpty()) {
      QLabel *generic = settingsElidedLabel(*product.genericName, kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this);
      generic->setAttribute(Qt::WA_TransparentForMouseEvents);
      texts->addWidget(generic);
    }
    row->addLayout(texts, 1);
    auto *plus = new QLabel(this);
    plus->setPixmap(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this).pixmap(16, 16));
    plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(plus);
  }
  const QString &id() const { return id_; }

 private:
  QString id_;
};

// One pinned id's row, reused for whichever id stands at its position.
class PinnedRow final : public QWidget {
 public:
  // Builds an empty row; present() must run before it shows anything meaningful. The language is
  // fixed here, since the tooltips are not written again afterwards.
  PinnedRow(bool bn, QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 4, 2);
    row->setSpacing(8);
    auto *grip = new QLabel(this);
    grip->setPixmap(themedIcon(QStringLiteral("grip-vertical"), ColorToken::fgMuted, this).pixmap(16, 16));
    row->addWidget(grip);
    scale_ = scaleMark(this);
    row->addWidget(scale_);
    name_ = settingsLabel(QString(), kitTextTheme().bodyMedium, std::nullopt, ColorToken::fg, this);
    name_->setObjectName(QStringLiteral("quick-keys-row-name"));
    // Ignoring the label's size hint stops a long name from forcing the row wider than the page;
    // the layout decides the width and elide() fits the text to it.
    name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(name_, 1);
    up_ = iconButton(QStringLiteral("arrow-up"), trEnBn(bn, QStringLiteral("Move up"), QStringLiteral("উপরে")), ColorToken::fg);
    down_ = iconButton(QStringLiteral("arrow-down"), trEnBn(bn, QStringLiteral("Move down"), QStringLiteral("নিচে")), ColorToken::fg);
    remove_ = iconButton(QStringLiteral("trash3"), trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")), ColorToken::danger);
    for (QToolButton *button : {up_, down_, remove_}) row->addWidget(button);
  }

  // Safe to call repeatedly with the same values: names and text are touched only when they
  // differ. The first and last flags block moves off the ends, so with three ids row 0 cannot go
  // up, row 2 cannot go down, and a single row can do neither.
  void present(const QString &id, const Product *product, bool first, bool last, bool saving) {
    // The flag makes the first call set the object names even if the id is empty and so equals the
    // initial id_. Later the names follow the id, not the position.
    if (id_ != id || !named_) {
      id_ = id;
      named_ = true;
      setObjectName(QStringLiteral("quick-keys-pinned-") + id);
      up_->setObjectName(QStringLiteral("quick-keys-up-") + id);
      down_->setObjectName(QStringLiteral("quick-keys-down-") + id);
      remove_->setObjectName(QStringLiteral("quick-keys-remove-") + id);
    }
    // Falls back to the bare id when the product is unknown or its name is blank, so the row can
    // still be recognised, moved and removed.
    const QString shown = product && !product->name.trimmed().isEmpty() ? product->name : id;
    if (fullText_ != shown) {
      fullText_ = shown;
      name_->setToolTip(shown);
      elide();
    }
    scale_->setVisible(soldByMeasure(product));
    up_->setEnabled(!first && !saving);
    down_->setEnabled(!last && !saving);
    remove_->setEnabled(!saving);
  }
  QToolButton *up() const { return up_; }
  QToolButton *down() const { return down_; }
  QToolButton *remove() const { return remove_; }
  // The name (or the bare id) before it is cut to the row's width.
  const QString &shownName() const { return fullText_; }

 private:
  QToolButton *iconButton(const QString &icon, const QString &tip, ColorToken tone) {
    auto *button = new QToolButton(this);
    button->setIcon(themedIcon(icon, tone, this));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setMinimumSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
  }
  // Cuts from fullText_, not from the label's current text, so a row that grows wider gets its
  // letters back. The floor of 24 pixels keeps a very narrow label from being given no room at
  // all.
  void elide() { name_->setText(name_->fontMetrics().elidedText(fullText_, Qt::ElideRight, qMax(24, name_->width()))); }
  void resizeEvent(QResizeEvent *event) override {
    // The text was cut for the old width, so each resize has to cut it again.
    QWidget::resizeEvent(event);
    elide();
  }

  QString id_;
  bool named_ = false;
  QString fullText_;
  QLabel *scale_ = nullptr;
  QLabel *name_ = nullptr;
  QToolButton *up_ = nullptr;
  QToolButton *down_ = nullptr;
  QToolButton *remove_ = nullptr;
};

// Edits the list in memory. ids_ is what the user sees and baseIds_ what was last loaded or saved;
// add(), remove() and move() change only ids_ and do nothing while a save is running.
class QuickKeysEditor final : public SettingsEditorBase {
 public:
  QuickKeysEditor(SettingsPageView *page, const QStringList &loaded)
      : SettingsEditorBase(page, QStringLiteral("quick-keys-save"), nullptr), ids_(loaded), baseIds_(loaded) {
    const bool b = bn();
    fields()->addWidget(settingsLabel(
        trEnBn(b, QStringLiteral("Pin the products (vegetables, fish, meat, loose staples) that should appear as tappable tiles on the POS. Leave empty and the POS auto-fills from your weight/volume products."),
               QStringLiteral("যেসব পণ্য (সবজি, মাছ, মাংস, খোলা পণ্য) POS-এ ট্যাপযোগ্য টাইল হিসেবে দেখাতে চান, সেগুলো পিন করুন। খালি রাখলে POS নিজে থেকে ওজন/আয়তনে বিক্রীত পণ্য দেখাবে।")),
        kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, this, true));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("quick-keys-search"));
    search_->setPlaceholderText(trEnBn(b, QStringLiteral("Search a product to add"), QStringLiteral("পণ্য খুঁজে যোগ করুন")));
    search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
    search_->setMinimumHeight(40);
    search_->setClearButtonEnabled(true);
    fields()->addWidget(search_);
    // The number is written into both texts, separately from kMaxPinned, so a changed limit needs
    // these edited too.
    capHint_ = settingsLabel(trEnBn(b, QStringLiteral("Up to 60 quick keys can be pinned."), QStringLiteral("সর্বোচ্চ 60 টি কুইক-কি পিন করা যায়।")),
                             kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, this, true);
    capHint_->setObjectName(QStringLiteral("quick-keys-cap-hint"));
    fields()->addWidget(capHint_);
    results_ = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
    results_->setObjectName(QStringLiteral("quick-keys-results"));
    resultsColumn_ = new QVBoxLayout(results_);
    resultsColumn_->setContentsMargins(4, 4, 4, 4);
    resultsColumn_->setSpacing(0);
    results_->hide();
    fields()->addWidget(results_);
    heading_ = settingsLabel(QString(), kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, this);
    heading_->setObjectName(QStringLiteral("quick-keys-heading"));
    fields()->addWidget(heading_);
    pinnedPanel_ = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
    pinnedPanel_->setObjectName(QStringLiteral("quick-keys-pinned"));
    pinnedColumn_ = new QVBoxLayout(pinnedPanel_);
    pinnedColumn_->setContentsMargins(4, 4, 4, 4);
    pinnedColumn_->setSpacing(0);
    fields()->addWidget(pinnedPanel_);
    empty_ = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, this);
    empty_->setObjectName(QStringLiteral("quick-keys-empty"));
    auto *emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(16, 24, 16, 24);
    QLabel *emptyText = paymentMutedLine(trEnBn(b, QStringLiteral("No quick keys pinned — the POS builds the grid automatically."),
                                                QStringLiteral("কোনো কুইক-কি পিন করা নেই — POS নিজে থেকে গ্রিড তৈরি করবে।")),
                                         empty_);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    fields()->addWidget(empty_);
    // textChanged also fires when code changes the text, so search_->clear() in add() passes
    // through here as well.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { onSearchChanged(text); });
    // Comes last because it adds rows to pinnedPanel_ and pinnedColumn_, which must exist by then.
    rebuildPinned();
  }

  // What the page shows: for the benchmark and the tests' reading.
  QLineEdit *searchField() const { return search_; }
  QWidget *resultsBox() const { return results_; }
  // Call this after the set of ids changes. It reads the products in one query, makes sure there
  // are enough rows, then redraws.
  void rebuildPinned() {
    std::shared_ptr<ProductRepository> repository = quickKeysRepository(page()->container());
    QHash<QString, Product> products;
    if (repository && !ids_.isEmpty()) {
      try {
        // Keyed by id, so neither the order of the query's answer nor an id missing from it
        // matters; ids_ alone sets the order on screen.
        for (Product &product : repository->findByIds(ids_)) products.insert(product.id, std::move(product));
      } catch (const std::exception &) {
        products.clear();
      }
    }
    products_ = std::move(products);
    // Rows are only ever added, and updateInputs() hides the spare ones. Going from five ids to
    // three leaves five rows with the last two hidden, ready for the next add.
    while (rows_.size() < size_t(ids_.size())) {
      auto *row = new PinnedRow(bn(), pinnedPanel_);
      const size_t at = rows_.size();
      // The handlers hold a position, not an id, because a row shows different products over time.
      // The id is looked up at the moment of the click.
      connect(row->up(), &QToolButton::clicked, this, [this, at] { move(at, -1); });
      connect(row->down(), &QToolButton::clicked, this, [this, at] { move(at, +1); });
      connect(row->remove(), &QToolButton::clicked, this, [this, at] {
        if (at < size_t(ids_.size())) remove(ids_[qsizetype(at)]);
      });
      pinnedColumn_->addWidget(row);
      rows_.push_back(row);
    }
    refresh();
  }

 protected:
  // Order counts: swapping two ids makes the page dirty, and swapping them back makes it clean
  // again.
  bool dirty() const override { return ids_ != baseIds_; }
  // Derives the widgets' state from ids_, products_ and saving() without reading the database, so
  // it is cheap to run after every move or change of saving state.
  void updateInputs() override {
    const bool atCap = ids_.size() >= QuickKeysSettingsScreen::kMaxPinned;
    search_->setEnabled(!saving() && !atCap);
    capHint_->setVisible(atCap);
    heading_->setText(trEnBn(bn(), QStringLiteral("Pinned quick keys (%1)"), QStringLiteral("পিন করা কুইক-কি (%1)")).arg(ids_.size()));
    for (size_t i = 0; i < rows_.size(); ++i) {
      const bool used = i < size_t(ids_.size());
      rows_[i]->setVisible(used);
      if (!used) continue;
      const QString &id = ids_[qsizetype(i)];
      const auto found = products_.constFind(id);
      // An id with no product is passed as null rather than skipped, which keeps row i matched to
      // ids_[i].
      rows_[i]->present(id, found == products_.cend() ? nullptr : &found.value(), i == 0, i + 1 == size_t(ids_.size()), saving());
    }
    pinnedPanel_->setVisible(!ids_.isEmpty());
    empty_->setVisible(ids_.isEmpty());
    for (ResultRow *row : resultRows_) row->setEnabled(!saving());
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("quick-keys-save")); }

 private:
  // Blank text, an unavailable catalogue and a failed search all end in an empty list, which hides
  // the results box.
  void onSearchChanged(const QString &text) {
    const QString trimmed = text.trimmed();
    QList<Product> found;
    if (!trimmed.isEmpty()) {
      if (std::shared_ptr<ProductRepository> repository = quickKeysRepository(page()->container())) {
        const QSet<QString> pinned(ids_.cbegin(), ids_.cend());
        try {
          for (Product &product : repository->search(trimmed, QuickKeysSettingsScreen::kSearchLimit)) {
            // Pinned products are dropped after the search limit has been applied, so if two of
            // the hits are already pinned, two fewer rows are shown.
            if (!pinned.contains(product.id)) found.append(std::move(product));
          }
        } catch (const std::exception &) {
          found.clear();
        }
      }
    }
    showResults(found);
  }
  void showResults(const QList<Product> &found) {
    // Painting is held back while rows are swapped, so the half-filled box is not drawn; it must
    // be turned on again at the end.
    results_->setUpdatesEnabled(false);
    for (ResultRow *row : resultRows_) {
      row->hide();
      // This can run from inside the click of one of these very rows, by way of add(). Deleting
      // the row at once would destroy the sender, and the id held by its handler, while both are
      // still in use.
      row->deleteLater();
    }
    resultRows_.clear();
    for (const Product &product : found) {
      auto *row = new ResultRow(product, results_);
      connect(row, &QPushButton::clicked, this, [this, id = product.id] { add(id); });
      resultsColumn_->addWidget(row);
      resultRows_.push_back(row);
    }
    results_->setVisible(!resultRows_.empty());
    results_->setUpdatesEnabled(true);
  }
  void add(const QString &id) {
    // Repeats the checks that the disabled inputs already make, so ids_ stays free of new
    // duplicates and within the limit however the call arrives.
    if (saving() || ids_.contains(id) || ids_.size() >= QuickKeysSettingsScreen::kMaxPinned) return;
    ids_.append(id);
    search_->clear();
    showResults({});
    rebuildPinned();
  }
  void remove(const QString &id) {
    if (saving()) return;
    // Removes every copy, so an id that a loaded list held twice disappears with one press.
    ids_.removeAll(id);
    rebuildPinned();
  }
  void move(size_t at, int step) {
    // Signed numbers let a step above the top become -1 and be refused; in size_t, 0 - 1 would
    // wrap to a huge value. With A, B, C, move(2, -1) gives A, C, B.
    const qsizetype from = qsizetype(at);
    const qsizetype to = from + step;
    if (saving() || from >= ids_.size() || to < 0 || to >= ids_.size()) return;
    ids_.swapItemsAt(from, to);
    keepSettingsFocus(pinnedPanel_);
    // Only the order changed, so products_ still holds and no new lookup is needed.
    refresh();
  }
  QCoro::Task<void> runSave() {
    if (saving() || !dirty()) co_return;
    const bool b = bn();
    // The message host and the language are fetched before the wait, while the editor is certain
    // to exist.
    const QPointer<QWidget> host = snackHost();
    setSaving(true);
    // The editor may be destroyed while the save is under way, so after the wait no member may be
    // touched until this pointer has been checked.
    QPointer<QuickKeysEditor> self(this);
    const std::optional<SiteConfigResult<QStringList>> saved = co_await saveQuickKeys(page()->container(), ids_);
    if (!self) co_return;
    setSaving(false);
    // No result at all means nobody is signed in, which is separate from a save that was tried and
    // failed. In both cases ids_ is left alone, so the edits remain and can be saved again.
    if (!saved) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    const SiteConfigResult<QStringList> &result = *saved;
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("quick-keys-save"), result.error().typeName());
      tell(host, settingsSaveFailureText(result.error(), b));
      co_return;
    }
    // Takes the returned list rather than the one sent, so the page shows what was actually
    // stored. Setting both lists before reloadAfterSave() means dirty() is already false when the
    // reload is requested.
    ids_ = result.value();
    baseIds_ = result.value();
    rebuildPinned();
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("Quick keys saved."), QStringLiteral("কুইক-কি সংরক্ষিত হয়েছে।")));
  }

  QStringList ids_;
  // Changes only when a save succeeds; a failed one must leave it so that dirty() stays true.
  QStringList baseIds_;
  QHash<QString, Product> products_;
  QLineEdit *search_ = nullptr;
  QLabel *capHint_ = nullptr;
  TonePanel *results_ = nullptr;
  QVBoxLayout *resultsColumn_ = nullptr;
  std::vector<ResultRow *> resultRows_;
  QLabel *heading_ = nullptr;
  TonePanel *pinnedPanel_ = nullptr;
  QVBoxLayout *pinnedColumn_ = nullptr;
  // The index is the position in ids_, and the connected handlers rely on that, so rows must not
  // be reordered or erased. The widgets belong to pinnedPanel_.
  std::vector<PinnedRow *> rows_;
  QWidget *empty_ = nullptr;
};

}  // namespace quick_keys_detail

QuickKeysSettingsScreen::QuickKeysSettingsScreen(ProviderContainer &container, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("quick-keys-settings"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  SettingsPageTexts texts{QStringLiteral("quick-keys"), QStringLiteral("POS quick keys"), QStringLiteral("POS কুইক-কি"),
                          QStringLiteral("Only an owner or admin can edit the quick keys."),
                          QStringLiteral("শুধু মালিক বা অ্যাডমিন কুইক-কি সম্পাদনা করতে পারেন।"),
                          QStringLiteral("Loading the quick keys needs an internet connection."),
                          QStringLiteral("কুইক-কি সেটিংস আনতে ইন্টারনেট প্রয়োজন।"), {0, 56, 180}};
  // onClose_ is read when the button is pressed, not now, so a handler set after construction
  // still works. With none set, the press does nothing here.
  texts.onBack = [self = QPointer<QuickKeysSettingsScreen>(this)] {
    if (self && self->onClose_) self->onClose_();
  };
  auto *view = new SettingsPageView(container, nullptr, std::move(texts), this);
  column->addWidget(view);
  view->watchSettings<QStringList>(
      quickKeysSettingsProvider, [](const QStringList &) { return QStringLiteral("quick-keys-editor"); },
      [view](const QStringList &loaded) -> QWidget * { return new quick_keys_detail::QuickKeysEditor(view, loaded); });
}

// Looks the button up by object name and gives null if the page has no child of that name.
QToolButton *QuickKeysSettingsScreen::backButton() const { return findChild<QToolButton *>(QStringLiteral("quick-keys-back")); }

QWidget *makeQuickKeysSettingsScreen(ProviderContainer &container, QWidget *parent,
                                     std::function<void(QWidget *page)> onClose) {
  auto *screen = new QuickKeysSettingsScreen(container, parent);
  // An empty callback is not wrapped: the wrapper would look like a real handler, and calling the
  // empty function inside it would throw.
  if (onClose) screen->setOnClose([screen, onClose = std::move(onClose)] { onClose(screen); });
  return screen;
}

}  // namespace tavro
