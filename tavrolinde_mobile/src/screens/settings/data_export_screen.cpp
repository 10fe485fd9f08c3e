/*
 * Shows owners and admins a list of exportable tables and hands a tapped one to the share dialog
 * as a CSV file. A role check decides between a refusal and a watch on the export manifest; each
 * manifest state then becomes a new body widget that replaces the previous one. A tap on a tile
 * starts a coroutine that downloads the file and then shares it. The key of the running download
 * is shared state: it blocks a second download and sets how the tiles look, also after the list is
 * rebuilt.
 */
#include "tavrolinde_mobile/src/screens/settings/data_export_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace data_export_screen_detail {

// The label holds a finished pixmap, so its tone is chosen once here; a tile that changes state
// swaps whole widgets instead of recolouring an icon.
QLabel *exportIcon(const QString &name, ColorToken tone, int side, QWidget *parent) {
  auto *icon = new QLabel(parent);
  icon->setPixmap(themedIcon(name, tone, parent).pixmap(side, side));
  icon->setFixedSize(side, side);
  return icon;
}

// The row height a loading placeholder stands for.
constexpr int kTileHeight = 64;

}  // namespace data_export_screen_detail

using namespace data_export_screen_detail;

// Looks the key up in a fixed table and returns the key itself when it is not there, so a table
// without a label still gets a readable tile: "sale_items" gives "Sale items" in English, while an
// unlisted "abc" stays "abc".
QString dataExportEntityLabel(const QString &entityKey, bool gadget, bool bn) {
  struct Label {
    const char *key;
    const char *en;
    const char *bn;
  };
  static const Label kLabels[] = {
      {"products", "Products", "পণ্য"},
      {"product_units", "Serialized units", "সিরিয়ালযুক্ত ইউনিট"},
      {"customers", "Customers", "গ্রাহক"},
      {"customer_settlements", "Customer settlements", "গ্রাহক পরিশোধ"},
      {"sales", "Sales", "বিক্রয়"},
      {"sale_items", "Sale items", "বিক্রয় আইটেম"},
      {"suppliers", "Suppliers", "সরবরাহকারী"},
      {"purchase_orders", "Purchase orders", "ক্রয় আদেশ"},
      {"goods_receipts", "Stock received", "স্টক গ্রহণ"},
      {"expenses", "Expenses", "খরচ"},
  };
  // Handled outside the table because its name depends on the kind of shop as well as on the
  // language.
  if (entityKey == QLatin1String("batches")) {
    return gadget ? trEnBn(bn, QStringLiteral("Stock lots"), QStringLiteral("স্টক লট")) : trEnBn(bn, QStringLiteral("Batches"), QStringLiteral("ব্যাচ"));
  }
  for (const Label &label : kLabels) {
    if (entityKey == QLatin1String(label.key)) return bn ? QString::fromUtf8(label.bn) : QString::fromUtf8(label.en);
  }
  return entityKey;
}

// A tile knows its row count and a callback, but not the page. Taps, keys and the screen reader
// action all go through onTap_, and each path checks that the tile is enabled first.
DataExportEntityTile::DataExportEntityTile(const ExportEntity &entity, const QString &label, bool bn, std::function<void()> onTap,
                                           QWidget *parent)
    : QFrame(parent), onTap_(std::move(onTap)), rowCount_(entity.rowCount) {
  // A screen reader hears a button named by the table and its rows, that exports it as a tap does.
  announceAsButton(this, [this] {
    if (isEnabled() && onTap_) onTap_();
  });
  setObjectName(QStringLiteral("export-entity-") + entity.entity);
  setAttribute(Qt::WA_StyledBackground, true);
  // The style rule matches on this property because QLabel is a QFrame too: a plain QFrame
  // selector would also draw the border and background around the labels inside the tile.
  setProperty("exportTile", true);
  setMinimumHeight(kTileHeight);
  // A table with no rows stays in the list in subdued colours, and setState() keeps it disabled.
  const bool empty = rowCount_ == 0;
  const ColorToken main = empty ? ColorToken::fgSubtle : ColorToken::fg;
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame[exportTile=\"true\"] { background: %1; border: 1px solid %2; border-radius: 10px; }"
                          "QFrame[exportTile=\"true\"]:hover:enabled { border-color: %3; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::accent));
  });
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(14, 10, 14, 10);
  line->setSpacing(12);
  line->addWidget(exportIcon(QStringLiteral("table"), empty ? ColorToken::fgSubtle : ColorToken::accent, 22, this), 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *name = settingsElidedLabel(label, kitTextTheme().bodyLarge, 700, main, this);
  name->setObjectName(objectName() + QStringLiteral("-label"));
  texts->addWidget(name);
  QLabel *rows = settingsElidedLabel(QString::number(rowCount_) + trEnBn(bn, QStringLiteral(" rows"), QStringLiteral(" সারি")),
                                     kitTextTheme().bodySmall, std::nullopt, empty ? ColorToken::fgSubtle : ColorToken::fgMuted, this);
  rows->setObjectName(objectName() + QStringLiteral("-rows"));
  texts->addWidget(rows);
  line->addLayout(texts, 1);
  share_ = exportIcon(QStringLiteral("share"), empty ? ColorToken::fgSubtle : ColorToken::fgMuted, 18, this);
  line->addWidget(share_, 0, Qt::AlignVCenter);
  spinner_ = new ButtonSpinner(18, ColorToken::accent, this);
  spinner_->setObjectName(objectName() + QStringLiteral("-spinner"));
  line->addWidget(spinner_, 0, Qt::AlignVCenter);
  // A QFrame takes no focus by default, and without focus keyPressEvent() would not be reached.
  setFocusPolicy(Qt::StrongFocus);
  // Starts idle, which hides the spinner and disables an empty tile; the page applies a running
  // export afterwards through refreshTiles().
  setState(false, false);
}

