/*
 * Checks that built-in and learned suggestions are joined in that order, unsorted, with the first
 * spelling kept when entries differ only in case or outer blanks.
 */
#include "tavrolinde_mobile/src/util/gadget_variant_suggestions.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavro {
namespace gadget_suggestions_test {

TEST(GadgetVariantSuggestions, BuiltInFirstThenLearnedWithoutCaseDuplicates) {
  struct Case {
    const char *name;
    QStringList builtIn;
    std::optional<QStringList> learned;
    QStringList expected;
  };
  // Duplicates are judged after trimming: " 128GB " is kept as 128GB, so the later 128gb adds
  // nothing. A missing learned list leaves the built-in names alone.
  const std::vector<Case> cases = {
      {"learned appended", {"Black", "White"}, QStringList{"Sierra Blue"}, {"Black", "White", "Sierra Blue"}},
      {"first spelling wins", {"Black", "White"}, QStringList{"black", "WHITE", "Gold"}, {"Black", "White", "Gold"}},
      {"trimmed, blanks dropped", {" 128GB ", ""}, QStringList{"  ", "\t256GB", "128gb"}, {"128GB", "256GB"}},
      {"duplicates within the built-in list", {"8GB", "8gb"}, std::nullopt, {"8GB"}},
      {"a learned spelling can be first", {}, QStringList{"midnight", "Midnight"}, {"midnight"}},
      {"nothing", {}, std::nullopt, {}},
  };
  for (const Case &c : cases) EXPECT_EQ(unionSuggestions(c.builtIn, c.learned), c.expected) << c.name;
}

}  // namespace gadget_suggestions_test
}  // namespace tavro
