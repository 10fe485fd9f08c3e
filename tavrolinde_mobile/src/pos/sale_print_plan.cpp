#include "tavrolinde_mobile/src/pos/sale_print_plan.h"

namespace tavro {

bool isSalePrintDefault(const Json &value) {
  const std::optional<QString> text = readString(value);
  return text && (*text == u"thermal" || *text == u"a4" || *text == u"ask" || *text == u"none");
}

QString readSalePrintDefault(const Json &value) {
  return isSalePrintDefault(value) ? *readString(value) : QStringLiteral("thermal");
}

}  // namespace tavro