// busy marks the tile being exported, anyRunning locks the whole list. With tiles of 120, 0 and 40
// rows and the first one exporting, all three are disabled and only the first shows its spinner;
// afterwards the first and third are enabled again and the second is not.
void DataExportEntityTile::setState(bool busy, bool anyRunning) {
  busy_ = busy;
  spinner_->setVisible(busy);
  share_->setVisible(!busy);
  const bool tappable = !anyRunning && rowCount_ > 0;
  setEnabled(tappable);
  setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void DataExportEntityTile::mouseReleaseEvent(QMouseEvent *event) {
  // The position test lets a user back out: a press that is dragged off the tile before release
  // exports nothing.
  if (event->button() == Qt::LeftButton && isEnabled() && rect().contains(event->position().toPoint()) && onTap_) {
    onTap_();
    return;
  }
  QFrame::mouseReleaseEvent(event);
}

void DataExportEntityTile::keyPressEvent(QKeyEvent *event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && isEnabled() && onTap_) {
    onTap_();
    return;
  }
  QFrame::keyPressEvent(event);
}

DataExportScreen::DataExportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("data-export-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  header_ = makeHeader(bn);
  outer->addWidget(header_);
  bodyHost_ = new QVBoxLayout;
  bodyHost_->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(bodyHost_, 1);
  // allowed_ is still empty here, so this first call can't take the early return and always sets
  // up one of the two outcomes.
  applyGate();
  onSettingsChange(this, container_, currentUserProvider, [this] { applyGate(); });
  // Labels are fixed when the tiles are built, so the list is rebuilt from the manifest at hand.
  // Without a manifest watch the refusal is showing, and it does not depend on the shop kind.
  onSettingsChange(this, container_, isGadgetProvider, [this] {
    if (manifestWatch_) showManifest(container_.read(exportManifestProvider));
  });
  // A language switched while the page is open: its header and body are made again in it, from the list
  // already loaded.
  watchLocale(this, [this] {
    auto *header = makeHeader(isBengaliContext(this));
    // replaceWidget() hands back the old layout item, which the caller owns; the old header widget
    // is separate and is deleted on the next line.
    delete layout()->replaceWidget(header_, header);
    delete header_;
    header_ = header;
    if (allowed_.value_or(false)) {
      showManifest(container_.read(exportManifestProvider));
    } else {
      // The role has not changed, so applyGate() would return early and leave the refusal in the
      // old language; clearing the remembered answer forces it to build again.
      allowed_.reset();
      applyGate();
    }
  });
}

QWidget *DataExportScreen::makeHeader(bool bn) {
  QToolButton *back = settingsBackButton(router_, QStringLiteral("data-export-back"), this);
  return new BusinessPageHeader(trEnBn(bn, QStringLiteral("Export my data"), QStringLiteral("আমার ডেটা এক্সপোর্ট")), QString(), {}, back, this);
}

