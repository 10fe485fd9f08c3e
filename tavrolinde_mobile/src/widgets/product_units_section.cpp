#include "tavrolinde_mobile/src/widgets/product_units_section.h"

#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/db/repository_providers.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/accessible_heading.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace {

QLabel *unitsText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                  std::optional<int> weight = std::nullopt) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

struct RegisterStatusLook {
  QString label;
  ColorToken tone;
};

RegisterStatusLook registerStatusLook(const ProductUnit &unit, bool bn) {
  if (unit.status == QLatin1String("in_stock")) {
    if (unit.isDraft) return {trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("ড্রাফট")), ColorToken::warning};
    return {trEnBn(bn, QStringLiteral("In stock"), QStringLiteral("স্টকে")), ColorToken::success};
  }
  if (unit.status == QLatin1String("sold")) return {trEnBn(bn, QStringLiteral("Sold"), QStringLiteral("বিক্রিত")), ColorToken::info};
  if (unit.status == QLatin1String("rma_out")) return {trEnBn(bn, QStringLiteral("RMA out"), QStringLiteral("আরএমএ আউট")), ColorToken::warning};
  if (unit.status == QLatin1String("returned")) return {trEnBn(bn, QStringLiteral("Returned"), QStringLiteral("ফেরত")), ColorToken::info};
  if (unit.status == QLatin1String("written_off")) return {trEnBn(bn, QStringLiteral("Written off"), QStringLiteral("রাইট-অফ")), ColorToken::danger};
  return {unit.status, ColorToken::fgMuted};
}

// The status condition and draft condition of a state chip.
std::pair<std::optional<QString>, std::optional<bool>> registerStateFilter(const QString &state) {
  if (state == QLatin1String("all")) return {std::nullopt, std::nullopt};
  if (state == QLatin1String("in_stock")) return {QStringLiteral("in_stock"), false};
  if (state == QLatin1String("draft")) return {QStringLiteral("in_stock"), true};
  return {state, std::nullopt};
}

QWidget *registerUnitTile(const ProductUnit &unit, bool bn, QWidget *parent) {
  auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  tile->setObjectName(QStringLiteral("product-unit-row-") + unit.id);
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 8, 12, 8);
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  QLabel *id = unitsText(ProductUnitsSection::identifierText(unit, bn), kitTextTheme().bodyMedium, ColorToken::fg, tile, QFont::Bold);
  left->addWidget(id);
  const QString variant = unit.displayLabel();
  if (variant != unit.id) {
    QLabel *line = unitsText(variant, kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
    line->setObjectName(QStringLiteral("product-unit-variant"));
    left->addWidget(line);
  }
  row->addLayout(left, 1);
  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  if (unit.sellingPriceMinor) {
    MoneyFormatOptions options;
    options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
    QLabel *price = unitsText(Money(*unit.sellingPriceMinor).format(options), kitTextTheme().bodyMedium, ColorToken::fg, tile, QFont::Bold);
    price->setAlignment(Qt::AlignRight);
    right->addWidget(price);
  }
  const RegisterStatusLook look = registerStatusLook(unit, bn);
  QLabel *status = unitsText(look.label, kitTextTheme().labelSmall, look.tone, tile, QFont::DemiBold);
  status->setAlignment(Qt::AlignRight);
  right->addWidget(status);
  row->addLayout(right);
  return tile;
}

}  // namespace

const QStringList &ProductUnitsSection::stateKeys() {
  static const QStringList keys{QStringLiteral("all"),     QStringLiteral("in_stock"), QStringLiteral("draft"),
                                QStringLiteral("sold"),    QStringLiteral("rma_out"),  QStringLiteral("returned"),
                                QStringLiteral("written_off")};
  return keys;
}

QString ProductUnitsSection::stateLabel(const QString &key, bool bn) {
  if (key == QLatin1String("all")) return trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব"));
  if (key == QLatin1String("in_stock")) return trEnBn(bn, QStringLiteral("In stock"), QStringLiteral("স্টকে"));
  if (key == QLatin1String("draft")) return trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("ড্রাফট"));
  if (key == QLatin1String("sold")) return trEnBn(bn, QStringLiteral("Sold"), QStringLiteral("বিক্রিত"));
  if (key == QLatin1String("rma_out")) return trEnBn(bn, QStringLiteral("RMA out"), QStringLiteral("আরএমএ আউট"));
  if (key == QLatin1String("returned")) return trEnBn(bn, QStringLiteral("Returned"), QStringLiteral("ফেরত"));
  if (key == QLatin1String("written_off")) return trEnBn(bn, QStringLiteral("Written off"), QStringLiteral("রাইট-অফ"));
  return key;
}

QString ProductUnitsSection::identifierText(const ProductUnit &unit, bool bn) {
  const QString imei = unit.imei.value_or(QString()).trimmed();
  if (!imei.isEmpty()) return QStringLiteral("IMEI: ") + imei;
  const QString serial = unit.serialNo.value_or(QString()).trimmed();
  if (!serial.isEmpty()) return trEnBn(bn, QStringLiteral("Serial"), QStringLiteral("সিরিয়াল")) + QStringLiteral(": ") + serial;
  return trEnBn(bn, QStringLiteral("Unknown device"), QStringLiteral("অজানা ডিভাইস"));
}

