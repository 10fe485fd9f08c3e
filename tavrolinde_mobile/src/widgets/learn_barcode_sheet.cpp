/*
 * Asks which product an unknown scanned barcode belongs to, stores the barcode on the one picked
 * and hands that product back through the modal's task. Typing fills `found_` from the product
 * repository, `renderResults` shows it in a pool of reused rows, and a click copies the product
 * into `selected_`. Saving first asks for a yes in a second modal, then goes through the product
 * actions controller: success closes the sheet, failure leaves it open with an error line.
 * `renderResults` draws the list and `refresh` the foot, so a change of state must be followed by
 * whichever shows it.
 */
#include "tavrolinde_mobile/src/widgets/catalog_entry_sheets.h"

#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_sheet_actions.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

// Builds the product handed back after a save from the one picked, without reading the store
// again. Fields not named here keep what a new `Product` starts with, so a field the caller needs
// has to be copied here too.
Product productWithLearnedBarcode(const Product &product, const QString &barcode) {
  Product learned;
  learned.id = product.id;
  learned.sku = product.sku;
  learned.name = product.name;
  learned.nameBn = product.nameBn;
  learned.genericName = product.genericName;
  learned.strength = product.strength;
  learned.form = product.form;
  learned.manufacturer = product.manufacturer;
  learned.mrpMinor = product.mrpMinor;
  learned.sellingPriceMinor = product.sellingPriceMinor;
  learned.packSize = product.packSize;
  learned.uom = product.uom;
  learned.ncdClass = product.ncdClass;
  learned.isAntibiotic = product.isAntibiotic;
  learned.rxRequired = product.rxRequired;
  learned.minLicenseGrade = product.minLicenseGrade;
  learned.imageUrl = product.imageUrl;
  learned.storageLocation = product.storageLocation;
  learned.barcode = barcode;
  // From here on nothing comes from `product`: whatever it held in these fields, the result is
  // active, listed, stock-tracked and sold by "each".
  learned.mrpSource = QStringLiteral("tenant");
  learned.status = QStringLiteral("active");
  learned.listed = true;
  learned.soldBy = QStringLiteral("each");
  learned.inventoryMode = QStringLiteral("pooled");
  learned.stockTracked = true;
  return learned;
}

namespace learn_barcode_detail {

// Pixels, gaps between rows included: with rows 54 high and gaps of 2, five rows take 278 and show
// whole, while six would take 334 and scroll.
constexpr int kResultsMaxHeight = 280;
constexpr int kRowPadX = 12;
constexpr int kRowPadY = 8;
constexpr int kCheckSide = 18;

// An unset or empty Bengali name falls back to `name`, so a missing translation does not leave the
// row untitled.
QString displayNameOf(const Product &product, bool bengali) {
  return bengali && product.nameBn && !product.nameBn->isEmpty() ? *product.nameBn : product.name;
}

// One found product: its name over its generic name (else SKU), each on one line; the chosen one is tinted
// and ticked. Painted, and kept from one search to the next: a keystroke only refills them.
class LearnBarcodeRow final : public QAbstractButton {
 public:
  // The height is measured once, from the fonts and not from the texts: with lines of 20 and 16 it
  // is 2 * 8 + 20 + 2 + 16 = 54. A refill therefore leaves it as it is.
  explicit LearnBarcodeRow(QWidget *parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    titleFont_ = kitFont(kitTextTheme().bodyLarge);
    subtitleFont_ = kitFont(kitTextTheme().bodySmall);
    height_ = 2 * kRowPadY + QFontMetrics(titleFont_).height() + 2 + QFontMetrics(subtitleFont_).height();
  }

