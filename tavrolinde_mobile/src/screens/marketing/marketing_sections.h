// The body sections of the landing page, each a view of the vertical's copy and of the page's breakpoint:
// the hero with its point-of-sale preview, the trust strip, the checkout workflow, the features grid, the
// platforms, the Bangladesh proof points, the offline section and the final call to action.
#pragma once

#include "tavrolinde_mobile/src/screens/marketing/marketing_copy.h"

#include <QString>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace tavro {

enum class MarketingBreakpoint { compact, medium, expanded };
enum class MarketingAnchor { features, platforms };

// Below 600 compact, below 900 medium, else expanded.
MarketingBreakpoint marketingBreakpointFor(int width);

// What the sections' buttons do; the page supplies them.
struct MarketingActions {
  std::function<void(const QString &location)> go;  // replaces the page
  std::function<void()> pair;                       // opens the pairing screen on top
  std::function<void(MarketingAnchor)> scrollTo;
};

// The band around a section: full width, sunken colour when asked, content centred and at most 1280 wide,
// one accessible container with its label.
QWidget *marketingSection(const QString &key, const QString &label, QWidget *content, bool sunken, QWidget *parent);
// A headline and an optional muted subtitle at most 640 wide.
QWidget *marketingSectionHeading(const QString &title, const QString &subtitle, QWidget *parent);

// `context` gives the language of the texts.
QWidget *marketingHero(const MarketingCopy &copy, MarketingBreakpoint breakpoint, QVariantAnimation *entrance,
                       const MarketingActions &actions, QWidget *context);
QWidget *marketingTrustStrip(const MarketingCopy &copy, QWidget *context);
QWidget *marketingBento(const MarketingCopy &copy, MarketingBreakpoint breakpoint, QWidget *context);
QWidget *marketingPlatforms(MarketingBreakpoint breakpoint, QWidget *context);
QWidget *marketingBangladesh(const MarketingCopy &copy, QWidget *context);
QWidget *marketingOffline(MarketingBreakpoint breakpoint, QWidget *context);
QWidget *marketingFinalCta(const MarketingCopy &copy, BusinessVertical vertical, MarketingBreakpoint breakpoint,
                           const MarketingActions &actions, QWidget *context);

}  // namespace tavro
