/*
 * Shows one role as a form and writes it to the server. The first settled list of roles finds the
 * role to edit and seeds the page's state once: base role and ticked keys live in members, while
 * name and description live in their input fields. A tick, base choice or preset changes that
 * state first and then has the tick boxes, floor hints, counter and summary redrawn from it.
 * Saving and deleting are coroutines that share one heap flag, so they can't overlap; success
 * invalidates the role list and leaves the page.
 */
#include "tavrolinde_mobile/src/screens/roles/role_editor_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/roles/role_editor_texts.h"
#include "tavrolinde_mobile/src/screens/roles/roles_screen.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/in_flight_guard.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_save_bar.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace role_editor_detail {

QLabel *caption(const QString &text, QWidget *parent) {
  return plainTextLabel(text, kitTextTheme().labelLarge, ColorToken::fg, parent, QFont::DemiBold);
}

// A tinted box with a leading icon and a word-wrapped text.
TonePanel *noteBox(const QString &icon, ColorToken fill, ColorToken tone, QLabel **text, const QString &key, QWidget *parent) {
  // The text label starts empty and is handed back through the out parameter, so the caller fills
  // it when it knows the words. It is named after the box: "role-editor-error" gives
  // "role-editor-error-text". The layout must stay a QHBoxLayout, since buildForm casts it back to
  // one to put a button under the text.
  auto *box = new TonePanel(fill, std::nullopt, 10, parent);
  box->setObjectName(key);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *glyph = new QLabel(box);
  glyph->setPixmap(themedIcon(icon, tone, box).pixmap(18, 18));
  row->addWidget(glyph, 0, Qt::AlignTop);
  *text = entryText(QString(), kitTextTheme().bodyMedium, tone, key + QStringLiteral("-text"), box);
  row->addWidget(*text, 1);
  return box;
}

}  // namespace role_editor_detail

namespace red = role_editor_detail;

// The entries give the Bengali label before the English one. Both presets sit on the admin base
// and grant just their two keys. The list is built at the first call and lives as long as the
// program, so the returned reference stays valid. A preset needs at least one key, because
// buildForm names its chip after the first.
const QList<RolePreset> &rolePresets() {
  static const QList<RolePreset> presets{
      {QStringLiteral("admin"), QStringLiteral("ক্রয় সহকারী"), QStringLiteral("Purchasing clerk"),
       {QStringLiteral("purchasing.view"), QStringLiteral("purchasing.manage")}},
      {QStringLiteral("admin"), QStringLiteral("ক্যাটালগ ম্যানেজার"), QStringLiteral("Catalog manager"),
       {QStringLiteral("inventory.view"), QStringLiteral("inventory.manage")}},
  };
  return presets;
}

