// The widgets behind domain_validation_records.h (DomainValidationRecords), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/domain_validation_records.h"

#include "tavrolinde_mobile/src/state/custom_domains.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavro {

class DomainValidationRecords final : public QWidget {
  Q_OBJECT
 public:
  // Takes no space when there is no block or nothing in it to show.
  DomainValidationRecords(const std::optional<DomainValidation> &validation, DomainCopyAction copy, QWidget *parent = nullptr);

 private:
  void addRecordRow(QVBoxLayout *column, const QString &label, const QString &name, const QString &value, const QString &key,
                    const DomainCopyAction &copy);
};

}  // namespace tavro
