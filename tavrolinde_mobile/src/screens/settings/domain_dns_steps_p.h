// The widgets behind domain_dns_steps.h (DomainDnsSteps), for this folder's files and the tests; other callers use the
// plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/domain_dns_steps.h"

#include "tavrolinde_mobile/src/screens/settings/domain_validation_records.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tavro {

// One bordered box on the sunken surface.
class DomainDnsSteps final : public TonePanel {
  Q_OBJECT
 public:
  explicit DomainDnsSteps(const DomainDnsStepsInput &input, QWidget *parent = nullptr);
};

}  // namespace tavro