  // Shows `product`; the rows are kept and refilled from one keystroke to the next.
  void setProduct(const Product &product, bool bengali, bool selected) {
    title_ = displayNameOf(product, bengali);
    subtitle_ = product.genericName && !product.genericName->isEmpty() ? *product.genericName : product.sku;
    // The name follows the product, not the row: the same product may sit in another row after the
    // next search.
    setObjectName(QStringLiteral("learn-barcode-result-") + product.id);
    // The row keeps its chosen state only in this property; before the first `setProduct` it is
    // unset, which `isSelected` reads as false.
    setProperty("selected", selected);
    setAccessibleName(title_ + QStringLiteral(", ") + subtitle_);
    update();
  }

  const QString &title() const { return title_; }
  const QString &subtitle() const { return subtitle_; }
  bool isSelected() const { return property("selected").toBool(); }

  QSize sizeHint() const override { return {240, height_}; }
  // The width may shrink to 0 because the painted texts are elided, so a long name cannot force
  // the list wider than the sheet.
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViraroziColors &colors = ViraroziColors::of(this);
    const bool selected = isSelected();
    // Being chosen wins over hover and focus, so the chosen row keeps its tint while the pointer
    // is on it.
    if (selected || underMouse() || hasFocus()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colors.get(selected ? ColorToken::accentSubtle : ColorToken::surfaceSunken));
      painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    const QRect inner = rect().adjusted(kRowPadX, kRowPadY, -kRowPadX, -kRowPadY);
    // In a row 240 wide `inner` runs from 12 to 227. Without the tick the texts get 215; with it,
    // the icon's 18 and a gap of 8 move the right edge to 201 and leave 189.
    int right = inner.right();
    if (selected) {
      themedIcon(QStringLiteral("check-lg"), ColorToken::accent, this)
          .paint(&painter, QRect(right - kCheckSide, rect().center().y() - kCheckSide / 2, kCheckSide, kCheckSide));
      right -= kCheckSide + 8;
    }
    const int width = qMax(0, right - inner.left());
    const QFontMetrics titleMetrics(titleFont_);
    const QFontMetrics subtitleMetrics(subtitleFont_);
    painter.setFont(titleFont_);
    painter.setPen(colors.get(ColorToken::fg));
    painter.drawText(QRect(inner.left(), inner.top(), width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(title_, Qt::ElideRight, width));
    painter.setFont(subtitleFont_);
    painter.setPen(colors.get(ColorToken::fgMuted));
    painter.drawText(QRect(inner.left(), inner.top() + titleMetrics.height() + 2, width, subtitleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(subtitle_, Qt::ElideRight, width));
  }
  // Enter picks the focused row, as Space does.
  void keyPressEvent(QKeyEvent *event) override {
    // `click()` emits the same signal as the mouse does, and returning here keeps the base class
    // from handling the key again or passing it up to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      click();
      return;
    }
    QAbstractButton::keyPressEvent(event);
  }
  // `paintEvent` reads `underMouse()`, so entering and leaving each ask for a repaint; without it
  // the tint would lag behind the pointer.
  void enterEvent(QEnterEvent *event) override {
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent *event) override {
    update();
    QAbstractButton::leaveEvent(event);
  }

