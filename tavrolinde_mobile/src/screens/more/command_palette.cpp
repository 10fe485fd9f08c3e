/*
 * Builds the list of commands the user may run and shows it in a searchable panel over the current
 * page. The panel's view asks paletteCommands() for the commands, narrows and ranks them with
 * filterPaletteCommands(), and makes one row for each match. A changed query or a watched change
 * of user, rights or modules goes through rebuild(), which replaces commands, matches and rows
 * together, because the matches are pointers into the command vector. Hover and arrow keys move
 * one shared index, while a click and Enter both end in activate(), which closes the panel before
 * it runs the command against the widget that opened it.
 */
#include "tavrolinde_mobile/src/screens/more/command_palette.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/more/more_modules.h"
#include "tavrolinde_mobile/src/widgets/settings_registry.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/shell_host.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/glass_surface.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <algorithm>

#include <QEnterEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace tavro {

namespace command_palette_detail {

constexpr int kTop = 64;
// Bounds the height given to the rows: rebuild() takes the search field, the hint and the dividers
// off it and lets the list scroll beyond the rest.
constexpr int kMaxHeight = 480;

// The arguments are moved into the command first, so the keywords must be read from its fields and
// not from the emptied parameters. The keywords are lower case because the filter compares them
// with a lower-cased query. "Add product" gets "add product", "create a new product" and "action",
// so it is found by its group as well.
PaletteCommand singleLocale(const char *icon, QString label, std::function<void(QWidget *)> run, QString group,
                            QString description = QString()) {
  PaletteCommand command;
  command.icon = QString::fromLatin1(icon);
  command.label = std::move(label);
  command.description = std::move(description);
  command.group = std::move(group);
  command.run = std::move(run);
  command.keywords << command.label.toLower();
  if (!command.description.isEmpty()) command.keywords << command.description.toLower();
  command.keywords << command.group.toLower();
  return command;
}

// The closure keeps the bare pointer, not a copy of the text, so the path has to outlive the
// command: pass a string literal or an entry of a static table. Where the opener has no router the
// command does nothing.
std::function<void(QWidget *)> go(const char *path) {
  return [path](QWidget *opener) {
    if (Router *router = shellRouterOf(opener)) router->go(QString::fromLatin1(path));
  };
}

std::function<void(QWidget *)> push(const char *path) {
  return [path](QWidget *opener) {
    if (Router *router = shellRouterOf(opener)) router->push(QString::fromLatin1(path));
  };
}

// One row: icon square, label over description, group at the right; the accent background when selected.
class CommandRow final : public QWidget {
 public:
  // The index is the row's place in the view's list of matches and is what both callbacks hand
  // back. It holds only until the next rebuild(), which replaces the rows along with the matches.
  CommandRow(const PaletteCommand &command, int index, std::function<void(int)> onHover, std::function<void(int)> onTap,
             QWidget *parent)
      : QWidget(parent), index_(index), onHover_(std::move(onHover)), onTap_(std::move(onTap)), icon_(command.icon) {
    // To a screen reader a button named by the command, its description the hint, pressed as a click runs it.
    announceAsButton(this, [this] {
      if (onTap_) onTap_(index_);
    });
    setAccessibleName(command.label);
    setAccessibleDescription(command.description);
    setObjectName(QStringLiteral("command-palette-row-") + QString::number(index));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    square_ = new QLabel(this);
    square_->setFixedSize(30, 30);
    square_->setAlignment(Qt::AlignCenter);
    row->addWidget(square_);
    auto *column = new QVBoxLayout();
    column->setSpacing(0);
    // Created empty: the text is kept in labelText_ and put in by resizeEvent(), once the width it
    // must fit is known.
    label_ = plainTextLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fg, this, QFont::Medium);
    label_->setObjectName(QStringLiteral("command-palette-row-label"));
    // With an ignored width hint the label takes whatever the layout leaves it. Otherwise the
    // text's own length would push on the row's width, and the fitting in resizeEvent() would feed
    // back into the layout.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(label_);
    labelText_ = command.label;
    if (!command.description.isEmpty()) {
      description_ = plainTextLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
      description_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      descriptionText_ = command.description;
      column->addWidget(description_);
    }
    row->addLayout(column, 1);
    QLabel *group = plainTextLabel(command.group, kitTextTheme().labelSmall, ColorToken::fgSubtle, this);
    group->setObjectName(QStringLiteral("command-palette-row-group"));
    row->addWidget(group);
    // At least 44 high, and as high as the label over its description needs: the list's rows are squeezed to
    // their least height when they outgrow it, which must not cut the text.
    const QMargins margins = row->contentsMargins();
    // With a label line of 20 and a description line of 16, the margins of 6 and 6 give 48, which
    // wins over 44. Without a description the same row needs 32 and stays at 44.
    const int lines = label_->fontMetrics().height() + (description_ ? description_->fontMetrics().height() : 0);
    setMinimumHeight(std::max(44, margins.top() + lines + margins.bottom()));
    // Gives the square its first icon, so it has to come after square_ is made.
    setSelected(false);
  }

