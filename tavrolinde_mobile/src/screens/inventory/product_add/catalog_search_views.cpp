/*
 * Turns catalog hits into display texts and builds the two widgets that show them on the
 * add-product form: a search field with a result area, and a card for the adopted entry. Data
 * flows one way: a props struct comes in, the widget stores it and redraws from it, and typing,
 * picks, Retry and Clear go back through the handlers inside those props. The kind in the props
 * selects object names, hints, icons and the result list that is read. Both constructors build the
 * lasting widgets first and then run the same refresh step as setProps.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_cap_texts.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_result_parts_p.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/dosage_forms.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

namespace tavro {

namespace catalog_search_views_detail {

constexpr int kResultsMaxHeight = 280;

// Absent and blank parts are dropped, so no stray separator appears: {"Paracetamol", none, "  "}
// gives just "Paracetamol". A kept part goes in untrimmed, since trimming serves the test alone.
// With nothing kept the result is an empty string.
QString searchJoinParts(const QList<std::optional<QString>> &parts) {
  QStringList kept;
  for (const std::optional<QString> &part : parts) {
    if (part && !trimText(*part).isEmpty()) kept.append(*part);
  }
  return kept.join(QStringLiteral(" · "));
}

// Turns the joiner's empty result into "no subtitle". Testing isEmpty without trimming is enough
// here, because searchJoinParts returns either an empty string or one with a non-blank part in it.
std::optional<QString> searchNonEmpty(const QString &text) {
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The company wins when it is non-blank. The fallback name is returned unchecked and may be absent
// or blank; callers pass the result to searchJoinParts, which drops it in that case.
std::optional<QString> searchManufacturerOf(const std::optional<QString> &company, const std::optional<QString> &name) {
  if (company && !trimText(*company).isEmpty()) return company;
  return name;
}

// A missing, zero or negative price yields no text, so the joiner and the row's trailing slot
// leave it out and do not print a zero amount.
std::optional<QString> searchMrpAbove0(std::optional<qint64> mrp) {
  if (mrp && *mrp > 0) return catalogMrpText(*mrp);
  return std::nullopt;
}

// QString::replace edits in place, hence the local copy: "test_strip" becomes "test strip" while
// the caller's product type keeps its underscores.
QString searchTypeWords(const QString &productType) {
  QString words = productType;
  return words.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString searchModeIcon(CatalogSearchKind kind) {
  switch (kind) {
    case CatalogSearchKind::dgda: return QStringLiteral("capsule");
    case CatalogSearchKind::surgical: return QStringLiteral("bag-check");
    case CatalogSearchKind::grocery: return QStringLiteral("basket");
  }
  // Reached only with a value outside the enumerators. The switch has no default, so a compiler's
  // switch warning can still point out a newly added kind.
  return QStringLiteral("box");
}

// Per-mode strings: widget object names, the row name prefix to which an item id is appended, and
// the field's hint in both languages. The names are read as Latin-1 and the hints as UTF-8, so
// non-ASCII text belongs in the hints alone.
struct CatalogKindKeys {
  const char *search;
  const char *rowPrefix;
  const char *noMatch;
  const char *error;
  const char *retry;
  const char *hintEn;
  const char *hintBn;
};

// The tables are function statics, so the returned reference stays valid after the call and
// callers can hold it while they build widgets. Grocery's error and retry names go unused, as
// rebuildResults does not build an error box in that mode.
const CatalogKindKeys &searchKeysOf(CatalogSearchKind kind) {
  static const CatalogKindKeys dgda{"product-add-catalog-search", "product-add-result-", "product-add-no-match",
                             "product-add-search-error", "product-add-search-retry", "Search brand (e.g. Napa)",
                             "ব্র্যান্ড খুঁজুন (যেমন নাপা)"};
  static const CatalogKindKeys surgical{"product-add-surgical-search", "product-add-surgical-result-",
                                 "product-add-surgical-no-match", "product-add-surgical-search-error",
                                 "product-add-surgical-search-retry", "Search surgical / medical device",
                                 "সার্জিক্যাল/মেডিকেল ডিভাইস খুঁজুন"};
  static const CatalogKindKeys grocery{"product-add-grocery-search", "product-add-grocery-result-", "product-add-grocery-no-match",
                                "", "", "Search FMCG / skincare (e.g. Dove)", "এফএমসিজি/স্কিনকেয়ার খুঁজুন (যেমন ডাভ)"};
  switch (kind) {
    case CatalogSearchKind::dgda: return dgda;
    case CatalogSearchKind::surgical: return surgical;
    case CatalogSearchKind::grocery: return grocery;
  }
  return dgda;
}

}  // namespace catalog_search_views_detail

QString catalogMrpText(qint64 mrpMinor) { return sessionCurrencySymbol() + takaTwoDecimalsText(mrpMinor); }

CatalogRowTexts drugResultTexts(const CatalogSearchItem &item) {
  using namespace catalog_search_views_detail;
  QStringList title;
  // Brand and strength are filtered one by one before joining, so a missing strength leaves no
  // trailing space: "Napa" with "500 mg" gives "Napa 500 mg", without it "Napa".
  for (const QString &part : {item.brandName, item.strength.value_or(QString())}) {
    if (!trimText(part).isEmpty()) title.append(part);
  }
  CatalogRowTexts texts;
  texts.title = title.join(QLatin1Char(' '));
  texts.subtitle = searchNonEmpty(searchJoinParts({item.genericName, searchManufacturerOf(item.manufacturerCompany, item.manufacturerName)}));
  // Tests for presence alone, so a price of 0 is printed on a drug row; the surgical and grocery
  // rows go through searchMrpAbove0 and leave it out.
  if (item.mrpMinor) texts.trailing = catalogMrpText(*item.mrpMinor);
  return texts;
}

CatalogRowTexts surgicalResultTexts(const SurgicalCatalogSearchItem &item) {
  using namespace catalog_search_views_detail;
  CatalogRowTexts texts;
  // A row needs something to tap and read, so a blank name becomes a dash. The picked card falls
  // back to the form's name text instead, see surgicalPickedTexts.
  texts.title = trimText(item.name).isEmpty() ? QStringLiteral("—") : item.name;
  texts.subtitle = searchNonEmpty(searchJoinParts({searchTypeWords(item.productType), item.modelNo}));
  texts.trailing = searchMrpAbove0(item.mrpMinor);
  return texts;
}

// The language flag affects the title alone, through displayName; brand, barcode and price are the
// same in both languages.
CatalogRowTexts groceryResultTexts(const GroceryCatalogProduct &item, bool bengali) {
  using namespace catalog_search_views_detail;
  CatalogRowTexts texts;
  texts.title = item.displayName(bengali ? QStringLiteral("bn") : QStringLiteral("en"));
  texts.subtitle = searchNonEmpty(searchJoinParts({item.brandName, item.barcode}));
  texts.trailing = searchMrpAbove0(item.mrpMinor);
  return texts;
}

// Without an entry the card still names the product from nameText, and the subtitle stays empty,
// which makes the card hide its second line. With brand "Napa", strength "500 mg" and a form label
// "Tablet", the title is "Napa · 500 mg · Tablet", and firstLine puts the "DGDA" tag in front.
CatalogCardTexts drugPickedTexts(const std::optional<CatalogSearchItem> &entry, const QString &nameText, bool bengali) {
  using namespace catalog_search_views_detail;
  CatalogCardTexts texts;
  texts.tag = QStringLiteral("DGDA");
  texts.title = entry ? entry->brandName : nameText;
  if (entry) {
    const QString details = searchJoinParts({entry->strength, dosageFormLabel(entry->dosageForm, bengali)});
    if (!details.isEmpty()) texts.title += QStringLiteral(" · ") + details;
    texts.subtitle = searchJoinParts({entry->genericName, searchManufacturerOf(entry->manufacturerCompany, entry->manufacturerName),
                                searchMrpAbove0(entry->mrpMinor)});
  }
  return texts;
}

// The name text stands in both when there is no entry and when the entry's name is blank. The
// model number shown on the result row is left out here, and the price moves into the subtitle
// because the card has no trailing slot.
CatalogCardTexts surgicalPickedTexts(const std::optional<SurgicalCatalogSearchItem> &entry, const QString &nameText,
                                     bool bengali) {
  using namespace catalog_search_views_detail;
  CatalogCardTexts texts;
  texts.tag = trEnBn(bengali, QStringLiteral("Surgical"), QStringLiteral("সার্জিক্যাল"));
  texts.title = entry && !trimText(entry->name).isEmpty() ? entry->name : nameText;
  if (entry) texts.subtitle = searchJoinParts({searchTypeWords(entry->productType), searchMrpAbove0(entry->mrpMinor)});
  return texts;
}

CatalogCardTexts groceryPickedTexts(const std::optional<GroceryCatalogProduct> &entry, const QString &nameText,
                                    bool bengali) {
  using namespace catalog_search_views_detail;
  CatalogCardTexts texts;
  texts.tag = trEnBn(bengali, QStringLiteral("Grocery"), QStringLiteral("গ্রোসারি"));
  // Uses the entry's plain name rather than displayName, so the language flag changes the tag but
  // not the title.
  texts.title = entry ? entry->name : nameText;
  if (entry) texts.subtitle = searchJoinParts({entry->brandName, searchMrpAbove0(entry->mrpMinor)});
  return texts;
}

CatalogSearchErrorText catalogSearchErrorText(const CatalogError &error, bool bengali) {
  // The cap test comes first so that a cap error gets its own message and no Retry, whatever
  // isNetwork says about it. The remaining errors, network or not, offer Retry.
  if (isDailyBrowseCap(error)) return {dailyBrowseCapMessage(error, bengali), false};
  if (error.isNetwork()) {
    return {trEnBn(bengali, QStringLiteral("Couldn't reach the catalog — check your connection and retry."),
                   QStringLiteral("ক্যাটালগে পৌঁছানো যায়নি — সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।")),
            true};
  }
  return {trEnBn(bengali, QStringLiteral("Catalog temporarily unavailable — try again."),
                 QStringLiteral("ক্যাটালগ সাময়িকভাবে অনুপলব্ধ — আবার চেষ্টা করুন।")),
          true};
}

// --- Search view ---------------------------------------------------------------------------------------------

CatalogSearchView::CatalogSearchView(CatalogSearchProps props, QLineEdit *edit, QWidget *parent)
    : QWidget(parent), props_(std::move(props)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  edit_ = edit ? edit : new QLineEdit(this);
  // Reparenting ties the field to this view in Qt's ownership tree, also when the caller supplied
  // it: a caller that wants to keep the field must move it to another parent before the view is
  // destroyed.
  edit_->setParent(this);
  edit_->setFont(TextStyle{14, 400, QColor(), 1.4, appFontFamilies()}.font());
  edit_->setClearButtonEnabled(false);
  auto *icon = new QAction(edit_);
  icon->setObjectName(QStringLiteral("catalog-search-icon"));
  edit_->addAction(icon, QLineEdit::LeadingPosition);
  // The action gets its icon nowhere else. The callback asks themedIcon for a new one, because an
  // icon already set would not follow a change of colours by itself.
  ViraroziColors::watch(edit_, [this, icon](const ViraroziColors &) {
    icon->setIcon(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, edit_));
  });
  layout->addWidget(edit_);
  area_ = new QWidget(this);
  areaLayout_ = new QVBoxLayout(area_);
  areaLayout_->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(area_);
  // textEdited fires for user input but not for setText, so a form that fills or empties the field
  // from code does not start a search by doing so.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString &text) {
    if (const auto handler = props_.onChanged) handler(text);
  });
  // textChanged also fires for setText, so emptying the field from code hides old results at once.
  // Nothing is rebuilt here: text typed again shows the area as the last props left it, until new
  // props arrive.
  connect(edit_, &QLineEdit::textChanged, this,
          [this](const QString &text) { area_->setVisible(!trimText(text).isEmpty()); });
  // Has to come last, since it uses the field, the area and its layout created above.
  rebuildResults();
}

void CatalogSearchView::setProps(CatalogSearchProps props) {
  props_ = std::move(props);
  rebuildResults();
}

// Shows one state at a time, in this order: spinner, error, no match, rows. Searching is tested
// first, so an error or results left in the props from an earlier query do not show while a new
// one runs.
void CatalogSearchView::rebuildResults() {
  using namespace catalog_search_views_detail;
  const CatalogKindKeys &keys = searchKeysOf(props_.kind);
  // Name and hint are set on every refresh, not in the constructor, because new props may switch
  // the kind or the language on the same view.
  edit_->setObjectName(QString::fromLatin1(keys.search));
  edit_->setPlaceholderText(trEnBn(props_.bengali, QString::fromUtf8(keys.hintEn), QString::fromUtf8(keys.hintBn)));
  // Read back from the field, so it must follow setPlaceholderText or it would announce the
  // previous hint.
  edit_->setAccessibleName(edit_->placeholderText());

  clearCatalogResultArea(areaLayout_);
  // Repeats the test of the textChanged handler, which does not run for text that was already in
  // the field when the view was built.
  area_->setVisible(!trimText(edit_->text()).isEmpty());

  if (props_.searching) {
    auto *spinner = new ButtonSpinner(20, ColorToken::accent, area_);
    spinner->setObjectName(QStringLiteral("product-add-search-spinner"));
    areaLayout_->addWidget(spinner, 0, Qt::AlignHCenter);
    return;
  }
  // In grocery mode an error is passed over and the result list decides: with an empty list the
  // no-match box appears.
  if (props_.error && props_.kind != CatalogSearchKind::grocery) {
    areaLayout_->addWidget(buildError(*props_.error));
    return;
  }
  // Looks just at the list of the current kind. With kind dgda, no drug results and five grocery
  // results, the area still counts as empty.
  const bool empty = (props_.kind == CatalogSearchKind::dgda && props_.drugResults.isEmpty()) ||
                     (props_.kind == CatalogSearchKind::surgical && props_.surgicalResults.isEmpty()) ||
                     (props_.kind == CatalogSearchKind::grocery && props_.groceryResults.isEmpty());
  if (empty) {
    areaLayout_->addWidget(catalogNoMatchBox(QString::fromLatin1(keys.noMatch), props_.bengali, area_));
    return;
  }
  areaLayout_->addWidget(buildRows());
}

QWidget *CatalogSearchView::buildRows() {
  using namespace catalog_search_views_detail;
  const CatalogKindKeys &keys = searchKeysOf(props_.kind);
  CatalogResultsBox box(QStringLiteral("product-add-results-frame"), QStringLiteral("product-add-results-list"), area_);
  // Captures by reference because it is used up within this call. The onTap callbacks outlive the
  // call inside the rows, so they must hold values instead. The row is created under the parent
  // given by nextRowParent and then handed to the box.
  const auto add = [&](const QString &id, const CatalogRowTexts &texts, QWidget *leading, std::function<void()> onTap) {
    auto *row = new CatalogResultRow(texts, leading, std::move(onTap), box.nextRowParent());
    row->setObjectName(QString::fromLatin1(keys.rowPrefix) + id);
    box.add(row);
  };
  switch (props_.kind) {
    case CatalogSearchKind::dgda:
      for (const CatalogSearchItem &item : props_.drugResults) {
        // The item is copied into the callback: the loop reference points into props_, whose lists
        // the next setProps replaces. The handler is looked up at tap time, so the row uses the
        // one from the current props.
        add(item.id, drugResultTexts(item), nullptr, [this, item] {
          if (const auto handler = props_.onPickDrug) handler(item);
        });
      }
      break;
    case CatalogSearchKind::surgical:
      for (const SurgicalCatalogSearchItem &item : props_.surgicalResults) {
        // Surgical rows are the only ones here with a leading picture; the other two modes pass
        // null. It is created without a parent and handed to the row.
        add(item.id, surgicalResultTexts(item),
            searchLeadingPicture(item.imageUrl, props_.imageLoader, QStringLiteral("box-seam"), 40, nullptr), [this, item] {
              if (const auto handler = props_.onPickSurgical) handler(item);
            });
      }
      break;
    case CatalogSearchKind::grocery:
      for (const GroceryCatalogProduct &item : props_.groceryResults) {
        add(item.id, groceryResultTexts(item, props_.bengali), nullptr, [this, item] {
          if (const auto handler = props_.onPickGrocery) handler(item);
        });
      }
      break;
  }
  return box.done(kResultsMaxHeight);
}

// One flag drives the look: without Retry the box is muted with an hourglass, with Retry it takes
// the danger colours and a button. The catalogSearchErrorText call therefore has to come before
// the colours, the icon and the button are chosen.
QWidget *CatalogSearchView::buildError(const CatalogError &error) {
  using namespace catalog_search_views_detail;
  const CatalogKindKeys &keys = searchKeysOf(props_.kind);
  const CatalogSearchErrorText message = catalogSearchErrorText(error, props_.bengali);
  const ColorToken tone = message.retry ? ColorToken::dangerStrong : ColorToken::fgMuted;
  auto *box = new CatalogTintedBox(message.retry ? ColorToken::dangerSubtle : ColorToken::surfaceSunken, std::nullopt, area_);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(10);
  const QString icon = !message.retry ? QStringLiteral("hourglass-split")
                       : error.isNetwork() ? QStringLiteral("wifi-off")
                                           : QStringLiteral("exclamation-circle");
  row->addWidget(searchIconLabel(icon, tone, 24, box), 0, Qt::AlignTop);
  auto *text = new QLabel(message.text, box);
  text->setObjectName(QString::fromLatin1(keys.error));
  // QLabel would otherwise guess the format and could read markup characters in the message as
  // rich text.
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setFont(TextStyle{13, 500, QColor(), 1.4, appFontFamilies()}.font());
  bindTextColor(text, tone);
  row->addWidget(text, 1);
  if (message.retry) {
    auto *retry = new QPushButton(trEnBn(props_.bengali, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), box);
    retry->setObjectName(QString::fromLatin1(keys.retry));
    retry->setProperty("variant", QStringLiteral("text"));
    retry->setFlat(true);
    retry->setMinimumHeight(40);
    connect(retry, &QPushButton::clicked, this, [this] {
      if (const auto handler = props_.onRetry) handler();
    });
    row->addWidget(retry, 0, Qt::AlignVCenter);
  }
  return box;
}

// --- Picked-entry card ---------------------------------------------------------------------------------------

CatalogPickedCard::CatalogPickedCard(CatalogPickedCardProps props, QWidget *parent)
    : QWidget(parent), props_(std::move(props)) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 10, 8, 10);
  outer->setSpacing(8);
  auto *row = new QHBoxLayout;
  // Kept as a member because apply swaps the picture at the front of this row on each refresh; the
  // other widgets stay and just get new texts.
  row_ = row;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  outer->addLayout(row);
  auto *column = new QVBoxLayout;
  column->setSpacing(2);
  first_ = new LineCappedLabel(1, ColorToken::fg, this);
  first_->setFont(TextStyle{14, 600, QColor(), 1.4, appFontFamilies()}.font());
  second_ = new LineCappedLabel(1, ColorToken::fgMuted, this);
  second_->setFont(TextStyle{12, 400, QColor(), 1.4, appFontFamilies()}.font());
  column->addWidget(first_);
  column->addWidget(second_);
  row->addLayout(column, 1);
  clear_ = new QPushButton(this);
  clear_->setProperty("variant", QStringLiteral("text"));
  clear_->setFlat(true);
  clear_->setMinimumHeight(40);
  // The handler is read from props_ at click time, so setProps can replace it without reconnecting
  // the button.
  connect(clear_, &QPushButton::clicked, this, [this] {
    if (const auto handler = props_.onClear) handler();
  });
  row->addWidget(clear_, 0, Qt::AlignVCenter);

  // Built even when the props have no variant line; apply then hides it, so a later setProps can
  // turn it on without touching the layout.
  variantLine_ = new QWidget(this);
  auto *lineColumn = new QVBoxLayout(variantLine_);
  lineColumn->setContentsMargins(0, 0, 0, 0);
  lineColumn->setSpacing(6);
  auto *divider = new QFrame(variantLine_);
  divider->setFrameShape(QFrame::HLine);
  lineColumn->addWidget(divider);
  auto *lineRow = new QHBoxLayout;
  lineRow->setSpacing(8);
  lineRow->addWidget(catalog_search_views_detail::searchIconLabel(QStringLiteral("layers"), ColorToken::fgMuted, 20, variantLine_));
  variantText_ = new QLabel(variantLine_);
  variantText_->setTextFormat(Qt::PlainText);
  variantText_->setWordWrap(true);
  variantText_->setFont(TextStyle{12, 400, QColor(), 1.4, appFontFamilies()}.font());
  bindTextColor(variantText_, ColorToken::fgMuted);
  lineRow->addWidget(variantText_, 1);
  variantButton_ = new QPushButton(variantLine_);
  variantButton_->setProperty("variant", QStringLiteral("text"));
  variantButton_->setFlat(true);
  variantButton_->setMinimumHeight(36);
  connect(variantButton_, &QPushButton::clicked, this, [this] {
    // Dereferencing an empty optional is undefined, and a hidden button can still be clicked from
    // code, so the line's presence is checked again here.
    if (!props_.variantLine) return;
    if (const auto handler = props_.variantLine->onTap) handler();
  });
  lineRow->addWidget(variantButton_, 0, Qt::AlignVCenter);
  lineColumn->addLayout(lineRow);
  outer->addWidget(variantLine_);
  repaintOnThemeChange(this);
  apply();
}

QString CatalogPickedCard::variantLineText() const { return props_.variantLine ? props_.variantLine->text : QString(); }

void CatalogPickedCard::setProps(CatalogPickedCardProps props) {
  props_ = std::move(props);
  apply();
}

// Answers from the props and not from the label, so the full text comes back however the one-line
// label displays it.
QString CatalogPickedCard::firstLine() const { return props_.texts.firstLine(); }

QString CatalogPickedCard::subtitle() const { return props_.texts.subtitle; }

void CatalogPickedCard::apply() {
  using namespace catalog_search_views_detail;
  QHBoxLayout *row = row_;
  // Null on the first run, from the constructor. Later the old picture is taken out of the layout
  // and hidden before it loses its parent, as a parentless widget is a window of its own.
  // deleteLater postpones the deletion to the event loop, so a refresh may start from one of the
  // card's own handlers.
  if (leading_) {
    row->removeWidget(leading_);
    leading_->hide();
    leading_->setParent(nullptr);
    leading_->deleteLater();
  }
  // A grocery card ignores any image in the props and shows an icon. In the other modes the icon
  // is passed along as well, the caller's own first and the mode's otherwise.
  const std::optional<QString> image = props_.kind == CatalogSearchKind::grocery ? std::nullopt : props_.imageUrl;
  leading_ = searchLeadingPicture(image, props_.imageLoader, props_.icon.value_or(searchModeIcon(props_.kind)), 44, this);
  row->insertWidget(0, leading_, 0, Qt::AlignVCenter);

  first_->setText(props_.texts.firstLine());
  second_->setText(props_.texts.subtitle);
  // A hidden label takes no room in the layout, so a card without a subtitle shrinks to one line.
  second_->setVisible(!props_.texts.subtitle.isEmpty());
  const char *clearKey = props_.kind == CatalogSearchKind::dgda       ? "product-add-clear-pick"
                         : props_.kind == CatalogSearchKind::surgical ? "product-add-surgical-clear-pick"
                                                                      : "product-add-grocery-clear-pick";
  clear_->setObjectName(props_.clearKey.value_or(QString::fromLatin1(clearKey)));
  variantLine_->setVisible(props_.variantLine.has_value());
  // Without a variant line the labels keep their earlier texts, unseen; variantLineText reads the
  // props and so returns an empty string then.
  if (props_.variantLine) {
    variantText_->setText(props_.variantLine->text);
    variantButton_->setText(props_.variantLine->buttonLabel);
    variantButton_->setObjectName(props_.variantLine->buttonKey);
  }
  clear_->setText(trEnBn(props_.bengali, QStringLiteral("Clear"), QStringLiteral("সাফ")));
  setAccessibleName(props_.texts.firstLine());
}

void CatalogPickedCard::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(rect()), 12, 12);
  // The colour is looked up during painting, so the repaint requested by repaintOnThemeChange is
  // enough to pick up a new theme.
  painter.fillPath(box, ViraroziColors::of(this).get(ColorToken::surfaceSunken));
}

}  // namespace tavro
