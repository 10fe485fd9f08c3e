// The public landing page ("/welcome"): the fixed header with its navigation, the sections of the build's
// vertical in one scroll view, and the footer. It calls no server and reads no workspace; it leads to
// sign-in, sign-up and device pairing. Every section is built at once, so going to an anchor always finds
// its section built and scrolls straight to it (no stepping towards a section not yet made).
#pragma once

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

QWidget *makeMarketingScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

}  // namespace tavro