  // The icon is a pixmap already drawn in its colour, so it is made again for each state. The
  // accent background is drawn in paintEvent(), which is why update() is needed too.
  void setSelected(bool selected) {
    selected_ = selected;
    square_->setPixmap(themedPixmap(icon_, selected ? ColorToken::accent : ColorToken::fgMuted, 16, this));
    update();
  }
  bool selected() const { return selected_; }

 protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    label_->setText(fitText(label_->fontMetrics(), labelText_, label_->width()));
    if (description_) description_->setText(fitText(description_->fontMetrics(), descriptionText_, description_->width()));
  }
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    if (selected_) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colors.get(ColorToken::accentSubtle));
      painter.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 8, 8);
    }
    // The square behind the icon is painted here by the row, and the label with the transparent
    // pixmap then draws over it. It turns to the plain surface colour on a selected row so that it
    // stands out from the accent.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(selected_ ? ColorToken::surface : ColorToken::surfaceSunken));
    painter.drawRoundedRect(QRectF(square_->geometry()), 8, 8);
  }
  // The pointer chooses a row by moving over it. The rows are made anew on every keystroke, and Qt tells a row
  // made under a resting pointer that the pointer entered it: choosing on that made Enter open whatever row
  // happened to appear under the pointer instead of the first match.
  void mouseMoveEvent(QMouseEvent *event) override {
    QWidget::mouseMoveEvent(event);
    // A row that is already selected stays quiet, so moving within it does not restyle the rows
    // and scroll the list at each pixel.
    if (!selected_ && onHover_) onHover_(index_);
  }
  void mouseReleaseEvent(QMouseEvent *event) override {
    // A press that is dragged off the row and released outside it does not count. The tap closes
    // the palette, so the call stays the last thing done here.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_(index_);
  }

 private:
  int index_;
  std::function<void(int)> onHover_;
  std::function<void(int)> onTap_;
  QString icon_;
  QLabel *square_;
  QLabel *label_;
  QLabel *description_ = nullptr;
  QString labelText_;
  QString descriptionText_;
  bool selected_ = false;
};

QWidget *divider(QWidget *parent) {
  auto *line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(line, [](const ViraroziColors &colors) {
    return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::borderSubtle));
  });
  return line;
}