 private:
  QString title_;
  QString subtitle_;
  QFont titleFont_;
  QFont subtitleFont_;
  int height_ = 0;
};

// "Save barcode 123456 to "Napa"?": yes, no, or none when dismissed.
QCoro::Task<std::optional<bool>> askSaveBarcode(QWidget *context, QString code, QString name, bool bengali) {
  // The function is no coroutine itself: it hands on the modal's task, and its parameters are gone
  // once it returns. The builder therefore holds its own copies of the texts.
  ModalContentBuilder<bool> build = [code, name, bengali](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("learn-barcode-confirm-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(entrySheetLine(content, trEnBn(bengali, QStringLiteral("Save barcode?"), QStringLiteral("বারকোড সংরক্ষণ?")),
                                     kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("learn-barcode-confirm-title"), 600));
    const QString quoted = QStringLiteral("\"") + name + QStringLiteral("\"");
    const QString question = bengali ? QStringLiteral("বারকোড ") + code + QLatin1Char(' ') + quoted + QStringLiteral(" এ সংরক্ষণ করবেন?")
                                     : QStringLiteral("Save barcode ") + code + QStringLiteral(" to ") + quoted + QLatin1Char('?');
    column->addWidget(entrySheetLine(content, question, kitTextTheme().bodyMedium, ColorToken::fg,
                                     QStringLiteral("learn-barcode-confirm-message")));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *no = new QPushButton(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), content);
    no->setObjectName(QStringLiteral("learn-barcode-confirm-cancel"));
    no->setProperty("variant", QStringLiteral("text"));
    auto *yes = new QPushButton(trEnBn(bengali, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")), content);
    yes->setObjectName(QStringLiteral("learn-barcode-confirm-save"));
    yes->setProperty("variant", QStringLiteral("filled"));
    // Inside a dialog an auto-default button can be pressed by Enter; with this off, neither
    // answer is given that way by accident.
    for (QPushButton *button : {no, yes}) {
      button->setAutoDefault(false);
      buttons->addWidget(button);
    }
    column->addLayout(buttons);
    // The lambdas hold `route` by reference and are tied to `content`, so the connections end with
    // the widget. Cancel gives false and a dismissal gives none; the caller treats both as a no.
    QObject::connect(no, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(yes, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  return showAppModalSheet<bool>(context, std::move(build), options);
}

// The sheet's state is the results of the last search, a copy of the choice, and whether a save is
// running or has failed. The widgets are redrawn from it and are not read back, except for the
// search text.
class LearnBarcodeSheet final : public QWidget {
 public:
  LearnBarcodeSheet(ModalRoute<Product> &route, ProviderContainer &container, QString code, bool bengali)
      : route_(route), container_(container), code_(std::move(code)), bengali_(bengali) {
    setObjectName(QStringLiteral("learn-barcode-sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(10);
    column->addWidget(entrySheetLine(this, say(QStringLiteral("Unknown barcode"), QStringLiteral("অজানা বারকোড")),
                                     kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("learn-barcode-title"), 600));
    column->addWidget(entrySheetLine(this, say(QStringLiteral("Scanned code: "), QStringLiteral("স্ক্যান করা কোড: ")) + code_,
                                     kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("learn-barcode-scanned-code")));
    column->addWidget(entrySheetLine(this,
                                     say(QStringLiteral("Which product is this pack? Search and pick it."),
                                         QStringLiteral("এই প্যাকটি কোন পণ্যের? অনুসন্ধান করে বাছাই করুন।")),
                                     kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("learn-barcode-prompt")));
    search_ = entrySearchField(QStringLiteral("learn-barcode-search"),
                               say(QStringLiteral("Search brand · generic · manufacturer"),
                                   QStringLiteral("ব্র্যান্ড · জেনেরিক · প্রস্তুতকারক")),
                               this);
    column->addWidget(search_);

    results_ = new QScrollArea(this);
    results_->setObjectName(QStringLiteral("learn-barcode-results"));
    results_->setFrameShape(QFrame::NoFrame);
    results_->setWidgetResizable(true);
    results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    results_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto *body = new QWidget;
    rowList_ = new QVBoxLayout(body);
    rowList_->setContentsMargins(0, 0, 0, 0);
    rowList_->setSpacing(2);
    // The stretch stays last and takes the height left over; rows are inserted before it, so they
    // stay packed at the top.
    rowList_->addStretch(1);
    results_->setWidget(body);
    column->addWidget(results_);
    empty_ = entrySheetLine(this, QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("learn-barcode-empty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(0, 16, 0, 16);
    column->addWidget(empty_);

    error_ = entrySheetLine(this, QString(), kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("learn-barcode-error"), 600);
    error_->hide();
    column->addWidget(error_);
    column->addSpacing(4);
    actions_ = new EntrySheetActions(this, say(QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                     QStringLiteral("learn-barcode-cancel"),
                                     say(QStringLiteral("Save barcode"), QStringLiteral("বারকোড সংরক্ষণ")),
                                     QStringLiteral("learn-barcode-save"));
    column->addLayout(actions_);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) { onSearchChanged(text); });
    connect(actions_->cancel(), &QPushButton::clicked, this, [this] {
      // No dismissal from this button while a save is running, so the sheet is not taken away
      // under it.
      if (!saving_) route_.dismiss();
    });
    connect(actions_->confirm(), &QPushButton::clicked, this, [this] {
      fireAndForget(confirmAndSave(), QStringLiteral("learn-barcode-save"));
    });
    // These use the list, the empty line, the error line and the actions, so they run once all of
    // them exist. With no query yet, the sheet opens on the hint to type.
    renderResults();
    refresh();
    // The builder has not yet returned the sheet to its modal, so the focus waits for the next
    // turn of the event loop. With `search_` as context, the call is dropped if the field is
    // destroyed first.
    QTimer::singleShot(0, search_, [field = search_] { field->setFocus(Qt::OtherFocusReason); });
  }

 private:
  QString say(const QString &en, const QString &bn) const { return trEnBn(bengali_, en, bn); }

  void onSearchChanged(const QString &text) {
    const QString query = trimText(text);
    // Cleared before the search, so a blank query or a search that throws leaves no rows of the
    // query before.
    found_.clear();
    if (!query.isEmpty()) {
      try {
        found_ = container_.read(productRepositoryProvider)->search(query);
      } catch (const std::exception &failure) {
        reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("learn-barcode.search"));
      }
    }
    // The choice stays, even when the new results no longer show it.
    renderResults();
  }

  // `product` may refer into `found_`, which stays untouched until this returns. The copy is what
  // lets the choice outlive the next search, which clears that list.
  void select(const Product &product) {
    selected_ = product;
    renderResults();
    refresh();
  }

  // Row i shows `found_[i]`, and the pool only grows. After 5 results and then 2, rows 0 and 1 are
  // refilled and rows 2 to 4 hidden; 4 results after that need no new row.
  void renderResults() {
    const bool any = !found_.isEmpty();
    while (rows_.size() < found_.size()) {
      auto *row = new LearnBarcodeRow(results_->widget());
      // The row captures its place, not a product, because its product changes with each refill;
      // the click looks up whatever stands there now. The check covers a row beyond the current
      // results.
      const qsizetype index = rows_.size();
      connect(row, &QAbstractButton::clicked, this, [this, index] {
        if (index < found_.size()) select(found_.at(index));
      });
      rowList_->insertWidget(int(index), row);
      rows_.append(row);
    }
    int height = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
      LearnBarcodeRow *row = rows_.at(i);
      const bool shown = i < found_.size();
      if (shown) {
        const Product &product = found_.at(i);
        // Compared by id, since `selected_` may be a copy taken from an earlier search.
        row->setProduct(product, bengali_, selected_ && selected_->id == product.id);
        // Summed from the wanted heights, as new rows have not been laid out yet. Three rows of 54
        // with gaps of 2 give 54 + 56 + 56 = 166.
        height += row->sizeHint().height() + (i > 0 ? rowList_->spacing() : 0);
      } else {
        // A hidden row gives up its name; otherwise a lookup by name could find it instead of the
        // row that shows the product now.
        row->setObjectName(QString());
      }
      row->setVisible(shown);
    }
    results_->setVisible(any);
    if (any) results_->setFixedHeight(qMin(kResultsMaxHeight, height));
    empty_->setVisible(!any);
    if (!any) {
      // Trimmed as in `onSearchChanged`, so a query of spaces, which is not searched, gets the
      // hint and not "No matching products."
      empty_->setText(trimText(search_->text()).isEmpty()
                          ? say(QStringLiteral("Type a product name to search."), QStringLiteral("পণ্যের নাম টাইপ করুন।"))
                          : say(QStringLiteral("No matching products."), QStringLiteral("কোনো মিল পাওয়া যায়নি।")));
    }
  }

  void refresh() {
    // The second flag needs both a choice and a code that `normalizeBarcode` accepts, the
    // conditions `confirmAndSave` checks again before it asks.
    actions_->setState(saving_, selected_.has_value() && normalizeBarcode(code_).has_value());
    error_->setText(errorText_);
    error_->setVisible(!errorText_.isEmpty());
  }

  QCoro::Task<void> confirmAndSave() {
    const std::optional<QString> barcode = normalizeBarcode(code_);
    if (!selected_ || !barcode || saving_) co_return;
    // Copied before the wait: the answer must apply to the product named in the question, whatever
    // becomes of `selected_` meanwhile.
    const Product product = *selected_;
    // The sheet may be destroyed while the question is open. After the wait `self` is tested
    // before any member is touched; `product` and `barcode` live in the coroutine and stay valid.
    QPointer<LearnBarcodeSheet> self(this);
    const std::optional<bool> yes = co_await askSaveBarcode(this, *barcode, product.name, bengali_);
    if (!self || yes != true) co_return;
    // Set before the write, and shown by `refresh`, so a second save or a Cancel is turned away.
    // Only a failure clears it; after a success the sheet closes with it still set.
    saving_ = true;
    errorText_.clear();
    refresh();
    // Only the barcode is filled in; the other fields stay as a new `ProductFields` has them.
    ProductFields change;
    change.barcode = *barcode;
    bool saved = false;
    try {
      // A result that is not ok and an exception both leave `saved` false and end in the same
      // message; only the exception is reported here.
      saved = container_.read(productActionsControllerProvider)->update(product.id, change).isOk();
    } catch (const std::exception &failure) {
      // The store rolled its transaction back; the cashier may try again.
      reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("learn-barcode.save"));
    }
    if (saved) {
      // Nothing touches the sheet after the route is closed.
      route_.close(productWithLearnedBarcode(product, *barcode));
      co_return;
    }
    saving_ = false;
    errorText_ = say(QStringLiteral("Save failed. Please try again."), QStringLiteral("সংরক্ষণ ব্যর্থ হয়েছে। আবার চেষ্টা করুন।"));
    refresh();
  }

  // Both are held by reference and must outlive the sheet.
  ModalRoute<Product> &route_;
  ProviderContainer &container_;
  // The code as scanned, which the sheet shows; the question and the save use its normalized form.
  const QString code_;
  const bool bengali_;
  QLineEdit *search_ = nullptr;
  QScrollArea *results_ = nullptr;
  QVBoxLayout *rowList_ = nullptr;
  // The rows belong to the scroll area's content widget; this list only points at them, in the
  // order they are laid out.
  QList<LearnBarcodeRow *> rows_;
  QLabel *empty_ = nullptr;
  QLabel *error_ = nullptr;
  EntrySheetActions *actions_ = nullptr;
  QList<Product> found_;
  std::optional<Product> selected_;
  bool saving_ = false;
  QString errorText_;
};

}  // namespace learn_barcode_detail

// The language is read once, on opening, and stays for the sheet's life. `container` is captured
// by reference and must live until the task ends, while `code` is copied. The result is none when
// the sheet is dismissed without a save.
QCoro::Task<std::optional<Product>> showLearnBarcodeSheet(QWidget *context, ProviderContainer &container, QString code) {
  const bool bengali = isBengaliContext(context);
  ModalContentBuilder<Product> build = [&container, code, bengali](ModalRoute<Product> &route) -> QWidget * {
    return new learn_barcode_detail::LearnBarcodeSheet(route, container, code, bengali);
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  return showAppModalSheet<Product>(context, std::move(build), options);
}

}  // namespace tavro