// A rejected write falls through the switch: its cause, when there is one, is put into words in
// the asked language; without a cause the error's own message is returned unchanged, the same for
// both languages.
QString roleWriteErrorText(const RoleWriteError &error, bool bn) {
  switch (error.kind) {
    case RoleWriteErrorKind::offline:
      return trEnBn(bn, QStringLiteral("You're offline — changing roles needs a connection."),
                    QStringLiteral("আপনি অফলাইন — রোল পরিবর্তন করতে ইন্টারনেট প্রয়োজন।"));
    case RoleWriteErrorKind::noWorkspace:
      return trEnBn(bn, QStringLiteral("No active workspace."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই।"));
    case RoleWriteErrorKind::rejected:
      break;
  }
  if (error.cause) return humanErrorText(ErrorValue(*error.cause), bn);
  return error.message;
}

// Sets up the header and the two watches; the form itself comes from showRoles once the roles are
// there. Until then the fields' pointers are not to be used, which is why several methods test a
// widget before they touch it.
RoleEditorScreen::RoleEditorScreen(ProviderContainer &container, Router *router, std::optional<QString> roleId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), roleId_(std::move(roleId)) {
  setObjectName(QStringLiteral("role-editor-screen"));
  // An empty id means the same as none: the page then makes a new role instead of searching for a
  // role with the id "" and reporting it as not found.
  if (roleId_ && roleId_->isEmpty()) roleId_.reset();
  const bool bn = isBengaliContext(parent ? parent : this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // Shared by the first header text and the language switch. It looks at roleId_, not edited_, so
  // the title is right even before the roles have loaded.
  const auto title = [this](bool bn) {
    return roleId_ ? trEnBn(bn, QStringLiteral("Edit role"), QStringLiteral("রোল সম্পাদনা"))
                   : trEnBn(bn, QStringLiteral("New role"), QStringLiteral("নতুন রোল"));
  };
  auto *header = new BusinessPageHeader(title(bn), QString(), {}, pageBackButton(QStringLiteral("role-editor-back"), QString(), router_, [] { return QStringLiteral("/home/roles"); }, this), this);
  column_->addWidget(header);
  // Both flags are read before the roles are watched, because showRoles may build the form and its
  // permission labels and floor hints depend on them.
  pharmacy_ = !container_.read(isNonViraroziProvider);
  motors_ = container_.read(isMotorsProvider);
  watch(this, container_, rolesListProvider, [this](const AsyncValue<QList<RoleSummary>> &value) { showRoles(value); });
  // A language switched while the page is open: the form is made again in it with the name, base role,
  // description and ticks as they stand and its error told again, where it was scrolled; a page that has no
  // form yet shows the roles' state anew. Nothing is asked of the server again.
  watchLocale(this, [this, header, title] {
    const bool bn = isBengaliContext(this);
    header->titleLabel()->setText(title(bn));
    if (!seeded_) {
      showRoles(container_.read(rolesListProvider));
      return;
    }
    // The base role and the ticks are members and survive a rebuild by themselves. Name,
    // description and scroll place exist just in the widgets, so they are taken out before
    // buildForm makes new ones.
    if (!name_) return;
    const QString name = name_->text();
    const QString description = description_->toPlainText();
    const int place = scrollPlaceOf(scrollAreaOf(content_));
    // Copies, because buildForm ends by clearing the error, which resets both members. The pair of
    // words is preferred later, since it can be told again in the new language; a plain error can
    // only be repeated as it was.
    const std::optional<std::pair<QString, QString>> words = errorWords_;
    const std::optional<QString> error = error_;
    showContent(buildForm());
    // buildForm has filled these fields from the stored role, or left them empty for a new one, so
    // the typed text is put back over that.
    name_->setText(name);
    description_->setPlainText(description);
    if (words) {
      setError(words->first, words->second);
    } else {
      setError(error);
    }
    restoreScrollPlace(scrollAreaOf(content_), place);
  });
}

// Runs for each change of the role list and decides what the page shows: error, loading, not found
// or the form. Once seeded_ is set, it just refreshes roles_ and leaves the form alone, so a
// reload can't wipe unsaved input.
void RoleEditorScreen::showRoles(const AsyncValue<QList<RoleSummary>> &value) {
  const bool bn = isBengaliContext(this);
  if (seeded_) {
    // A reload (after a write elsewhere, or a retry) never touches what is typed; it only refreshes the
    // roles the base defaults are taken from.
    if (value.hasValue() && !value.hasError()) roles_ = value.value();
    return;
  }
  // An error counts only when no new load is running. During a retry the old error may still be
  // held, and the page then shows the loading body further down.
  if (value.hasError() && !value.isLoading()) {
    QString message;
    // The stored error is an exception pointer, so rethrowing it is the way to learn its type. The
    // server's own message is preferred to the general wording; a type that isn't known leaves the
    // message empty and the block shows its title alone.
    try {
      std::rethrow_exception(value.error());
    } catch (const ErrorValue &error) {
      message = error.authApi() ? error.authApi()->message() : humanErrorText(error, bn);
    } catch (const std::exception &error) {
      message = QString::fromUtf8(error.what());
    } catch (...) {
    }
    EmptyState *failed = loadFailedBlock(QStringLiteral("role-editor-error-state"), bn,
                                         {trEnBn(bn, QStringLiteral("Could not load roles"), QStringLiteral("রোল লোড হয়নি")),
                                          message},
                                         this);
    showContent(failed);
    return;
  }
  // A list still reloading is not seeded from: the form starts from the roles as they are now.
  if (!value.hasValue() || value.isLoading()) {
    showContent(loadingPageBody(QStringLiteral("role-editor-loading"), this));
    return;
  }
  roles_ = value.value();
  edited_.reset();
  if (roleId_) {
    for (const RoleSummary &role : roles_) {
      if (role.id == *roleId_) {
        edited_ = role;
        break;
      }
    }
    // seeded_ is still false here, so a later list that does contain the id opens the form after
    // all.
    if (!edited_) {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("shield-x");
      setup.title = trEnBn(bn, QStringLiteral("Role not found"), QStringLiteral("রোল পাওয়া যায়নি"));
      setup.tone = EmptyTone::info;
      auto *missing = new EmptyState(setup, this);
      missing->setObjectName(QStringLiteral("role-editor-not-found"));
      showContent(missing);
      return;
    }
  }
  // Set before the form is built, because buildForm and buildCatalog leave out or disable parts by
  // it. setTicked, save and remove also return early on it, so a system role can't be changed
  // through them.
  readOnly_ = edited_ && edited_->isSystem;
  // Kept as a member, so a form rebuilt after a language switch shows the same permissions and the
  // counter keeps the same total.
  catalog_ = container_.read(permissionCatalogProvider);
  seed();
  showContent(buildForm());
}

void RoleEditorScreen::showContent(QWidget *content) { swapPageBody(column_, content_, content); }

// Gives the form its starting base role and ticks. It must run once, since a second run would
// replace the user's choices; setting seeded_ is what makes showRoles stop coming here.
void RoleEditorScreen::seed() {
  seeded_ = true;
  if (!edited_) {
    const QStringList options = container_.read(baseRoleOptionsProvider);
    // A new role starts from "viewer" when that is offered, else from the last option: "admin",
    // "cashier" would give "cashier". With no options at all base_ is left as it is, and save
    // refuses to go on while it is unset.
    if (options.contains(QStringLiteral("viewer"))) {
      base_ = QStringLiteral("viewer");
    } else if (!options.isEmpty()) {
      base_ = options.last();
    }
    return;
  }
  if (!edited_->baseRole.isEmpty()) base_ = edited_->baseRole;
  ticked_.clear();
  // Repeated keys are dropped, so "a", "b", "a" becomes "a", "b" and the counter shows 2. Keys
  // that the catalog doesn't list are kept as well: they have no row, but they are counted and go
  // back to the server at save.
  for (const QString &key : edited_->permissions) {
    if (!ticked_.contains(key)) ticked_.append(key);
  }
}

// Makes a whole new set of widgets from the current state and stores their pointers in the
// members. It may run again after a language switch, so nothing here may change base_ or ticked_.
// The caller has to put the returned scroll area on the page.
QWidget *RoleEditorScreen::buildForm() {
  const bool bn = isBengaliContext(this);
  const bool editing = edited_.has_value();
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("role-editor-form"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *fields = new QWidget(scroll);
  auto *column = new QVBoxLayout(fields);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(8);

  if (readOnly_) {
    QLabel *text = nullptr;
    auto *note = red::noteBox(QStringLiteral("info-circle"), ColorToken::infoSubtle, ColorToken::infoStrong, &text,
                              QStringLiteral("role-editor-system-note"), fields);
    text->setText(trEnBn(bn, QStringLiteral("This is a system role — view only. Create a custom role to change permissions."),
                         QStringLiteral("এটি একটি সিস্টেম রোল — শুধু দেখার জন্য। কাস্টম রোল তৈরি করে অনুমতি পরিবর্তন করুন।")));
    column->addWidget(note);
  }

  column->addWidget(red::caption(trEnBn(bn, QStringLiteral("Name"), QStringLiteral("নাম")), fields));
  name_ = new QLineEdit(fields);
  name_->setObjectName(QStringLiteral("role-editor-name"));
  name_->setFont(kitFont(kitTextTheme().bodyLarge));
  name_->setMinimumHeight(40);
  name_->setEnabled(!readOnly_);
  if (editing) name_->setText(edited_->name);
  column->addWidget(name_);

  column->addWidget(red::caption(trEnBn(bn, QStringLiteral("Base role"), QStringLiteral("ভিত্তি রোল")), fields));
  baseBox_ = new QComboBox(fields);
  baseBox_->setObjectName(QStringLiteral("role-editor-base"));
  baseBox_->setMinimumHeight(40);
  baseBox_->setEnabled(!readOnly_);
  column->addWidget(baseBox_);
  fillBaseOptions();
  // The activated signal comes from a user's choice and not from code setting the index, so
  // fillBaseOptions can't start this. It also comes when the same entry is picked again, which
  // resets the ticks to that base role's defaults.
  connect(baseBox_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) applyBaseRoleDefaults(baseBox_->itemData(index).toString());
  });
  column->addWidget(entryText(
      trEnBn(bn,
             QStringLiteral("The base role decides how this teammate signs in, whether they need a manager PIN to override, "
                            "and which powers stay out of reach no matter what you tick below."),
             QStringLiteral("বেস রোল ঠিক করে এই সহকর্মী কীভাবে সাইন ইন করবেন, ওভাররাইড করতে ম্যানেজার পিন লাগবে কি না, আর নিচে যাই টিক দিন "
                            "কোন ক্ষমতাগুলো তাঁর নাগালের বাইরে থাকবে।")),
      kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("role-editor-base-help"), fields));

  column->addWidget(red::caption(trEnBn(bn, QStringLiteral("Description (optional)"), QStringLiteral("বিবরণ (ঐচ্ছিক)")), fields));
  description_ = new QPlainTextEdit(fields);
  description_->setObjectName(QStringLiteral("role-editor-desc"));
  description_->setFont(kitFont(kitTextTheme().bodyLarge));
  description_->setTabChangesFocus(true);
  // Room for two lines plus 22 pixels for frame and margins: with a line spacing of 20 the field
  // is 2 * 20 + 22 = 62 high. Longer text scrolls inside it.
  description_->setFixedHeight(2 * description_->fontMetrics().lineSpacing() + 22);
  description_->setEnabled(!readOnly_);
  if (editing) description_->setPlainText(edited_->description.value_or(QString()));
  column->addWidget(description_);

  auto *heading = new QHBoxLayout;
  heading->addWidget(red::caption(trEnBn(bn, QStringLiteral("Permissions"), QStringLiteral("অনুমতিসমূহ")), fields));
  heading->addStretch(1);
  counter_ = entryText(QString(), kitTextTheme().labelLarge, ColorToken::fgMuted, QStringLiteral("role-editor-counter"), fields);
  counter_->setWordWrap(false);
  heading->addWidget(counter_);
  column->addSpacing(8);
  column->addLayout(heading);

  if (!readOnly_) {
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const RolePreset &preset : rolePresets()) {
      auto *chip = new QPushButton(bn ? preset.labelBn : preset.labelEn, fields);
      chip->setObjectName(QStringLiteral("role-preset-") + preset.keys.first());
      chip->setProperty("variant", QStringLiteral("tonal"));
      chip->setCursor(Qt::PointingHandCursor);
      connect(chip, &QPushButton::clicked, this, [this, preset] { applyPreset(preset); });
      chips->addWidget(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);
    column->addWidget(entryText(
        trEnBn(bn, QStringLiteral("For a scoped back-office role, base it on Admin and grant only the areas it needs."),
               QStringLiteral("নির্দিষ্ট কাজের একটি ব্যাক-অফিস রোল বানাতে, বেস রোল Admin রাখুন এবং শুধু প্রয়োজনীয় অংশগুলোর অনুমতি দিন।")),
        kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("role-editor-preset-hint"), fields));

    auto *summary = red::noteBox(QStringLiteral("exclamation-triangle"), ColorToken::warningSubtle, ColorToken::warningStrong,
                                 &summaryText_, QStringLiteral("role-floor-summary"), fields);
    auto *summaryColumn = new QVBoxLayout;
    summaryColumn->setSpacing(8);
    // The text is moved out of the box's row into a column, so that the switch button stands below
    // it and the icon stays at the left. removeWidget takes the label out of the layout only; it
    // remains a child of the box.
    auto *summaryRow = static_cast<QHBoxLayout *>(summary->layout());
    summaryRow->removeWidget(summaryText_);
    summaryColumn->addWidget(summaryText_);
    switchBase_ = new QPushButton(summary);
    switchBase_->setObjectName(QStringLiteral("role-floor-switch-base"));
    switchBase_->setProperty("variant", QStringLiteral("outlined"));
    switchBase_->setCursor(Qt::PointingHandCursor);
    connect(switchBase_, &QPushButton::clicked, this, [this] {
      // The summary is worked out again at the press, from the base role and ticks of that moment,
      // so the suggestion taken can't be one from an earlier state.
      const std::optional<RoleFloorSummary> now =
          roleFloorSummary(base_, ticked_, isBengaliContext(this), motors_, pharmacy_);
      if (now && now->suggestion) setBase(now->suggestion);
    });
    summaryColumn->addWidget(switchBase_, 0, Qt::AlignLeft);
    summaryRow->addLayout(summaryColumn, 1);
    summary_ = summary;
    column->addWidget(summary_);
  }

  catalogHolder_ = buildCatalog(fields);
  column->addWidget(catalogHolder_);

  errorBox_ = red::noteBox(QStringLiteral("exclamation-octagon"), ColorToken::dangerSubtle, ColorToken::dangerStrong, &errorText_,
                           QStringLiteral("role-editor-error"), fields);
  column->addWidget(errorBox_);

  if (!readOnly_) {
    saveBar_ = new AppSaveBar({}, fields);
    column->addWidget(saveBar_);
    // Deleting needs a stored role, so a new one gets no such button; a system role never gets
    // here because of the check above.
    if (editing) {
      deleteButton_ = new QPushButton(themedIcon(QStringLiteral("trash"), ColorToken::danger, this),
                                      trEnBn(bn, QStringLiteral("Delete role"), QStringLiteral("রোল মুছুন")), fields);
      deleteButton_->setObjectName(QStringLiteral("role-editor-delete"));
      deleteButton_->setProperty("variant", QStringLiteral("outlined"));
      bindStyleSheet(deleteButton_, [](const ViraroziColors &colors) {
        return QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(cssColor(colors, ColorToken::danger));
      });
      deleteButton_->setMinimumHeight(44);
      deleteButton_->setCursor(Qt::PointingHandCursor);
      connect(deleteButton_, &QPushButton::clicked, this, [this] { fireAndForget(remove(), QStringLiteral("role-delete")); });
      column->addWidget(deleteButton_);
    }
  }
  column->addStretch(1);

  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  sheetLayout->addWidget(PageBody::form(fields, sheet));
  scroll->setWidget(sheet);

  // These three need the widgets made above, so they come last: the error box is hidden, hints,
  // counter and summary are filled, and the save bar gets its label and action.
  setError(std::nullopt);
  refreshFloors();
  refreshButtons();
  return scroll;
}

// Builds a titled box of rows for each group of the catalog and records each row's tick box and
// hint under its permission key, which is how the other methods find them.
QWidget *RoleEditorScreen::buildCatalog(QWidget *parent) {
  const bool bn = isBengaliContext(this);
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("role-editor-catalog"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(6);
  // The old entries point at the previous form's widgets, so they go before new rows are added,
  // and also when the catalog is empty.
  rows_.clear();
  if (catalog_.isEmpty()) {
    column->addWidget(entryText(trEnBn(bn, QStringLiteral("No permissions available."), QStringLiteral("কোনো অনুমতি পাওয়া যায়নি।")),
                                kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("role-editor-no-permissions"), holder));
    return holder;
  }
  const QFont titleFont = kitFont(kitTextTheme().bodyMedium, QFont::Medium);
  const QFont keyFont = kitFont(kitTextTheme().labelSmall);
  for (const auto &[group, keys] : groupPermissions(catalog_)) {
    auto *heading = new QLabel(group, holder);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
    bindTextColor(heading, ColorToken::fgMuted);
    column->addSpacing(4);
    column->addWidget(heading);
    auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 10, holder);
    auto *rowsColumn = new QVBoxLayout(box);
    rowsColumn->setContentsMargins(12, 6, 12, 6);
    rowsColumn->setSpacing(2);
    for (const QString &key : keys) {
      auto *row = new QWidget(box);
      auto *rowLayout = new QHBoxLayout(row);
      rowLayout->setContentsMargins(0, 4, 0, 4);
      rowLayout->setSpacing(10);
      auto *check = new QCheckBox(row);
      check->setObjectName(QStringLiteral("role-perm-") + key);
      check->setAccessibleName(permissionDisplayLabel(key, bn, pharmacy_));
      check->setEnabled(!readOnly_);
      check->setCursor(Qt::PointingHandCursor);
      rowLayout->addWidget(check, 0, Qt::AlignTop);
      auto *texts = new QVBoxLayout;
      texts->setSpacing(1);
      // One line: 200 wrapped titles would each be measured again at every tick's relayout.
      auto *title = new QLabel(permissionDisplayLabel(key, bn, pharmacy_), row);
      title->setTextFormat(Qt::PlainText);
      title->setFont(titleFont);
      bindTextColor(title, ColorToken::fg);
      texts->addWidget(title);
      auto *raw = new QLabel(key, row);
      raw->setTextFormat(Qt::PlainText);
      raw->setFont(keyFont);
      bindTextColor(raw, ColorToken::fgMuted);
      texts->addWidget(raw);
      auto *hint = new QLabel(row);
      hint->setObjectName(QStringLiteral("role-perm-hint-") + key);
      hint->setTextFormat(Qt::PlainText);
      hint->setWordWrap(true);
      hint->setFont(keyFont);
      bindTextColor(hint, ColorToken::warningStrong);
      hint->setVisible(false);
      texts->addWidget(hint);
      rowLayout->addLayout(texts, 1);
      rowsColumn->addWidget(row);
      rows_.insert(key, PermissionRow{check, hint});
      // The signal feeds the user's tick into ticked_, which is the state that gets saved; the box
      // merely mirrors it. Code that sets a box blocks its signals, so it doesn't come back
      // through here.
      connect(check, &QCheckBox::toggled, this, [this, key](bool on) { setTicked(key, on); });
    }
    column->addWidget(box);
  }
  refreshTickBoxes();
  return holder;
}

// Refills the list and selects base_. Calling it without changing base_ therefore puts the box
// back after a choice that didn't take. A base role that isn't among the options gives index -1:
// the box looks empty while base_ keeps its value.
void RoleEditorScreen::fillBaseOptions() {
  const QSignalBlocker quiet(baseBox_);
  baseBox_->clear();
  QStringList seen;
  for (const QString &option : container_.read(baseRoleOptionsProvider)) {
    if (seen.contains(option)) continue;
    seen.append(option);
    baseBox_->addItem(humanizeRoleName(option), option);
  }
  baseBox_->setCurrentIndex(base_ ? baseBox_->findData(*base_) : -1);
}

void RoleEditorScreen::setTicked(const QString &key, bool on) {
  // A key already in the wanted state ends here, so ticked_ can't get the same key twice.
  if (readOnly_ || ticked_.contains(key) == on) return;
  if (on) {
    ticked_.append(key);
  } else {
    ticked_.removeAll(key);
  }
  // After a click the box already agrees and is left alone. It is set here when the change came
  // from elsewhere, with signals blocked so that this method isn't entered again.
  if (const auto row = rows_.constFind(key); row != rows_.constEnd() && row->box->isChecked() != on) {
    const QSignalBlocker quiet(row->box);
    row->box->setChecked(on);
  }
  refreshFloors(key);
}

// Takes the permissions of the first system role with the chosen base in place of the current
// ticks, including those the user set by hand. base_ changes only when such a role is found. All
// the hints are redone, because they depend on the base as well as on the tick.
void RoleEditorScreen::applyBaseRoleDefaults(const QString &chosen) {
  for (const RoleSummary &role : roles_) {
    if (!role.isSystem || role.baseRole != chosen) continue;
    base_ = chosen;
    ticked_.clear();
    for (const QString &key : role.permissions) {
      if (!ticked_.contains(key)) ticked_.append(key);
    }
    refreshTickBoxes();
    fillBaseOptions();
    refreshFloors();
    return;
  }
  // No system role has that base: the choice does not take.
  fillBaseOptions();
}

void RoleEditorScreen::applyPreset(const RolePreset &preset) {
  const bool bn = isBengaliContext(this);
  base_ = preset.baseRole;
  ticked_ = preset.keys;
  // A name already typed is kept; a blank or all-space one gets the preset's label. With the first
  // preset, an empty form ends up named "Purchasing clerk" on the admin base with 2 ticks.
  if (trimText(name_->text()).isEmpty()) name_->setText(bn ? preset.labelBn : preset.labelEn);
  setError(std::nullopt);
  fillBaseOptions();
  refreshTickBoxes();
  refreshFloors();
}

// Changes the base role alone and keeps the ticks, unlike applyBaseRoleDefaults. The summary's
// switch button uses it, so the permissions picked so far are not lost.
void RoleEditorScreen::setBase(const std::optional<QString> &base) {
  base_ = base;
  fillBaseOptions();
  refreshFloors();
}

void RoleEditorScreen::setError(const QString &en, const QString &bn) {
  // The order matters: the other overload clears errorWords_, so the pair has to be stored after
  // it. Keeping both languages lets a language switch tell the error again.
  setError(trEnBn(this, en, bn));
  errorWords_.emplace(en, bn);
}

void RoleEditorScreen::setError(const std::optional<QString> &error) {
  errorWords_.reset();
  error_ = error;
  // The error is remembered even when there is no box yet to show it in.
  if (!errorBox_) return;
  errorText_->setText(error.value_or(QString()));
  errorBox_->setVisible(error.has_value());
}

void RoleEditorScreen::refreshTickBoxes() {
  for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) {
    const QSignalBlocker quiet(it->box);
    it->box->setChecked(ticked_.contains(it.key()));
  }
}

// With a key, only that row's hint is redone, which keeps a single tick cheap; without one, all
// rows are. The counter and the summary depend on the whole set of ticks and are redone either
// way.
void RoleEditorScreen::refreshFloors(const QString &key) {
  if (!counter_) return;
  const bool bn = isBengaliContext(this);
  const auto hintFor = [&](const QString &rowKey, const PermissionRow &row) {
    std::optional<QString> hint;
    // A hint needs both a base role and a tick, so unticking a permission also hides its hint.
    if (base_ && ticked_.contains(rowKey)) hint = roleFloorHint(rowKey, *base_, bn, motors_, pharmacy_);
    row.hint->setText(hint.value_or(QString()));
    row.hint->setVisible(hint.has_value());
  };
  if (!key.isEmpty()) {
    if (const auto row = rows_.constFind(key); row != rows_.constEnd()) hintFor(key, *row);
  } else {
    for (auto it = rows_.cbegin(); it != rows_.cend(); ++it) hintFor(it.key(), *it);
  }
  counter_->setText(QString::number(ticked_.size()) + QLatin1Char('/') + QString::number(catalog_.size()));
  // A system role's form has no summary box.
  if (!summary_) return;
  const std::optional<RoleFloorSummary> summary = roleFloorSummary(base_, ticked_, bn, motors_, pharmacy_);
  summary_->setVisible(summary.has_value());
  if (!summary) return;
  summaryText_->setText(summary->text);
  switchBase_->setVisible(summary->suggestion.has_value());
  switchBase_->setText(summary->switchLabel);
}

// Shows the state of the saving flag, so it has to be called after the flag is taken and again
// after it is released.
void RoleEditorScreen::refreshButtons() {
  if (!saveBar_) return;
  const bool bn = isBengaliContext(this);
  AppSaveBarProps props;
  props.label = edited_ ? trEnBn(bn, QStringLiteral("Save changes"), QStringLiteral("পরিবর্তন সংরক্ষণ"))
                        : trEnBn(bn, QStringLiteral("Create role"), QStringLiteral("রোল তৈরি করুন"));
  props.buttonKey = QStringLiteral("role-editor-save");
  props.busy = *saving_;
  const QPointer<RoleEditorScreen> self(this);
  // While a write runs the bar gets no action at all, in addition to looking busy. The action
  // holds a guarded pointer and does nothing once the page is gone.
  if (!*saving_) {
    props.onPressed = [self] {
      if (self) fireAndForget(self->save(), QStringLiteral("role-save"));
    };
  }
  saveBar_->setProps(props);
  if (deleteButton_) deleteButton_->setEnabled(!*saving_);
}

// Checks the name before the base role, so one error is shown at a time. It then sends the form as
// a new role or as an update of the edited one.
QCoro::Task<void> RoleEditorScreen::save() {
  if (*saving_ || readOnly_) co_return;
  const bool bn = isBengaliContext(this);
  const QString name = trimText(name_->text());
  if (name.isEmpty()) {
    setError(QStringLiteral("Enter a role name"), QStringLiteral("নাম দিন"));
    co_return;
  }
  if (!base_) {
    setError(QStringLiteral("Pick a base role"), QStringLiteral("ভিত্তি রোল বাছুন"));
    co_return;
  }
  const QPointer<RoleEditorScreen> self(this);
  ProviderContainer &container = container_;
  // The flag lives on the heap: the write may end after the page has gone.
  const std::shared_ptr<bool> busy = saving_;
  const std::shared_ptr<RolesController> roles = container.read(rolesControllerProvider);
  // All that is sent is copied before the wait, as the page can be closed while the request runs.
  // The page's members may be used again only after self has been tested.
  const QString description = description_->toPlainText();
  const QStringList permissions = ticked_;
  const bool creating = !edited_;
  const QString id = creating ? QString() : edited_->id;
  std::optional<RoleWriteResult> answer;
  {
    // The guard holds the flag for this block. It must be gone before refreshButtons runs below,
    // or the buttons would be drawn as still busy. A second press meanwhile gets no guard and ends
    // here.
    auto guard = InFlightGuard::tryAcquire(*busy);
    if (!guard) co_return;
    setError(std::nullopt);
    refreshButtons();
    if (creating) {
      answer.emplace(co_await roles->create(name, *base_, permissions, description, createIntent_));
    } else {
      answer.emplace(co_await roles->update(id, name, *base_, permissions, description));
    }
  }
  if (!self) co_return;
  refreshButtons();
  const RoleWriteResult &result = *answer;
  // A press after a lost answer is the same role; a refusal created nothing, so the next press is a new one.
  if (creating && (result.isOk() || result.error().kind != RoleWriteErrorKind::offline)) createIntent_ = IntentKey::fresh();
  if (!self) co_return;
  if (result.isErr()) {
    // Both wordings are made now, because the result is gone by the time the language may be
    // switched.
    setError(roleWriteErrorText(result.error(), false), roleWriteErrorText(result.error(), true));
    co_return;
  }
  // This page watches the same list, but being seeded it takes the reload without touching the
  // form.
  container.invalidate(rolesListProvider);
  showAppSnackBarOn(this, creating ? trEnBn(bn, QStringLiteral("Role created"), QStringLiteral("রোল তৈরি হয়েছে"))
                                  : trEnBn(bn, QStringLiteral("Role updated"), QStringLiteral("রোল আপডেট হয়েছে")));
  leave();
}

// Asks first and takes the saving flag only after the answer, so the save bar isn't busy while the
// dialog is open. The flag may have been taken meanwhile, and then the guard further down ends the
// call.
QCoro::Task<void> RoleEditorScreen::remove() {
  if (*saving_ || !edited_ || readOnly_) co_return;
  const QPointer<RoleEditorScreen> self(this);
  const bool bn = isBengaliContext(this);
  DetailConfirmSetup ask;
  ask.key = QStringLiteral("role-delete-dialog");
  ask.title = trEnBn(bn, QStringLiteral("Delete role?"), QStringLiteral("রোল মুছবেন?"));
  ask.text = trEnBn(bn, QStringLiteral("This custom role will be removed. Its members fall back to its base role."),
                    QStringLiteral("এই কাস্টম রোল মুছে ফেলা হবে। এতে থাকা ব্যবহারকারীরা এর ভিত্তি রোলে ফিরে যাবে।"));
  ask.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  ask.confirmLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
  ask.confirmKey = QStringLiteral("role-delete-confirm");
  ask.destructive = true;
  ask.filled = true;
  const std::optional<bool> answer = co_await askDetailConfirm(this, ask);
  // A dialog closed without an answer gives an empty optional, which also differs from true, so
  // nothing is deleted without a clear yes.
  if (!self || answer != true) co_return;
  ProviderContainer &container = container_;
  const std::shared_ptr<bool> busy = saving_;
  const std::shared_ptr<RolesController> roles = container.read(rolesControllerProvider);
  const QString id = edited_->id;
  std::optional<RoleWriteResult> removed;
  {
    auto guard = InFlightGuard::tryAcquire(*busy);
    if (!guard) co_return;
    setError(std::nullopt);
    refreshButtons();
    removed.emplace(co_await roles->remove(id));
  }
  if (!self) co_return;
  refreshButtons();
  const RoleWriteResult &result = *removed;
  if (!self) co_return;
  if (result.isErr()) {
    setError(roleWriteErrorText(result.error(), false), roleWriteErrorText(result.error(), true));
    co_return;
  }
  container.invalidate(rolesListProvider);
  leave();
}

void RoleEditorScreen::leave() {
  QPointer<Router> router = router_;
  // Popping waits for the next turn of the event loop, so the coroutine that called this can
  // finish before its page goes. The router is tested again then, and with nothing to pop the page
  // stays.
  QTimer::singleShot(0, router, [router] {
    if (router && router->canPop()) router->pop();
  });
}

}  // namespace tavro