ProductUnitsSection::ProductUnitsSection(ProviderContainer &container, const Product &product, QWidget *parent)
    : QWidget(parent), container_(container), product_(product) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void ProductUnitsSection::setState(const QString &state) {
  state_ = state;
  page_ = 1;
  rebuild();
}

void ProductUnitsSection::setPage(int page) {
  page_ = std::max(1, page);
  rebuild();
}

void ProductUnitsSection::rebuild() {
  if (content_) content_->deleteLater();
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  const bool bn = isBengaliContext(this);
  std::shared_ptr<ProductUnitRepository> repository;
  try {
    repository = container_.read(productUnitRepositoryProvider);
  } catch (const std::exception &) {
    // The store is not open yet: an empty register.
  }
  ProductUnitStateCounts counts;
  QList<ProductUnit> units;
  if (repository) {
    counts = repository->stateCountsForProduct(product_.id, std::nullopt, std::nullopt);
    const auto [status, draft] = registerStateFilter(state_);
    units = repository->unitsForProductPage(product_.id, std::nullopt, draft,
                                            qint64(page_ - 1) * ProductUnitRepository::kPageSize, status, std::nullopt);
  }
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  QLabel *title = unitsText(trEnBn(bn, QStringLiteral("Units / devices (%1)"), QStringLiteral("ইউনিট / ডিভাইস (%1)"))
                                .arg(localizedInt(counts.all, bn)),
                            kitTextTheme().titleMedium, ColorToken::fg, content_, QFont::DemiBold);
  title->setObjectName(QStringLiteral("product-units-section-title"));
  markAccessibleHeading(title);
  column->addWidget(title);
  auto *chips = new QScrollArea(content_);
  chips->setFrameShape(QFrame::NoFrame);
  chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chips->setWidgetResizable(true);
  auto *chipRow = new QWidget(chips);
  auto *chipLine = new QHBoxLayout(chipRow);
  chipLine->setContentsMargins(0, 0, 0, 0);
  chipLine->setSpacing(6);
  for (const QString &key : stateKeys()) {
    const qint64 count = counts.forState(key);
    const QString label = stateLabel(key, bn);
    auto *chip = new QPushButton(label + QChar(u' ') + localizedInt(count, bn), chipRow);
    chip->setObjectName(QStringLiteral("units-chip-") + stateLabel(key, false));
    chip->setCheckable(true);
    chip->setChecked(key == state_);
    chip->setEnabled(count != 0 || key == state_);
    chip->setProperty("variant", key == state_ ? QStringLiteral("filled") : QStringLiteral("outlined"));
    connect(chip, &QPushButton::clicked, this, [this, key] { setState(key); });
    chipLine->addWidget(chip);
  }
  chipLine->addStretch(1);
  chips->setWidget(chipRow);
  chips->setFixedHeight(chipRow->sizeHint().height() + 4);
  column->addWidget(chips);
  if (units.isEmpty()) {
    QLabel *empty = unitsText(trEnBn(bn, QStringLiteral("No devices in this view."), QStringLiteral("এই তালিকায় কোনো ডিভাইস নেই।")),
                              kitTextTheme().bodyMedium, ColorToken::fgMuted, content_);
    empty->setObjectName(QStringLiteral("product-units-section-empty"));
    column->addWidget(empty);
    return;
  }
  for (const ProductUnit &unit : units) column->addWidget(registerUnitTile(unit, bn, content_));
  const qint64 total = counts.forState(state_);
  const int pages = total <= 0 ? 1 : int((total - 1) / ProductUnitRepository::kPageSize + 1);
  auto *pager = new QWidget(content_);
  pager->setObjectName(QStringLiteral("units-pager"));
  auto *pagerRow = new QHBoxLayout(pager);
  pagerRow->setContentsMargins(0, 0, 0, 0);
  auto *previous = new QPushButton(trEnBn(bn, QStringLiteral("Previous page"), QStringLiteral("আগের পৃষ্ঠা")), pager);
  previous->setEnabled(page_ > 1);
  connect(previous, &QPushButton::clicked, this, [this] { setPage(page_ - 1); });
  auto *next = new QPushButton(trEnBn(bn, QStringLiteral("Next page"), QStringLiteral("পরের পৃষ্ঠা")), pager);
  next->setEnabled(page_ < pages);
  connect(next, &QPushButton::clicked, this, [this] { setPage(page_ + 1); });
  const QString where = bn ? QStringLiteral("পৃষ্ঠা %1 / %2 · %3টি ডিভাইস").arg(localizedInt(page_, true), localizedInt(pages, true), localizedInt(total, true))
                           : QStringLiteral("Page %1 of %2 · %3 devices").arg(page_).arg(pages).arg(total);
  pagerRow->addWidget(previous);
  pagerRow->addWidget(unitsText(where, kitTextTheme().bodySmall, ColorToken::fgMuted, pager), 1, Qt::AlignCenter);
  pagerRow->addWidget(next);
  column->addWidget(pager);
}

}  // namespace tavro
