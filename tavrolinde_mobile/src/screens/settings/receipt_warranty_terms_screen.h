// The receipt settings page: what prints after each sale (shop-wide, with this device's own choice), the
// receipt header and footer, the till slip's width and the warranty terms at the foot of the A4 invoice.
#pragma once

namespace tavro {

// The most the warranty terms may hold.
inline constexpr int kWarrantyTermsMaxLength = 4000;

}  // namespace tavro