// The palette's content: search field, rows or the no-match line, and the key hint.
class PaletteView final : public QWidget {
 public:
  // `close` has to dismiss the modal; the view calls it on Escape and before running a command.
  // `opener` gives the language of the texts and is later the widget that commands run against.
  PaletteView(ProviderContainer &container, QWidget *opener, std::function<void()> close, QWidget *parent)
      : QWidget(parent), container_(container), opener_(opener), close_(std::move(close)) {
    setObjectName(QStringLiteral("command-palette-view"));
    const bool bengali = isBengaliContext(opener);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("command-palette-search"));
    search_->setFrame(false);
    search_->setMinimumHeight(52);
    search_->setFont(kitFont(kitTextTheme().bodyLarge));
    search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, opener), QLineEdit::LeadingPosition);
    search_->setPlaceholderText(trEnBn(bengali, QStringLiteral("Search screens and actions…"),
                                       QStringLiteral("স্ক্রিন ও অ্যাকশন খুঁজুন…")));
    search_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0 12px; }"));
    // The field holds the keyboard focus while the palette is open, so the arrows and Escape have
    // to be caught on their way to it in eventFilter().
    search_->installEventFilter(this);
    column->addWidget(search_);
    column->addWidget(divider(this));
    list_ = new QScrollArea(this);
    list_->setObjectName(QStringLiteral("command-palette-list"));
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area, its viewport and the rows' container must all be clear, or they would cover
    // the wash that paintEvent() draws behind them.
    list_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column->addWidget(list_);
    empty_ = new QLabel(trEnBn(bengali, QStringLiteral("Nothing matches your search."),
                               QStringLiteral("আপনার অনুসন্ধানে কিছু মেলেনি।")),
                        this);
    empty_->setObjectName(QStringLiteral("command-palette-empty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setMinimumHeight(64);
    bindTextColor(empty_, ColorToken::fgMuted);
    column->addWidget(empty_);
    column->addWidget(divider(this));
    hint_ = new QLabel(trEnBn(bengali, QStringLiteral("↑↓ navigate · ↵ open · esc close"),
                                   QStringLiteral("↑↓ চলাচল · ↵ খুলুন · esc বন্ধ")),
                            this);
    hint_->setObjectName(QStringLiteral("command-palette-hint"));
    hint_->setContentsMargins(14, 8, 14, 10);
    hint_->setFont(kitFont(kitTextTheme().labelSmall));
    bindTextColor(hint_, ColorToken::fgSubtle);
    column->addWidget(hint_);

    // A new query starts again at the first row, so that Enter opens the best match. The index is
    // reset before rebuild(), which already marks and scrolls to the selected row.
    connect(search_, &QLineEdit::textChanged, this, [this] {
      selected_ = 0;
      rebuild();
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] {
      if (!shown_.empty()) activate(selected_);
    });
    // These providers decide which commands are offered, so a change in one while the palette is
    // open remakes the rows. Unlike a keystroke it leaves the selected index where it was, cut
    // down only if the list became shorter.
    watch(this, container_, moreVisibleModulesProvider, [this](const auto &) { rebuild(); });
    watch(this, container_, currentUserProvider, [this](const auto &) { rebuild(); });
    watch(this, container_, isNonViraroziProvider, [this](bool) { rebuild(); });
    watch(this, container_, canProvider(QStringLiteral("inventory.manage")), [this](bool) { rebuild(); });
    search_->setFocus();
  }

  QLineEdit *search() const { return search_; }
  int selected() const { return selected_; }
  int shownCount() const { return int(shown_.size()); }

 protected:
  // The glass alone lets the page behind show through the rows; a near-opaque wash keeps them legible.
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = ViraroziColors::of(this).get(ColorToken::surfaceElevated);
    wash.setAlphaF(0.9);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(QRectF(rect()), GlassSurface::kRadius, GlassSurface::kRadius);
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    // Returning true keeps a key from the field, and false lets it through: letters still edit the
    // query, and Enter reaches the field, which answers with returnPressed.
    if (watched != search_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int count = int(shown_.size());
    switch (key->key()) {
      case Qt::Key_Down:
        // The selection wraps: with five rows, Down on row 4 gives 5 % 5 = 0. An empty list is
        // handled apart because the remainder by zero is undefined.
        selected_ = count == 0 ? 0 : (selected_ + 1) % count;
        showSelection();
        return true;
      case Qt::Key_Up:
        // The count is added before subtracting so the left side never goes negative: with five
        // rows, Up on row 0 gives (0 + 5 - 1) % 5 = 4.
        selected_ = count == 0 ? 0 : (selected_ + count - 1) % count;
        showSelection();
        return true;
      case Qt::Key_Escape:
        close_();
        return true;
      default:
        return false;
    }
  }

 private:
  void rebuild() {
    // Falls back to the view itself for the language when the opener is gone. Replacing commands_
    // leaves the pointers in shown_ dangling until the next line refills it, so nothing may read
    // shown_ between the two.
    commands_ = paletteCommands(container_, isBengaliContext(opener_ ? opener_.data() : this));
    shown_ = filterPaletteCommands(commands_, search_->text());
    // When a change of rights shrinks ten matches to four with row 9 selected, the last row, 3,
    // becomes the selected one.
    if (!shown_.empty() && selected_ >= int(shown_.size())) selected_ = int(shown_.size()) - 1;
    auto *content = new QWidget(list_);
    content->setObjectName(QStringLiteral("command-palette-rows"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    // The old rows are destroyed with their container at setWidget() below, so their pointers are
    // dropped here and replaced by the new ones before showSelection() walks them.
    rows_.clear();
    for (int i = 0; i < int(shown_.size()); ++i) {
      auto *row = new CommandRow(
          *shown_[std::size_t(i)], i,
          [this](int index) {
            selected_ = index;
            showSelection();
          },
          [this](int index) { activate(index); }, content);
      column->addWidget(row);
      rows_.push_back(row);
    }
    // The scroll area takes ownership of the new container and deletes the previous one. The
    // layout is filled beforehand, as a scroll area expects of the widget it is given.
    list_->setWidget(content);
    // Has to follow setWidget(), which turns the background fill on.
    content->setAutoFillBackground(false);
    list_->setVisible(!shown_.empty());
    empty_->setVisible(shown_.empty());
    // The list is as tall as its rows, within the panel's height.
    const int chrome = search_->sizeHint().height() + hint_->sizeHint().height() + 2;
    const int rowsHeight = content->sizeHint().height();
    // Few rows make a short list with no blank space below them; more rows than fit keep the
    // capped height and scroll.
    list_->setFixedHeight(std::min(rowsHeight, kMaxHeight - chrome));
    showSelection();
  }

  void showSelection() {
    for (int i = 0; i < int(rows_.size()); ++i) rows_[std::size_t(i)]->setSelected(i == selected_);
    // With no matches the index is 0 and there are no rows, so the check also keeps this from
    // reaching into an empty vector.
    if (selected_ < int(rows_.size())) list_->ensureWidgetVisible(rows_[std::size_t(selected_)], 0, 0);
  }

  void activate(int index) {
    // The index can come from a row, the keyboard or a screen reader, so it is checked here once
    // for all of them.
    if (index < 0 || index >= int(shown_.size())) return;
    // Copied, with the opener below, because closing may destroy the view along with commands_ and
    // the function stored in it. After close_() only these locals are used.
    const std::function<void(QWidget *)> run = shown_[std::size_t(index)]->run;
    QPointer<QWidget> opener = opener_;
    close_();
    // Run only while the view that opened the palette still exists.
    if (opener && run) run(opener);
  }

  ProviderContainer &container_;
  // Guarded, since the page behind can go away while the palette is open; it then reads as null.
  QPointer<QWidget> opener_;
  std::function<void()> close_;
  QLineEdit *search_;
  QScrollArea *list_;
  QLabel *empty_;
  QLabel *hint_;
  // Owns the commands that shown_ points into, so it must not be changed without filtering again.
  std::vector<PaletteCommand> commands_;
  std::vector<const PaletteCommand *> shown_;
  std::vector<CommandRow *> rows_;
  int selected_ = 0;
};

}  // namespace command_palette_detail

// The order and number of commands must not depend on `bn`: paletteCommands() calls this once per
// language and pairs the results by index. Any condition added here should look at the container
// alone. The order also matters to the user, as it is how the commands appear before anything is
// typed.
std::vector<PaletteCommand> paletteCommandsInLocale(ProviderContainer &container, bool bn) {
  using namespace command_palette_detail;
  // The Bengali texts are not Latin-1, so both languages are decoded as UTF-8.
  const auto tr = [bn](const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); };
  const QString goTo = tr("Go to", "যান");
  const QString action = tr("Action", "অ্যাকশন");
  std::vector<PaletteCommand> commands;
  commands.push_back(singleLocale("house", tr("Dashboard", "ড্যাশবোর্ড"), go("/home/today"), goTo));
  commands.push_back(singleLocale("cart3", QStringLiteral("POS"), go("/home/pos"), goTo));
  commands.push_back(singleLocale("box-seam", tr("Inventory", "স্টক"), go("/home/inventory"), goTo));
  if (!container.read(isNonViraroziProvider)) {
    commands.push_back(singleLocale("capsule", tr("Prescriptions", "প্রেসক্রিপশন"), go("/home/rx"), goTo));
  }
  commands.push_back(singleLocale("grid", tr("More", "আরও"), go("/home/more"), goTo));
  // Leads to the same page as POS above, but is listed as an action and found by other words.
  commands.push_back(singleLocale("cart3", tr("New sale", "নতুন বিক্রয়"), go("/home/pos"), action,
                                  tr("Open the POS counter", "POS কাউন্টার খুলুন")));
  if (container.read(canProvider(QStringLiteral("inventory.manage")))) {
    commands.push_back(singleLocale("plus-lg", tr("Add product", "প্রোডাক্ট যোগ করুন"),
                                    push("/home/inventory/products/new"), action,
                                    tr("Create a new product", "নতুন প্রোডাক্ট তৈরি করুন")));
    commands.push_back(singleLocale("inbox", tr("Receive stock", "স্টক গ্রহণ"), push("/home/inventory/receive"), action,
                                    tr("Record incoming stock", "আগত স্টক রেকর্ড করুন")));
  }
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  // With nobody signed in there is no role to compare, and the command is left out.
  if (user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"))) {
    commands.push_back(singleLocale("wallet2", tr("Add expense", "খরচ যোগ করুন"), push("/home/expenses"), action,
                                    tr("Open the expense ledger", "খরচের খাতা খুলুন")));
  }
  // The pages inside the modules (the shift and its close, counts and transfers, the reports): each when
  // the user holds the right it needs.
  const QString page = tr("Page", "পেজ");
  struct InnerPage {
    const char *icon;
    const char *en;
    const char *bnText;
    const char *path;
    const char *right;  // none: every signed-in user
    const char *extra;  // further words it is found by
  };
  static const InnerPage pages[] = {
      {"clock-history", "Shift", "শিফট", "/home/reports/shift", "pos.operate", "open shift close shift drawer শিফট খুলুন"},
      {"cash-stack", "Cash drop", "ক্যাশ ড্রপ", "/home/reports/shift", "pos.operate", "cash out drawer drop ক্যাশ বের"},
      {"clock-history", "Shift history", "শিফটের ইতিহাস", "/home/reports/shift/history", "reports.view", ""},
      {"receipt", "Z report", "জেড রিপোর্ট", "/home/reports/z-report", "reports.view", "z-report end of day দিন শেষ"},
      {"bar-chart", "Reports", "প্রতিবেদন", "/home/reports", "reports.view", ""},
      {"file-earmark-text", "Mushak VAT return", "মূসক ভ্যাট রিটার্ন", "/home/reports/mushak", "reports.view", "vat mushak 9.1 ভ্যাট"},
      {"file-earmark-text", "NBR VAT export", "এনবিআর ভ্যাট রপ্তানি", "/home/reports/nbr", "reports.view", "nbr quarterly"},
      {"clipboard", "Stock takes", "স্টক টেক", "/home/inventory/stock-takes", "inventory.view", "stock take count গণনা"},
      {"arrow-left-right", "Branch transfers", "শাখা স্থানান্তর", "/home/inventory/transfers", "inventory.view", "transfer স্থানান্তর"},
      {"list-ul", "Stock movements", "স্টক মুভমেন্ট", "/home/inventory/movements", "inventory.view", "ledger movement"},
      {"hourglass-split", "Expiring soon", "শীঘ্রই মেয়াদোত্তীর্ণ", "/home/inventory/expiring-soon", "inventory.view", "expiry মেয়াদ"},
      {"box-seam", "Distribution", "বিতরণ", "/home/inventory/distribution", "inventory.view", ""},
  };
  for (const InnerPage &inner : pages) {
    // As the page's own gate does, rights not known yet (an offline start) leave the page offered.
    if (inner.right && !container.read(canSeeProvider(QString::fromLatin1(inner.right)))) continue;
    const char *path = inner.path;
    PaletteCommand command = singleLocale(inner.icon, tr(inner.en, inner.bnText), push(path), page);
    // The extra words stay one keyword, matched as a piece of text: "close shift" is found inside
    // "open shift close shift drawer", while "drawer shift" is not. An empty string adds a keyword
    // that no typed text is contained in.
    command.keywords << QString::fromUtf8(inner.extra).toLower();
    commands.push_back(std::move(command));
  }
  if (container.read(isMotorsProvider) && container.read(canSeeProvider(QStringLiteral("reports.view")))) {
    PaletteCommand command = singleLocale("bar-chart", tr("Vehicle reports", "যানবাহন রিপোর্ট"), push("/home/vehicles/reports"), page);
    command.keywords << QStringLiteral("sales margin stock ageing deposits leads papers বিক্রয় মার্জিন");
    commands.push_back(std::move(command));
  }
  // Collected before the settings are walked, because the modules themselves are added only after
  // them.
  QStringList moduleRoutes;
  for (const MoreModule *module : container.read(moreVisibleModulesProvider)) moduleRoutes << module->route;
  // Every settings page the user may open, by its title.
  const QSet<QString> visibleSettings = container.read(settingsVisibleEntryIdsProvider);
  const QString settings = tr("Settings", "সেটিংস");
  for (const SettingsEntry &entry : settingsEntries()) {
    if (!entry.route || !visibleSettings.contains(entry.id)) continue;
    // A settings page that is also a module (Payments QR) is offered once, as the module.
    if (moduleRoutes.contains(*entry.route)) continue;
    // The closure owns its copy of the route. push() keeps only a pointer to characters, so it
    // would not do for a QString.
    const QString route = *entry.route;
    PaletteCommand command = singleLocale("gear", entry.title.in(bn),
                                          [route](QWidget *opener) {
                                            if (Router *router = shellRouterOf(opener)) router->push(route);
                                          },
                                          settings, entry.subtitle.in(bn));
    // Replaces the stand-by "gear" given above, since singleLocale() takes its icon as a character
    // literal and the entry holds its own.
    command.icon = entry.icon;
    for (const QString &keyword : entry.keywords) command.keywords << keyword;
    commands.push_back(std::move(command));
  }
  const AppLocalizations &texts = moreTexts(bn);
  // A module without a label is shown by its id, and one without a description gets a single-line
  // row. The closure holds the module's address rather than a copy, so the module has to live as
  // long as the command.
  for (const MoreModule *module : container.read(moreVisibleModulesProvider)) {
    PaletteCommand command = singleLocale(
        "grid", module->label ? module->label(texts, bn) : module->id,
        [module](QWidget *opener) { openMoreModule(*module, opener); }, moreGroupTitle(module->group, bn),
        module->description ? module->description(texts, bn) : QString());
    command.icon = module->icon;
    // What a module's page is used for, which its title does not say.
    static const QHash<QString, const char *> purposes = {
        {QStringLiteral("sales"), "refund refunds void return ফেরত বাতিল"},
        {QStringLiteral("used-stock"), "unit units imei used phone ইউনিট"},
        {QStringLiteral("vehicles"), "unit units car bike ইউনিট গাড়ি"},
    };
    // A module missing from the table yields a null pointer, and nothing is added.
    if (const char *words = purposes.value(module->id)) command.keywords << QString::fromUtf8(words);
    commands.push_back(std::move(command));
  }
  return commands;
}

