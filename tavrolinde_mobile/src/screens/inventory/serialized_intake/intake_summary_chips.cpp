#include "tavrolinde_mobile/src/screens/inventory/serialized_intake/intake_summary_chips_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QHBoxLayout>

namespace tavro {

IntakeSummaryChips::IntakeSummaryChips(bool bn, const QString &keyPrefix, QWidget *parent)
    : QWidget(parent),
      bn_(bn),
      valid_(new DetailBadge(QString(), BadgeTone::success, this)),
      duplicates_(new DetailBadge(QString(), BadgeTone::neutral, this)),
      mistyped_(new DetailBadge(QString(), BadgeTone::warning, this)) {
  valid_->setObjectName(keyPrefix + QStringLiteral("valid"));
  duplicates_->setObjectName(keyPrefix + QStringLiteral("duplicate"));
  mistyped_->setObjectName(keyPrefix + QStringLiteral("check-imei"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  row->addWidget(valid_);
  row->addWidget(duplicates_);
  row->addWidget(mistyped_);
  row->addStretch(1);
  setCounts(0, 0, 0);
}

void IntakeSummaryChips::setCounts(qint64 valid, qint64 duplicates, qint64 mistyped) {
  valid_->setText(trEnBn(bn_, QStringLiteral("Valid"), QStringLiteral("বৈধ")) + QLatin1Char(' ') + localizedInt(valid, bn_));
  duplicates_->setText(trEnBn(bn_, QStringLiteral("Duplicate"), QStringLiteral("ডুপ্লিকেট")) + QLatin1Char(' ') +
                       localizedInt(duplicates, bn_));
  mistyped_->setText(trEnBn(bn_, QStringLiteral("Check IMEI"), QStringLiteral("IMEI যাচাই")) + QLatin1Char(' ') +
                     localizedInt(mistyped, bn_));
  duplicates_->setVisible(duplicates > 0);
  mistyped_->setVisible(mistyped > 0);
}

}  // namespace tavro
