/*
 * Works out, for a product's website page, who supplies each part of it (the shop, the shared
 * catalogue, nobody, or not known yet) and draws the answer as progress and rows. The catalogue
 * fetch is first reduced to absent, pending or ready; checklistRows combines that with the shop's
 * own content, and checklistProgress counts the needed rows. These functions keep no state, so
 * they can be run again after any edit. The widgets do keep state: a row remembers the last one it
 * was given and rebuilds its status and hint only when that or the language changes. Opening and
 * closing is left to callbacks, and a row changes only when setState is called again.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_checklist.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_checklist_p.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Builds the object name of a row's controls: prefix "row" with the keyPoints row gives
// "product-website-page-row-keyPoints". Both parts go into one arg call, so text inserted for %1
// is not searched for %2.
QString checklistKey(const char *prefix, ChecklistRowId id) {
  return QStringLiteral("product-website-page-%1-%2").arg(QString::fromLatin1(prefix), checklistRowName(id));
}

}  // namespace

bool storefrontPublishesCatalogue(BusinessVertical vertical, const QString &catalogProductId,
                                  const std::optional<QString> &catalogSource) {
  // A link needs both the id and the source; with either one missing nothing from the catalogue
  // counts, whatever the vertical. The source is then compared exactly, letter case included.
  if (catalogProductId.isEmpty() || !catalogSource) return false;
  switch (vertical) {
    case BusinessVertical::gadget:
      return *catalogSource == QLatin1String("gadget") || *catalogSource == QLatin1String("mobile") ||
             *catalogSource == QLatin1String("laptop");
    case BusinessVertical::supermarket: return *catalogSource == QLatin1String("supershop");
    case BusinessVertical::virarozi:
    case BusinessVertical::motors: return false;
  }
  // The switch has no default, so a compiler can warn when a new vertical is left out. This line
  // answers for a value outside the enum.
  return false;
}

WebsitePageCatalogState websitePageCatalogState(BusinessVertical vertical, const QString &catalogProductId,
                                                const std::optional<QString> &catalogSource,
                                                const AsyncValue<std::optional<CatalogSpecs>> &fetch) {
  // Checked before the fetch, so an entry that was fetched but is not shown for this vertical
  // can't mark a row as supplied.
  if (!storefrontPublishesCatalogue(vertical, catalogProductId, catalogSource)) return WebsitePageCatalogState::absent();
  // Pending means loading with nothing to show yet. A reload that still holds an earlier value
  // stays ready, so the rows don't fall back to "Checking…" while it runs.
  if (fetch.isLoading() && !fetch.hasValue()) return WebsitePageCatalogState::pending();
  // Two cases end as absent: a fetch that stopped without a value, and one that answered with an
  // empty optional. The rows then judge only what the shop has entered.
  if (!fetch.hasValue() || !fetch.value()) return WebsitePageCatalogState::absent();
  const CatalogSpecs &specs = *fetch.value();
  WebsitePageCatalog catalog;
  catalog.description = specs.description;
  catalog.keyFeatures = specs.keyFeatures;
  for (const CatalogFaqEntry &entry : specs.faq) catalog.faq.append(FaqEntry{entry.question, entry.answer});
  // Only the number of rows is kept, since the checklist never shows the figures themselves:
  // sections of 4 and 6 rows give 10, and sections without rows give 0.
  for (const CatalogSpecSection &section : specs.sections) catalog.specRowCount += int(section.rows.size());
  return WebsitePageCatalogState::ready(std::move(catalog));
}

QList<ChecklistRowState> checklistRows(const QString &description, const QList<FaqEntry> &faq, bool hasPhoto,
                                       bool hasGallery, const QStringList &keyPoints, const WebsitePageOffers &offers,
                                       const QList<SpecSection> &specSheet, const WebsitePageCatalogState &catalog) {
  // Outside the ready state the pointer is null, so each use of the catalogue below tests it
  // first. Description, key points and questions share one order: the shop's own content wins,
  // then pending, then the catalogue. The shop's text therefore shows as added even while the
  // fetch runs.
  const bool pending = catalog.kind == WebsitePageCatalogState::Kind::pending;
  const WebsitePageCatalog *ready = catalog.kind == WebsitePageCatalogState::Kind::ready ? &catalog.catalog : nullptr;
  QList<ChecklistRowState> rows;

  // The photo row is added whatever the offers are, so the list is never empty and the progress
  // total is at least 1.
  ChecklistRowState photo{ChecklistRowId::photo, ChecklistTier::needed, ChecklistSource::none, std::nullopt, true};
  if (hasGallery) {
    photo.source = ChecklistSource::shop;
  } else if (hasPhoto) {
    // A photo without a gallery may be the catalogue's, so its source depends on the catalogue
    // state: pending while that is unknown, catalog when an entry is ready, and the shop's when
    // there is no entry it could have come from.
    photo.source = pending ? ChecklistSource::pending : ready ? ChecklistSource::catalog : ChecklistSource::shop;
  }
  rows.append(photo);

  if (offers.description) {
    ChecklistRowState row{ChecklistRowId::description, ChecklistTier::needed, ChecklistSource::none, std::nullopt, true};
    // Trimmed before the test, so a description of spaces or line breaks counts as not written.
    // The catalogue's description gets the same treatment below.
    if (!trimText(description).isEmpty()) {
      row.source = ChecklistSource::shop;
    } else if (pending) {
      row.source = ChecklistSource::pending;
    } else if (ready && ready->description && !trimText(*ready->description).isEmpty()) {
      row.source = ChecklistSource::catalog;
    }
    rows.append(row);
  }

  if (offers.keyPoints) {
    ChecklistRowState row{ChecklistRowId::keyPoints, ChecklistTier::better, ChecklistSource::none, std::nullopt, true};
    if (!keyPoints.isEmpty()) {
      row.source = ChecklistSource::shop;
      // The count stops at kWebsiteKeyPointsKept, so the pill doesn't promise more points than are
      // kept. The minimum is taken in qsizetype, the type of size(), and only then narrowed to
      // int.
      row.count = int(std::min<qsizetype>(keyPoints.size(), kWebsiteKeyPointsKept));
    } else if (pending) {
      row.source = ChecklistSource::pending;
    } else if (ready && !ready->keyFeatures.isEmpty()) {
      row.source = ChecklistSource::catalog;
    }
    rows.append(row);
  }

  // Without an own sheet the row exists only once the catalogue is ready with at least one
  // specification row, so such a shop sees no specs row while the fetch runs. The row is then not
  // editable.
  const bool catalogueRows = offers.catalogueSpecs && ready && ready->specRowCount > 0;
  if (offers.ownSpecSheet || catalogueRows) {
    ChecklistRowState row{ChecklistRowId::specs, ChecklistTier::better, ChecklistSource::none, std::nullopt,
                          offers.ownSpecSheet};
    int shopRows = 0;
    for (const SpecSection &section : specSheet) shopRows += int(section.rows.size());
    // The order differs from the other rows: here the catalogue wins over the shop. With 30
    // catalogue rows and 12 of the shop's own, the source is catalog and no count is set. While
    // pending, the shop's rows don't decide either, because the catalogue may still take over.
    if (catalogueRows) {
      row.source = ChecklistSource::catalog;
    } else if (pending) {
      row.source = ChecklistSource::pending;
    } else if (shopRows > 0) {
      row.source = ChecklistSource::shop;
      row.count = shopRows;
    }
    rows.append(row);
  }

  if (offers.faq) {
    ChecklistRowState row{ChecklistRowId::faq, ChecklistTier::better, ChecklistSource::none, std::nullopt, true};
    if (!faq.isEmpty()) {
      row.source = ChecklistSource::shop;
      // Counts every pair it is given, with no upper limit, unlike the key points.
      row.count = int(faq.size());
    } else if (pending) {
      row.source = ChecklistSource::pending;
    } else if (ready && !ready->faq.isEmpty()) {
      row.source = ChecklistSource::catalog;
    }
    rows.append(row);
  }
  return rows;
}

// Only needed rows count, and pending is not done. With a photo still being checked and a
// description written by the shop the result is 1 of 2; it becomes 2 of 2 once the photo's source
// is settled. Rows of the better tier never hold the page back.
ChecklistProgress checklistProgress(const QList<ChecklistRowState> &rows) {
  ChecklistProgress progress;
  for (const ChecklistRowState &row : rows) {
    if (row.tier != ChecklistTier::needed) continue;
    ++progress.total;
    if (row.source == ChecklistSource::shop || row.source == ChecklistSource::catalog) ++progress.done;
  }
  return progress;
}

// These names are not translated, unlike the labels. They end up in the object names of the row's
// head, hint, pills and buttons, so changing one changes all those keys.
QString checklistRowName(ChecklistRowId id) {
  switch (id) {
    case ChecklistRowId::photo: return QStringLiteral("photo");
    case ChecklistRowId::description: return QStringLiteral("description");
    case ChecklistRowId::keyPoints: return QStringLiteral("keyPoints");
    case ChecklistRowId::specs: return QStringLiteral("specs");
    case ChecklistRowId::faq: return QStringLiteral("faq");
  }
  return QString();
}

QString checklistRowLabel(ChecklistRowId id, bool bengali) {
  switch (id) {
    case ChecklistRowId::photo: return trEnBn(bengali, QStringLiteral("Photo"), QStringLiteral("ছবি"));
    case ChecklistRowId::description: return trEnBn(bengali, QStringLiteral("Description"), QStringLiteral("বিবরণ"));
    case ChecklistRowId::keyPoints: return trEnBn(bengali, QStringLiteral("Key points"), QStringLiteral("মূল বৈশিষ্ট্য"));
    case ChecklistRowId::specs: return trEnBn(bengali, QStringLiteral("Specifications"), QStringLiteral("স্পেসিফিকেশন"));
    case ChecklistRowId::faq: return trEnBn(bengali, QStringLiteral("Questions and answers"), QStringLiteral("প্রশ্ন ও উত্তর"));
  }
  return QString();
}

// The source is looked at before the row: shop content needs no hint, catalogue content gets a
// note on where it comes from, and pending and none share the advice on what to write. An empty
// result makes setState hide the hint line.
QString checklistRowHint(const ChecklistRowState &row, bool bengali) {
  if (row.source == ChecklistSource::shop) return QString();
  if (row.source == ChecklistSource::catalog) {
    switch (row.id) {
      case ChecklistRowId::specs:
        return trEnBn(bengali,
                      QStringLiteral("These come from the shared catalogue, which stays the authority on the manufacturer’s figures — your page already shows them."),
                      QStringLiteral("এগুলো শেয়ার করা ক্যাটালগ থেকে আসে, প্রস্তুতকারকের তথ্যের জন্য সেটাই নির্ভরযোগ্য — আপনার পেজে এগুলো আগেই দেখাচ্ছে।"));
      case ChecklistRowId::photo:
        return trEnBn(bengali,
                      QStringLiteral("This photo comes from the catalogue. Add your own in the Media card on this screen if you would rather use it."),
                      QStringLiteral("এই ছবিটি ক্যাটালগ থেকে এসেছে। নিজের ছবি দিতে চাইলে এই স্ক্রিনের মিডিয়া কার্ডে যোগ করুন।"));
      // Description, key points and questions share this text, the same three rows that get the
      // "Use my own words" button in WebsitePageRowStatus.
      default:
        return trEnBn(bengali, QStringLiteral("Your page already shows the catalogue’s version. Add your own only if you want to replace it."),
                      QStringLiteral("আপনার পেজে ক্যাটালগের লেখা আগেই দেখাচ্ছে। বদলাতে চাইলে তবেই নিজের লেখা দিন।"));
    }
  }
  switch (row.id) {
    case ChecklistRowId::photo:
      return trEnBn(bengali, QStringLiteral("Shoppers scroll past a product with no photo. One clear photo on a plain background is enough."),
                    QStringLiteral("ছবি ছাড়া পণ্য ক্রেতারা এড়িয়ে যান। সাদামাটা পটভূমিতে একটি পরিষ্কার ছবিই যথেষ্ট।"));
    case ChecklistRowId::description:
      return trEnBn(bengali,
                    QStringLiteral("A few sentences in your own words: what it is, who it suits, why buy it from you. This is also the summary Google and Facebook show."),
                    QStringLiteral("নিজের ভাষায় কয়েকটি বাক্য: এটা কী, কার জন্য ভালো, কেন আপনার কাছ থেকে কিনবেন। Google ও Facebook এটাই সারাংশ হিসেবে দেখায়।"));
    case ChecklistRowId::keyPoints:
      return trEnBn(bengali, QStringLiteral("Three to five short lines a shopper can scan — the things they would ask about first."),
                    QStringLiteral("তিন থেকে পাঁচটি ছোট লাইন যা ক্রেতা এক নজরে পড়তে পারেন — যা তাঁরা প্রথমেই জানতে চাইবেন।"));
    case ChecklistRowId::specs:
      return trEnBn(bengali, QStringLiteral("The figures a buyer compares on: screen size, battery, warranty. One row per fact."),
                    QStringLiteral("যে তথ্য দেখে ক্রেতা তুলনা করেন: স্ক্রিনের মাপ, ব্যাটারি, ওয়ারেন্টি। প্রতিটি তথ্যের জন্য এক সারি।"));
    case ChecklistRowId::faq:
      return trEnBn(bengali, QStringLiteral("Answer the questions your counter staff hear every day. Each answer saves a phone call."),
                    QStringLiteral("কাউন্টারে প্রতিদিন যে প্রশ্নগুলো শোনেন, সেগুলোর উত্তর দিন। প্রতিটি উত্তর একটি ফোন কল বাঁচায়।"));
  }
  return QString();
}

QString websitePageProgressText(const ChecklistProgress &progress, bool bengali) {
  // The test on total keeps an empty list from reading as finished, since 0 of 0 would otherwise
  // count as all done.
  if (progress.total > 0 && progress.done == progress.total) {
    return trEnBn(bengali, QStringLiteral("This page is ready to show shoppers."), QStringLiteral("এই পেজটি ক্রেতাদের দেখানোর জন্য তৈরি।"));
  }
  if (bengali) {
    // The Bengali sentence names the total first, so %1 is the total here, while in the English
    // text below %1 is the number done.
    return QStringLiteral("%1টির মধ্যে %2টি দরকারি কাজ শেষ").arg(localeDigits(progress.total, true), localeDigits(progress.done, true));
  }
  return QStringLiteral("%1 of %2 needed items done").arg(progress.done).arg(progress.total);
}

TokenPill *websitePagePill(const QString &text, ColorToken background, ColorToken foreground, QWidget *parent) {
  auto *pill = new TokenPill(parent);
  TokenPill::Look look;
  look.background = background;
  look.foreground = foreground;
  pill->setLook(look);
  pill->setText(text);
  QFont font = kitFont(kitTextTheme().labelSmall, QFont::Bold);
  pill->setFont(font);
  return pill;
}

QLabel *websitePageTierHeading(const QString &text, QWidget *parent) {
  // Bengali script has no letter case, so toUpper changes only the English heading.
  auto *label = new QLabel(text.toUpper(), parent);
  label->setTextFormat(Qt::PlainText);
  QFont font = kitFont(kitTextTheme().labelSmall, QFont::Bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  label->setFont(font);
  bindLabelColor(label, ColorToken::fgMuted);
  return label;
}

// The language is fixed when the label is made; after a language change a new label has to be
// created.
QLabel *websitePageSpecsReadOnly(bool bengali, QWidget *parent) {
  auto *label = new QLabel(trEnBn(bengali, QStringLiteral("Open this product’s details screen to read the catalogue’s specifications."),
                                  QStringLiteral("ক্যাটালগের স্পেসিফিকেশন পড়তে এই পণ্যের বিস্তারিত স্ক্রিন খুলুন।")),
                           parent);
  label->setObjectName(QStringLiteral("product-website-page-specs-readonly"));
  label->setWordWrap(true);
  label->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(label, ColorToken::fgMuted);
  return label;
}

// --- Progress -------------------------------------------------------------------------------------------------

class WebsitePageProgress::Bar final : public QWidget {
 public:
  // The bar reads its colours from the theme each time it paints, so a theme change needs a
  // repaint but no stored colours have to be updated. The height of 6 goes with the corner radius
  // of 3 in paintEvent, which makes the ends fully round.
  explicit Bar(QWidget *parent) : QWidget(parent) {
    setFixedHeight(6);
    repaintOnThemeChange(this);
  }
  void setFraction(double fraction) {
    fraction_ = fraction;
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const ViraroziColors &colors = ViraroziColors::of(this);
    painter.setBrush(colors.get(ColorToken::surfaceSunken));
    painter.drawRoundedRect(rect(), 3, 3);
    // The sunken track is already drawn, so at zero only the track shows. Above zero the fill
    // covers a share of the width, capped at the full width: a fraction of 0.5 on a 200 pixel bar
    // fills 100.
    if (fraction_ <= 0) return;
    painter.setBrush(colors.get(ColorToken::success));
    painter.drawRoundedRect(QRectF(0, 0, width() * std::min(fraction_, 1.0), height()), 3, 3);
  }

 private:
  double fraction_ = 0;
};

// The label has no text and the bar no fill until the first setProgress call.
WebsitePageProgress::WebsitePageProgress(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("product-website-page-progress"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("product-website-page-progress-text"));
  label_->setWordWrap(true);
  label_->setFont(kitFont(kitTextTheme().titleSmall, QFont::Bold));
  bindLabelColor(label_, ColorToken::fg);
  column->addWidget(label_);
  bar_ = new Bar(this);
  column->addWidget(bar_);
}

void WebsitePageProgress::setProgress(const ChecklistProgress &progress, bool bengali) {
  label_->setText(websitePageProgressText(progress, bengali));
  // The cast makes this a floating-point division, so 1 of 2 gives 0.5 and not 0. A total of 0
  // gives an empty bar instead of a division by zero.
  fraction_ = progress.total > 0 ? double(progress.done) / progress.total : 0;
  bar_->setFraction(fraction_);
}

QString WebsitePageProgress::text() const { return label_->text(); }

// --- Row status -----------------------------------------------------------------------------------------------

WebsitePageRowStatus::WebsitePageRowStatus(const ChecklistRowState &row, bool bn, std::function<void()> open,
                                           QWidget *parent)
    : QWidget(parent) {
  // The widget shows one fixed state and has no way to update it;
  // WebsitePageChecklistRow::setState makes a new one for each change.
  auto *line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  const auto openButton = [&](const char *prefix, const QString &icon, const QString &text) {
    // The button's handler copies open, because it runs long after this constructor has returned
    // and its parameters are gone. The outer lambda may capture by reference, since it is only
    // called inside the constructor.
    line->addWidget(websitePageButton(checklistKey(prefix, row.id), "text", icon, text, this, [open] {
      if (open) open();
    }));
  };
  switch (row.source) {
    case ChecklistSource::shop: {
      QString text;
      // Tests whether a count was set, not whether it is zero. Photo and description never carry
      // one and read "Added", while three key points read "3 added".
      if (!row.count) {
        text = trEnBn(bn, QStringLiteral("Added"), QStringLiteral("যোগ হয়েছে"));
      } else {
        text = bn ? QStringLiteral("%1টি যোগ হয়েছে").arg(localeDigits(*row.count, true))
                  : QStringLiteral("%1 added").arg(*row.count);
      }
      TokenPill *pill = websitePagePill(text, ColorToken::successSubtle, ColorToken::successStrong, this);
      pill->setObjectName(checklistKey("shop", row.id));
      line->addWidget(pill);
      break;
    }
    case ChecklistSource::catalog: {
      TokenPill *pill = websitePagePill(trEnBn(bn, QStringLiteral("From the catalogue"), QStringLiteral("ক্যাটালগ থেকে")),
                                        ColorToken::surfaceSunken, ColorToken::fgMuted, this);
      pill->setObjectName(checklistKey("catalog", row.id));
      line->addWidget(pill);
      // Photo and specs get no button here: the photo is replaced in the Media card, as the row's
      // hint says, and the catalogue's specifications take precedence over the shop's own.
      if (row.id == ChecklistRowId::description || row.id == ChecklistRowId::keyPoints || row.id == ChecklistRowId::faq) {
        openButton("override", QString(), trEnBn(bn, QStringLiteral("Use my own words"), QStringLiteral("নিজের ভাষায় লিখব")));
      }
      break;
    }
    case ChecklistSource::pending: {
      TokenPill *pill = websitePagePill(trEnBn(bn, QStringLiteral("Checking…"), QStringLiteral("দেখা হচ্ছে…")),
                                        ColorToken::surfaceSunken, ColorToken::fgMuted, this);
      pill->setObjectName(checklistKey("pending", row.id));
      line->addWidget(pill);
      break;
    }
    case ChecklistSource::none:
      // A needed row warns with a pill but has no button, so it is opened through its head. An
      // optional row shows a quiet dash with an Add button that runs the same open action as "Use
      // my own words".
      if (row.tier == ChecklistTier::needed) {
        TokenPill *pill = websitePagePill(trEnBn(bn, QStringLiteral("Missing"), QStringLiteral("নেই")),
                                          ColorToken::warningSubtle, ColorToken::warningStrong, this);
        pill->setObjectName(checklistKey("missing", row.id));
        line->addWidget(pill);
      } else {
        auto *dash = new QLabel(QStringLiteral("—"), this);
        dash->setObjectName(checklistKey("none", row.id));
        bindLabelColor(dash, ColorToken::fgMuted);
        line->addWidget(dash);
        openButton("add", QString::fromLatin1(icons::add), trEnBn(bn, QStringLiteral("Add"), QStringLiteral("যোগ করুন")));
      }
      break;
  }
  line->addStretch(1);
}

// --- Row ------------------------------------------------------------------------------------------------------

class WebsitePageChecklistRow::Head final : public QWidget {
 public:
  // The clickable head of a row. Mouse, keyboard and screen reader all end in the same callback,
  // and the head itself doesn't know whether the row is open.
  Head(std::function<void()> toggle, QWidget *parent) : QWidget(parent), toggle_(std::move(toggle)) {
    // A screen reader hears a button named by the row's heading, that opens or closes it as a click does.
    announceAsButton(this, [this] {
      if (toggle_) toggle_();
    });
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  // Accepting the left press makes Qt send the matching release to this widget. Other buttons are
  // passed on to the parent.
  void mousePressEvent(QMouseEvent *event) override { event->setAccepted(event->button() == Qt::LeftButton); }
  void mouseReleaseEvent(QMouseEvent *event) override {
    // Toggles on release and only inside the head, so a user can press, move away and let go
    // without opening the row.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && toggle_) toggle_();
  }
  void keyPressEvent(QKeyEvent *event) override {
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && toggle_) {
      toggle_();
      return;
    }
    // Keys that don't toggle go to the base class, which leaves them unaccepted so that Tab and
    // shortcuts keep working.
    QWidget::keyPressEvent(event);
  }

 private:
  std::function<void()> toggle_;
};

// Two callbacks are kept apart: toggle runs from the head, open from the button in the status. The
// constructor only builds the frame; label, status, hint and chevron stay empty until the first
// setState.
WebsitePageChecklistRow::WebsitePageChecklistRow(ChecklistRowId id, std::function<void()> toggle,
                                                 std::function<void()> open, QWidget *parent)
    : QWidget(parent), id_(id), toggle_(std::move(toggle)), open_action_(std::move(open)) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 8, 0, 0);
  auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
  outer->addWidget(box);
  column_ = new QVBoxLayout(box);
  column_->setContentsMargins(12, 10, 12, 10);
  column_->setSpacing(8);

  // The chevron, label, status and hint are children of the head, so a click on the plain labels
  // reaches it as well. The body is added to the column below it and lies outside the clickable
  // area.
  head_ = new Head([this] {
    if (toggle_) toggle_();
  }, box);
  head_->setObjectName(checklistKey("row", id));
  auto *headColumn = new QVBoxLayout(head_);
  headColumn->setContentsMargins(0, 0, 0, 0);
  headColumn->setSpacing(4);
  auto *line = new QHBoxLayout;
  line->setSpacing(8);
  chevron_ = new QLabel(head_);
  chevron_->setFixedSize(16, 16);
  line->addWidget(chevron_, 0, Qt::AlignVCenter);
  label_ = new QLabel(head_);
  label_->setFont(kitFont(kitTextTheme().titleSmall, QFont::Bold));
  bindLabelColor(label_, ColorToken::fg);
  line->addWidget(label_, 0, Qt::AlignVCenter);
  statusSlot_ = new QHBoxLayout;
  statusSlot_->setContentsMargins(0, 0, 0, 0);
  line->addLayout(statusSlot_, 1);
  headColumn->addLayout(line);
  hint_ = new QLabel(head_);
  hint_->setObjectName(checklistKey("hint", id));
  hint_->setWordWrap(true);
  hint_->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(hint_, ColorToken::fgMuted);
  headColumn->addWidget(hint_);
  column_->addWidget(head_);
}

void WebsitePageChecklistRow::setState(const ChecklistRowState &row, bool open, bool bengali) {
  // hasState_ forces the first fill. A default ChecklistRowState equals the row of a product with
  // no photo, so comparing alone could take that first state for unchanged and leave the row
  // blank.
  const bool changed = !hasState_ || !(row == state_) || bengali != bengali_;
  state_ = row;
  hasState_ = true;
  bengali_ = bengali;
  if (changed) {
    label_->setText(checklistRowLabel(id_, bengali));
    // The old status is dropped before its successor joins the slot, so two never stand side by
    // side. Skipping this for unchanged rows keeps the button, and any keyboard focus on it, in
    // place through the frequent refreshes.
    dropWebsitePageWidget(status_);
    status_ = new WebsitePageRowStatus(row, bengali, [this] {
      if (open_action_) open_action_();
    }, head_);
    statusSlot_->addWidget(status_);
    const QString hint = checklistRowHint(row, bengali);
    hint_->setText(hint);
    // A hidden label takes no room in the layout, so a row without a hint leaves no gap under its
    // head.
    hint_->setVisible(!hint.isEmpty());
  }
  // Done on every call, since a row can open or close while its content stays the same. The value
  // is stored even without a body, so that setBody can apply it later.
  open_ = open;
  chevron_->setPixmap(themedPixmap(QString::fromLatin1(open ? icons::expandDown : icons::chevronRight), ColorToken::fgMuted, 16, this));
  if (body_) body_->setVisible(open_);
}

void WebsitePageChecklistRow::setBody(QWidget *body) {
  // Handing over the same body again does nothing; without this check the next line would drop the
  // widget that is about to be shown. A null body just removes the current one.
  if (body_ == body) return;
  dropWebsitePageWidget(body_);
  body_ = body;
  if (!body_) return;
  // The column's parent widget is the bordered box, so the body becomes its child. Changing the
  // parent hides a widget in Qt, which is why visibility is set again below from the stored open
  // state.
  body_->setParent(column_->parentWidget());
  column_->addWidget(body_);
  body_->setVisible(open_);
}

}  // namespace tavro