// Texts are shown in one language but found in both: the keywords of the other language are added
// to the command at the same index. In an English palette Dashboard is therefore also found by
// "ড্যাশবোর্ড". Words equal in both, such as "pos", are kept once.
std::vector<PaletteCommand> paletteCommands(ProviderContainer &container, bool bengali) {
  std::vector<PaletteCommand> shown = paletteCommandsInLocale(container, bengali);
  const std::vector<PaletteCommand> other = paletteCommandsInLocale(container, !bengali);
  for (std::size_t i = 0; i < shown.size() && i < other.size(); ++i) {
    for (const QString &keyword : other[i].keywords) {
      if (!shown[i].keywords.contains(keyword)) shown[i].keywords << keyword;
    }
  }
  return shown;
}

// The result points into `commands`, so that vector must outlive it and stay unchanged.
std::vector<const PaletteCommand *> filterPaletteCommands(const std::vector<PaletteCommand> &commands,
                                                          const QString &query) {
  // A query of spaces becomes empty, and then every command is returned in its built order,
  // without ranking.
  const QString needle = trimText(query).toLower();
  std::vector<const PaletteCommand *> shown;
  for (const PaletteCommand &command : commands) {
    if (needle.isEmpty() || std::any_of(command.keywords.cbegin(), command.keywords.cend(),
                                        [&needle](const QString &keyword) { return keyword.contains(needle); })) {
      shown.push_back(&command);
    }
  }
  // A command named the query comes first, then those whose name starts with it, then those holding it, then
  // those found by their description or group: Enter on "sales" opens Sales rather than Sales defaults, and
  // on "customers" Customers rather than the first page of the "Sales & customers" group.
  if (!needle.isEmpty()) {
    // For "report", "Reports" starts with it and ranks 1, while "Z report" only holds it and ranks
    // 2. The label is the one on screen, so a command found through its other-language name
    // usually falls to rank 3.
    const auto rank = [&needle](const PaletteCommand *command) {
      const QString label = command->label.toLower();
      if (label == needle) return 0;
      if (label.startsWith(needle)) return 1;
      return label.contains(needle) ? 2 : 3;
    };
    // A stable sort keeps commands of equal rank in the order they were built, so the list does
    // not shuffle among equals.
    std::stable_sort(shown.begin(), shown.end(),
                     [&rank](const PaletteCommand *a, const PaletteCommand *b) { return rank(a) < rank(b); });
  }
  return shown;
}

