/*
 * Offers the inventory actions in two forms that share one source of entries and one way of
 * running them. groups() reads the permissions and the kind of business afresh at each opening,
 * and fillMenu() or openSheet() turns the result into rows. Both forms hand the picked key to
 * dispatch(), which opens a form or pushes a route. applyForm() decides between button with
 * drop-down and icon with sheet by the available width; it runs at construction, on show, when the
 * window is resized and when the language changes.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/bulk_serialize_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/write_off_sheet.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/responsive.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace tavro {

namespace {

// The texts of one entry as plain C strings, so that the table below stays compact. Keys and icon
// names are read as Latin-1, the titles and subtitles as UTF-8 because of the Bengali.
struct InventoryActionRowSpec {
  const char *key;
  const char *icon;
  const char *titleEn;
  const char *titleBn;
  const char *subtitleEn;
  const char *subtitleBn;
};

// One entry: its icon, the title above the subtitle; the whole row is the button.
class InventoryActionRow final : public QAbstractButton {
 public:
  InventoryActionRow(const InventoryAction &action, QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("inv-action-") + action.key);
    setCursor(Qt::PointingHandCursor);
    // Hover tracking makes the row repaint when the pointer enters or leaves, which paintEvent()
    // needs for its highlight.
    setAttribute(Qt::WA_Hover);
    setAccessibleName(action.title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 5, 16, 5);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(themedPixmap(action.icon, ColorToken::accent, 20, this));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new QLabel(action.title, this);
    title->setFont(kitFont(kitTextTheme().bodyMedium, 600));
    bindTextColor(title, ColorToken::fg);
    auto *subtitle = new QLabel(action.subtitle, this);
    subtitle->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(subtitle, ColorToken::fgMuted);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    // The labels cover most of the row. Without this they would be the target of the mouse instead
    // of the button beneath them.
    for (QLabel *label : {icon, title, subtitle}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // Both sizes come from the layout, so the constructor has to install it before either is asked
  // for.
  QSize sizeHint() const override { return layout()->sizeHint(); }
  QSize minimumSizeHint() const override { return layout()->minimumSize(); }

 protected:
  // Draws the highlight under the labels when the row is hovered or has the keyboard focus.
  // Otherwise nothing is painted and the background of the menu or sheet shows through.
  void paintEvent(QPaintEvent *) override {
    if (!underMouse() && !hasFocus()) return;
    QPainter painter(this);
    painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::surfaceSunken));
  }
};

// Upper case only changes the English titles; Bengali script has no case and stays as it is.
QLabel *inventoryGroupHeader(const QString &title, QWidget *parent) {
  auto *header = new QLabel(title.toUpper(), parent);
  header->setFont(kitFont(kitTextTheme().labelSmall, 700));
  bindTextColor(header, ColorToken::fgMuted);
  header->setContentsMargins(16, 10, 16, 4);
  return header;
}

}  // namespace

// Lists every entry with the condition for showing it, then copies out those whose condition
// holds, in table order. With all four flags false, Receive and Catalog end up empty and are
// dropped; Control keeps stock takes and movements, and Transfer keeps both of its entries.
QList<InventoryActionGroup> inventoryActionGroups(bool mayManage, bool mayRepriceInBulk, bool isGadget, bool isSupermarket,
                                                  bool bengali) {
  const bool storefront = isGadget || isSupermarket;
  struct Entry {
    InventoryActionRowSpec spec;
    bool shown;
  };
  struct Group {
    const char *en;
    const char *bn;
    QList<Entry> entries;
  };
  // The key of an entry is also what dispatch() works with. "stock-adjust", "write-off" and
  // "bulk-serialize" are matched there by name, and any other key becomes the end of a route, so
  // renaming a key here means changing dispatch() or the route as well.
  const QList<Group> table = {
      {"Receive", "গ্রহণ",
       {{{"rapid-receive", "lightning", "Rapid receive", "দ্রুত গ্রহণ", "Scan items in quickly.", "দ্রুত স্ক্যান করে পণ্য যোগ করুন।"}, mayManage},
        {{"opening-stock", "box-seam", "Opening stock entry", "প্রাথমিক স্টক এন্ট্রি", "Record initial stock on hand.", "শুরুর হাতে থাকা স্টক রেকর্ড করুন।"}, mayManage},
        {{"serialized-intake", "upc-scan", "Serialized stock-in", "সিরিয়ালযুক্ত স্টক এন্ট্রি", "Receive units by IMEI / serial.", "IMEI / সিরিয়াল দিয়ে ইউনিট গ্রহণ করুন।"}, isGadget && mayManage}}},
      {"Control", "নিয়ন্ত্রণ",
       {{{"stock-takes", "clipboard", "Stock takes", "স্টক টেক", "Count physical stock and reconcile.", "ফিজিক্যাল স্টক গুনে মিলিয়ে নিন।"}, true},
        {{"stock-adjust", "sliders", "Adjust stock", "স্টক সংশোধন", "Correct a batch quantity with a reason.", "কারণসহ ব্যাচ পরিমাণ সংশোধন করুন।"}, mayManage},
        {{"write-off", "trash3", "Write off stock", "স্টক রাইট-অফ", "Record damaged, expired or lost stock.", "ক্ষতিগ্রস্ত, মেয়াদোত্তীর্ণ বা হারানো স্টক রেকর্ড করুন।"}, mayManage},
        {{"movements", "clock-history", "Stock movements", "স্টক মুভমেন্ট", "Every in, out, adjust and transfer.", "সব ইন, আউট, সংশোধন ও ট্রান্সফার।"}, true}}},
      {"Transfer", "ট্রান্সফার",
       {{{"distribution", "diagram-3", "Distribution", "ডিস্ট্রিবিউশন", "Dispatch stock between branches.", "শাখার মধ্যে স্টক পাঠান।"}, true},
        {{"transfers", "arrow-left-right", "Branch transfer", "শাখা ট্রান্সফার", "Move stock between your branches.", "আপনার শাখাগুলোর মধ্যে স্টক সরান।"}, true}}},
      {"Catalog", "ক্যাটালগ",
       {{{"products/new", "plus-lg", "Add product", "পণ্য যোগ", "Create a single catalog product.", "একটি ক্যাটালগ পণ্য তৈরি করুন।"}, mayManage},
        {{"import", "file-earmark-text", "Import products", "পণ্য আমদানি", "Bulk import from CSV or Excel.", "CSV বা এক্সেল থেকে একসাথে আমদানি করুন।"}, mayManage},
        {{"bulk-prices", "tag", "Bulk price editor", "একসাথে দাম সম্পাদনা", "Re-price many products in one batch.", "একসাথে অনেক পণ্যের দাম বদলান।"}, mayRepriceInBulk},
        {{"categories", "shop-window", "Storefront categories", "স্টোরফ্রন্ট ক্যাটাগরি", "Rename or merge website departments.", "ওয়েবসাইটের বিভাগগুলো নাম বদলান বা একত্র করুন।"}, storefront},
        {{"used-stock", "arrow-repeat", "Used / preowned stock", "ব্যবহৃত / প্রি-ওউনড স্টক", "Used / pre-owned unit register.", "ব্যবহৃত / পুরোনো ইউনিট রেজিস্টার।"}, isGadget},
        {{"bulk-serialize", "qr-code-scan", "Serial / IMEI conversion", "সিরিয়াল / IMEI রূপান্তর", "Track all phones & laptops by IMEI.", "সব ফোন ও ল্যাপটপ IMEI দিয়ে ট্র্যাক করুন।"}, isGadget && mayManage}}},
  };
  QList<InventoryActionGroup> groups;
  for (const Group &group : table) {
    InventoryActionGroup out{trEnBn(bengali, QString::fromUtf8(group.en), QString::fromUtf8(group.bn)), {}};
    for (const Entry &entry : group.entries) {
      if (!entry.shown) continue;
      const InventoryActionRowSpec &s = entry.spec;
      out.actions.append({QString::fromLatin1(s.key), QString::fromLatin1(s.icon),
                          trEnBn(bengali, QString::fromUtf8(s.titleEn), QString::fromUtf8(s.titleBn)),
                          trEnBn(bengali, QString::fromUtf8(s.subtitleEn), QString::fromUtf8(s.subtitleBn))});
    }
    // A group whose entries were all left out is skipped, so no heading stands without rows.
    if (!out.actions.isEmpty()) groups.append(std::move(out));
  }
  return groups;
}

InventoryCommandMenu::InventoryCommandMenu(ProviderContainer &container, Router *router, QWidget *parent)
    : QToolButton(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("inventory-actions-menu"));
  setCursor(Qt::PointingHandCursor);
  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("inventory-actions-dropdown"));
  // A press on this button while the drop-down is open only closes it (the press is not passed on).
  menu_->setAttribute(Qt::WA_NoMouseReplay);
  // The form is looked up at the moment of the click, so one connection serves both forms.
  connect(this, &QToolButton::clicked, this, [this] {
    if (wide_) {
      openDropDown();
    } else {
      openSheet();
    }
  });
  applyForm();
  watchLocale(this, [this] {
    // applyForm() returns early when the width class is unchanged. Forgetting the known form makes
    // it run in full, so the text and tooltip are set again in the new language.
    formKnown_ = false;
    applyForm();
    // An open drop-down is told in the new language too, where it stands.
    if (menu_->isVisible()) {
      fillMenu();
      menu_->adjustSize();
    }
  });
}

QList<InventoryActionGroup> InventoryCommandMenu::groups() const {
  // An entry is offered where its page or form opens: what adds or sets stock needs inventory.manage, and
  // bulk price editing is the part of it kept for owners and admins.
  const QString manage = QStringLiteral("inventory.manage");
  // The business as it is when the menu opens.
  const bool gadget = container_.read(isGadgetProvider);
  // A gadget shop is passed on as not being a supermarket, and the second provider is then not
  // read at all.
  const bool supermarket = !gadget && container_.read(isSupershopProvider);
  return inventoryActionGroups(permissionGateOpens(container_, manage), permissionGateOpens(container_, manage, true), gadget,
                               supermarket, isBengaliContext(this));
}

// Switches the button's text, tooltip, style and frame between the two forms. It is cheap to call
// often: once a form has been applied, a call that finds the same width class does nothing.
void InventoryCommandMenu::applyForm() {
  const bool wide = ResponsiveContext::isWide(this);
  if (formKnown_ && wide == wide_) return;
  formKnown_ = true;
  wide_ = wide;
  const bool bn = isBengaliContext(this);
  setIcon(themedIcon(QStringLiteral("grid"), wide_ ? ColorToken::fg : ColorToken::fgMuted, this));
  if (wide_) {
    setText(trEnBn(bn, QStringLiteral("Actions"), QStringLiteral("অ্যাকশন")));
    setToolTip(QString());
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(false);
    bindStyleSheet(this, [](const ViraroziColors &colors) {
      return QStringLiteral("QToolButton#inventory-actions-menu { color: %1; background: transparent; border: 1px solid %2;"
                            " border-radius: 8px; padding: 4px 10px; } QToolButton#inventory-actions-menu::menu-indicator { image: none; }")
          .arg(cssColor(colors, ColorToken::fg), cssColor(colors, ColorToken::border));
    });
  } else {
    // The drop-down belongs to the wide form, so one that is open while the window narrows is
    // closed.
    menu_->close();
    setText(QString());
    setToolTip(trEnBn(bn, QStringLiteral("Inventory actions"), QStringLiteral("ইনভেন্টরি অ্যাকশন")));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setStyleSheet(QString());
  }
}

void InventoryCommandMenu::fillMenu() {
  // Clearing deletes the actions the menu owns, and each QWidgetAction takes its row or header
  // widget with it, so repeated openings do not pile up widgets.
  menu_->clear();
  for (const InventoryActionGroup &group : groups()) {
    auto *header = new QWidgetAction(menu_);
    header->setDefaultWidget(inventoryGroupHeader(group.title, menu_));
    // A disabled action cannot be triggered, so the group title is a heading and nothing more.
    header->setEnabled(false);
    menu_->addAction(header);
    for (const InventoryAction &action : group.actions) {
      auto *item = new QWidgetAction(menu_);
      item->setObjectName(QStringLiteral("inv-action-") + action.key);
      auto *row = new InventoryActionRow(action, menu_);
      row->setMinimumWidth(300);
      item->setDefaultWidget(row);
      const QString key = action.key;
      // A click on a custom widget does not trigger its action by itself. Passing it on brings
      // mouse clicks and a trigger of the action itself to the same handler below.
      connect(row, &QAbstractButton::clicked, item, &QAction::trigger);
      // The key is captured by value because the list from groups() is a temporary that ends with
      // the loop. The menu is closed before dispatching, since a click inside a custom widget does
      // not dismiss it and the form or page would open behind it.
      connect(item, &QAction::triggered, this, [this, key] {
        menu_->close();
        dispatch(key);
      });
      menu_->addAction(item);
    }
  }
}

void InventoryCommandMenu::openDropDown() {
  if (menu_->isVisible()) {
    menu_->close();
    return;
  }
  fillMenu();
  // Lines up the right edges of menu and button, 4 pixels below it. A button 110 wide and a menu
  // 300 wide give x = 110 - 300 = -190 from the button's left edge. The menu must be filled first,
  // or its width would be that of the previous entries.
  menu_->popup(mapToGlobal(QPoint(width() - menu_->sizeHint().width(), height() + 4)));
}

// The keys of the three forms are tested first because they have no route of their own here.
// "products/new" falls through and is pushed as "/home/inventory/products/new". If the router is
// absent or has been destroyed, such a key does nothing.
void InventoryCommandMenu::dispatch(const QString &key) {
  QWidget *screen = this;
  if (key == QLatin1String("stock-adjust")) {
    fireAndForget(showStockAdjustSheet(screen, container_), QStringLiteral("inventory-stock-adjust"));
  } else if (key == QLatin1String("write-off")) {
    fireAndForget(showWriteOffSheet(screen, container_), QStringLiteral("inventory-write-off"));
  } else if (key == QLatin1String("bulk-serialize")) {
    fireAndForget(showBulkSerializeSheet(screen, container_), QStringLiteral("inventory-bulk-serialize"));
  } else if (router_) {
    router_->push(QStringLiteral("/home/inventory/") + key);
  }
}

void InventoryCommandMenu::openSheet() {
  // The builder gets its own copy of the entries, so the sheet keeps showing what was allowed when
  // it was opened and does not depend on this button staying alive.
  const QList<InventoryActionGroup> entries = groups();
  QPointer<InventoryCommandMenu> self(this);
  ModalContentBuilder<QString> build = [entries](ModalRoute<QString> &route) -> QWidget * {
    QWidget *context = route.context();
    auto *area = new QScrollArea(context);
    area->setObjectName(QStringLiteral("inventory-actions-sheet"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget(area);
    list->setObjectName(QStringLiteral("inventory-actions-sheet-list"));
    area->setStyleSheet(QStringLiteral("#inventory-actions-sheet, #inventory-actions-sheet-list { background: transparent; }"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(0);
    for (const InventoryActionGroup &group : entries) {
      column->addWidget(inventoryGroupHeader(group.title, list));
      for (const InventoryAction &action : group.actions) {
        auto *row = new InventoryActionRow(action, list);
        const QString key = action.key;
        // The handler refers to the route itself, so the rows must not outlive it. The key is
        // copied and becomes the result of the sheet.
        QObject::connect(row, &QAbstractButton::clicked, row, [&route, key] { route.close(key); });
        column->addWidget(row);
      }
    }
    area->setWidget(list);
    // The sheet is as tall as its list, up to 82 % of the window. In a window 1000 high the limit
    // is 820: a list of 600 gets a minimum of 600, while a list of 1200 gets 820 and scrolls.
    const int most = int(context->window()->height() * 0.82);
    area->setMinimumHeight(std::min(list->sizeHint().height(), most));
    area->setMaximumHeight(most);
    return area;
  };
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  // Tapping a row closes the sheet first; the entry runs once it is gone.
  auto run = [](QPointer<InventoryCommandMenu> menu, QCoro::Task<std::optional<QString>> sheet) -> QCoro::Task<void> {
    // A sheet dismissed without a choice yields no key, and nothing runs. The button may be
    // destroyed while the sheet is open, so the guarded pointer is tested only after the wait.
    const std::optional<QString> picked = co_await std::move(sheet);
    if (picked && menu) menu->dispatch(*picked);
  };
  // The button and the sheet's task are passed as arguments, not captured: a coroutine keeps its
  // parameters, but the captures of a lambda end with the lambda, which is gone when this function
  // returns.
  fireAndForget(run(self, showAppModalSheet<QString>(this, std::move(build), options)), QStringLiteral("inventory-actions-sheet"));
}

// A resize of the window may cross the width limit although this button's own size stays the same,
// so the window is watched. The event is only observed and still reaches the window.
bool InventoryCommandMenu::eventFilter(QObject *watched, QEvent *event) {
  if (watched == watchedWindow_ && event->type() == QEvent::Resize) applyForm();
  return QToolButton::eventFilter(watched, event);
}

// The button may be placed in its final window only after construction, or moved to another one
// later. Each show therefore moves the event filter to the current window if it differs, then
// applies the form again, because the width may have changed while nothing was watched.
void InventoryCommandMenu::showEvent(QShowEvent *event) {
  QToolButton::showEvent(event);
  if (window() != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
  }
  applyForm();
}

}  // namespace tavro
