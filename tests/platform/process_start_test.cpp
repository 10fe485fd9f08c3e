/*
 * Checks that collectArguments leaves out the program path and keeps the number and order of the
 * rest, with an empty string in place of an argument that is not valid UTF-8.
 */
#include "platform/process_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro {
namespace {

TEST(CommandLineArguments, TheArgumentsAfterTheProgramPathArriveAsUtf8InOrder) {
  using Args = std::vector<std::string>;
  struct Case {
    const char *name;
    std::vector<const char *> argv;  // argv[0] is the program path
    Args expected;
  };
  // One bad sequence empties its whole argument: `a\xE0\xA6` lacks its third byte, and the good
  // `a` goes too. `\xC0\xAF` is a slash spread over two bytes, which UTF-8 forbids.
  const Case cases[] = {
      {"none", {"/opt/Tavrolinde"}, {}},
      {"three, a blank inside the second and a Bengali letter in the third",
       {"/opt/Tavrolinde", "--first", "two words", "\xE0\xA6\x95"},
       {"--first", "two words", "\xE0\xA6\x95"}},
      {"an invalid byte between two good ones", {"/opt/Tavrolinde", "good", "bad\xFFtext", "বাংলা"}, {"good", "", "বাংলা"}},
      {"an encoded surrogate", {"/opt/Tavrolinde", "\xED\xA0\x80", "next"}, {"", "next"}},
      {"an overlong encoding", {"/opt/Tavrolinde", "\xC0\xAF"}, {""}},
      {"a sequence cut short", {"/opt/Tavrolinde", "a\xE0\xA6"}, {""}},
      {"an empty argument stays", {"/opt/Tavrolinde", "", "x"}, {"", "x"}},
  };
  for (const Case &c : cases) {
    std::vector<const char *> argv = c.argv;
    // A real argv ends with a null pointer that argc leaves out, hence the count from the
    // unextended `c.argv`.
    argv.push_back(nullptr);
    EXPECT_EQ(collectArguments(int(c.argv.size()), argv.data()), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace tavro