// Turns the signed-in user into a yes or no: only the roles "owner" and "admin" pass, and no user
// counts as no.
void DataExportScreen::applyGate() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
  // A user change that leaves the permission as it was must not rebuild the page or start a second
  // manifest watch.
  if (allowed_ == allowed) return;
  allowed_ = allowed;
  if (!allowed) {
    // The watch goes before the refusal is shown; otherwise a later manifest update would put the
    // export list in its place.
    delete manifestWatch_;
    const bool bn = isBengaliContext(this);
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("shield-lock");
    setup.title = trEnBn(bn, QStringLiteral("Not allowed"), QStringLiteral("অনুমতি নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Only an owner or admin can export data."), QStringLiteral("শুধু মালিক বা অ্যাডমিন ডেটা এক্সপোর্ট করতে পারেন।"));
    setup.tone = EmptyTone::info;
    auto *gate = new EmptyState(setup, this);
    gate->setObjectName(QStringLiteral("data-export-not-allowed"));
    // The map points at tiles inside the body that setBody() is about to discard.
    tiles_.clear();
    setBody(gate);
    return;
  }
  manifestWatch_ = watch(this, container_, exportManifestProvider,
                         [this](const AsyncValue<std::optional<ExportManifest>> &value) { showManifest(value); });
}

// Replaces what is under the header. The old body is hidden at once because its deletion waits for
// the event loop, and until then both would take up room in the layout.
void DataExportScreen::setBody(QWidget *body) {
  if (body_) {
    body_->hide();
    body_->deleteLater();  // it may hold the button whose click is still being delivered
  }
  body_ = body;
  bodyHost_->addWidget(body);
  // A child created after its parent is already visible stays hidden until it is shown explicitly.
  body->show();
}