QCoro::Task<void> showCommandPalette(QWidget *context) {
  // Without a container there is nothing to build commands from, and the call ends without opening
  // anything.
  ProviderContainer *container = shellContainerOf(context);
  if (!container) co_return;
  QPointer<QWidget> opener = context;
  // The panel is 560 wide at 64 below the top edge; the surface keeps room around it for its shadows.
  const ShadowList shadows = Elevation::overlay(ViraroziColors::of(context).brightness());
  const QMarginsF reach = shadowExtent(shadows);
  // The surface is wider than the panel by the shadows' reach, rounded up so that no part of a
  // pixel is cut: a reach of 20.5 on either side adds 41.
  const int width = GlassSurface::kWidth + int(std::ceil(reach.left() + reach.right()));
  // Moves the surface up by the shadow above the panel, so the visible edge stays where kTop puts
  // it: a reach of 16.5 gives 64 - 17 = 47.
  const int top = command_palette_detail::kTop - int(std::ceil(reach.top()));
  // A named builder: g++ 12 destroys a lambda temporary inside a co_await expression twice.
  ModalContentBuilder<bool> builder =
      [container, opener, shadows](ModalRoute<bool> &route) -> QWidget * {
        auto *surface = new GlassSurface(route.context());
        surface->setObjectName(QStringLiteral("command-palette"));
        surface->setBorder(ColorToken::borderSubtle);
        surface->setShadows(shadows);
        // The view keeps references to the container and, through the closure, to the route, so
        // both must outlive it.
        auto *view = new command_palette_detail::PaletteView(*container, opener, [&route] { route.dismiss(); }, surface);
        surface->setChild(view);
        return surface;
      };
  co_await showAppTopPanel<bool>(context, std::move(builder), width, top, 0.5);
}

// Has to run before anything calls the shared opener; running it again just sets the same
// function. The opener returns without waiting for the palette to close, as the task is handed to
// fireAndForget().
void installCommandPaletteOpener() {
  commandPaletteOpener() = [](QWidget *context) {
    fireAndForget(showCommandPalette(context), QStringLiteral("command palette"));
  };
}

}  // namespace tavro
