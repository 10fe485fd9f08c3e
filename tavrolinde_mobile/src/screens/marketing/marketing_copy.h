// The landing page's words for one kind of shop: one constant record per business vertical. The sections
// read their vertical wording from it and keep their other texts fixed.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"

#include <QString>

#include <array>

class QWidget;

namespace tavro {

struct EnBn {
  const char *en;
  const char *bn;
  // The text in the language of `context`.
  QString in(const QWidget *context) const;
};

struct MarketingFeature {
  const char *icon;  // bundled icon name; "upc-scan", "car-front" and "receipt" choose a large card's picture
  EnBn title;
  EnBn body;
};

using MarketingWorkflowStep = MarketingFeature;

struct MarketingCopy {
  const char *brandName;
  EnBn eyebrow;
  EnBn headline;
  EnBn subhead;
  EnBn trustLead;
  MarketingFeature signatureFeature;
  EnBn featuresHeading;
  std::array<MarketingFeature, 6> features;  // the first two are the large cards
  EnBn finalHeadline;
  EnBn finalCtaLabel;
  EnBn workflowHeading;
  std::array<MarketingWorkflowStep, 4> workflowSteps;
  EnBn previewItem;
  EnBn previewTag;
  const char *previewPrice;  // shown as stored in both languages
};

const MarketingCopy &marketingCopyFor(BusinessVertical vertical);

}  // namespace tavro