// Maps the manifest state to one of four bodies. The order of the tests matters: loading first,
// then failure, then an empty list, and the tiles only when none of these apply.
void DataExportScreen::showManifest(const AsyncValue<std::optional<ExportManifest>> &value) {
  const bool bn = isBengaliContext(this);
  tiles_.clear();
  // A value that reports loading gets placeholders even if it also carries a list or an error, so
  // a retry visibly starts over.
  if (value.isLoading() || (!value.hasValue() && !value.hasError())) {
    auto *loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("data-export-loading"));
    auto *column = new QVBoxLayout(loading);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (int i = 0; i < 3; ++i) {
      auto *block = new Skeleton(std::nullopt, kTileHeight, 10, loading);
      block->setObjectName(QStringLiteral("data-export-placeholder"));
      column->addWidget(block);
    }
    column->addStretch(1);
    setBody(loading);
    return;
  }
  // Past the loading test there is a value or an error, so value.value() is read only when it
  // exists. A load that succeeded without a manifest is shown as a failure too.
  if (value.hasError() || !value.value()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("wifi-off");
    setup.title = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
    setup.message = trEnBn(bn, QStringLiteral("Loading the export list needs an internet connection."),
                           QStringLiteral("এক্সপোর্ট তালিকা আনতে ইন্টারনেট প্রয়োজন।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
    // On the next turn: the reload replaces this body, button and all.
    setup.action = [this] { QTimer::singleShot(0, this, [this] { container_.invalidate(exportManifestProvider); }); };
    setup.tone = EmptyTone::danger;
    auto *error = new EmptyState(setup, this);
    error->setObjectName(QStringLiteral("data-export-error"));
    if (error->actionButton()) error->actionButton()->setObjectName(QStringLiteral("data-export-retry"));
    setBody(error);
    return;
  }
  const ExportManifest &manifest = *value.value();
  // This means no tables at all; tables that exist but have zero rows still appear, as disabled
  // tiles.
  if (manifest.entities.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("download");
    setup.title = trEnBn(bn, QStringLiteral("Nothing to export"), QStringLiteral("কিছু নেই"));
    setup.tone = EmptyTone::neutral;
    auto *empty = new EmptyState(setup, this);
    empty->setObjectName(QStringLiteral("data-export-empty"));
    setBody(empty);
    return;
  }
  setBody(listBody(manifest, bn));
  // New tiles start idle, so a download still running while the list is rebuilt, for example by a
  // language switch, has to be marked on them again.
  refreshTiles();
}

// Builds the scrolling list in the manifest's order and registers each tile under its table key.
// The caller places the result with setBody() and then refreshes the tiles.
QWidget *DataExportScreen::listBody(const ExportManifest &manifest, bool bn) {
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("data-export-list"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page's own background shows through, in either theme.
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; } QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto *content = new QWidget(scroll);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  auto *notice = new QWidget(content);
  notice->setObjectName(QStringLiteral("data-export-notice"));
  auto *noticeLine = new QHBoxLayout(notice);
  noticeLine->setContentsMargins(4, 0, 4, 8);
  noticeLine->setSpacing(10);
  noticeLine->addWidget(exportIcon(QStringLiteral("info-circle"), ColorToken::info, 18, notice), 0, Qt::AlignTop);
  noticeLine->addWidget(settingsLabel(trEnBn(bn,
                                             QStringLiteral("Your data belongs to you — export everything any time. Each table downloads as one "
                                                            "CSV file. Money amounts are in the smallest unit (poisha) — divide by 100 to get Taka."),
                                             QStringLiteral("আপনার ডেটা আপনার — যেকোনো সময় সব রপ্তানি করুন। প্রতিটি টেবিল একটি CSV ফাইল হিসেবে ডাউনলোড "
                                                            "হয়। টাকার পরিমাণ সবচেয়ে ছোট এককে (পয়সা) দেওয়া থাকে — টাকায় পেতে ১০০ দিয়ে ভাগ করুন।")),
                                      kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, notice, true),
                        1);
  column->addWidget(notice);
  const bool gadget = container_.read(isGadgetProvider);
  QPointer<DataExportScreen> self(this);
  for (const ExportEntity &entity : manifest.entities) {
    // The entity is captured by value, so the callback does not depend on the manifest this list
    // was built from.
    auto *tile = new DataExportEntityTile(entity, dataExportEntityLabel(entity.entity, gadget, bn), bn, [self, entity] {
      if (self) fireAndForget(self->exportEntity(entity), QStringLiteral("data_export.export"));
    }, content);
    tiles_.insert(entity.entity, tile);
    column->addWidget(tile);
  }
  column->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

void DataExportScreen::refreshTiles() {
  for (auto it = tiles_.begin(); it != tiles_.end(); ++it) {
    // With exporting_ at "sales", that tile gets (true, true) and the others (false, true); with
    // nothing running the comparison is false for every key and all get (false, false).
    if (it.value()) it.value()->setState(exporting_ == it.key(), exporting_.has_value());
  }
}

// Downloads one table, then offers the file for sharing. The entity is taken by value because the
// coroutine keeps using it after the caller has returned.
QCoro::Task<void> DataExportScreen::exportEntity(ExportEntity entity) {
  if (exporting_) co_return;
  QPointer<DataExportScreen> self(this);
  // Language and brand are read before the first wait, so the messages and the subject stay as
  // they were at the tap even if either changes meanwhile.
  const bool bn = isBengaliContext(this);
  // Set before the first wait, so a second tap during the download meets the test above and
  // returns.
  exporting_ = entity.entity;
  refreshTiles();
  const QString brand = container_.read(brandNameProvider);
  // The shared pointer stays in the coroutine's frame and keeps the controller alive throughout
  // the download.
  const std::shared_ptr<DataExportController> controller = container_.read(dataExportControllerProvider);
  const DataExportResult result = co_await controller->downloadCsv(entity);
  // The page can be closed during the download; from here on its members may be used only if it
  // still exists.
  if (!self) co_return;
  // Released before the outcome is examined, so failure and success both unlock the tiles, and
  // another table can be exported while the share dialog is open.
  exporting_.reset();
  refreshTiles();
  if (result.isErr()) {
    const DataExportError &error = result.error();
    // Too large gets a text built from the configured cap, offline a fixed bilingual one, and the
    // remaining kinds show the error's own message.
    if (error.kind() == DataExportErrorKind::tooLarge) {
      settingsSnack(this, dataExportTooLargeText(container_.read(dataExportCsvCapProvider), bn));
      co_return;
    }
    settingsSnack(this, error.kind() == DataExportErrorKind::offline
                            ? trEnBn(bn, QStringLiteral("You're offline — exporting your data needs an internet connection."),
                                     QStringLiteral("আপনি অফলাইন — ডেটা এক্সপোর্ট করতে ইন্টারনেট প্রয়োজন।"))
                            : error.message());
    co_return;
  }
  const DownloadedCsv &file = result.value();
  // The subject ends in the raw table key, not the translated label: a brand "My Shop" gives "My
  // Shop data export — sales".
  const QString subject = brand + trEnBn(bn, QStringLiteral(" data export — "), QStringLiteral(" ডেটা এক্সপোর্ট — ")) + entity.entity;
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  bool shared = false;
  bool failed = false;
  try {
    if (dialogs) shared = co_await shareDataFileChecked(*dialogs, file.bytes, file.fileName, subject);
  } catch (const ShareWriteFailed &) {
    // Only noted here, so that the check for a closed page comes before any message, whichever way
    // the sharing ended.
    failed = true;
  }
  if (!self) co_return;
  // A completed share shows no message; only a failed write and a share that did not happen are
  // reported.
  if (failed) {
    settingsSnack(this, trEnBn(bn, QStringLiteral("Share failed — try again"), QStringLiteral("শেয়ার ব্যর্থ — আবার চেষ্টা করুন")));
  } else if (!shared) {
    settingsSnack(this, trEnBn(bn, QStringLiteral("Sharing cancelled"), QStringLiteral("শেয়ার বাতিল হয়েছে")));
  }
}

}  // namespace tavro
