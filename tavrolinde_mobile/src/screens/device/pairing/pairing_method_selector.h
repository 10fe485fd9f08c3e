// How the pairing token comes in: scanned from the QR code or typed. Two equal segments over a raised
// highlight that slides under the chosen one.
#pragma once

namespace tavro {

enum class PairMethod { qr, manual };

}  // namespace tavro
