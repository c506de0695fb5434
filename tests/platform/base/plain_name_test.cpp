/*
 * Checks which CP1252 names plain_file_name accepts as one file inside a folder, and which it
 * refuses because they lead elsewhere or hold bytes a name may not contain.
 */
#include "platform/base/plain_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::plain_file_name;

TEST(PlainName, NamesOfOneFileInTheFolder) {
    // A colon is refused only right after a single leading letter, so ab:c, 1: and : pass. Dots
    // matter only when they are the whole name, one or two of them, and even 300 characters pass.
    const std::string names[] = {"chart",
                                 "a.cfg",
                                 "..x",
                                 "x..",
                                 "...",
                                 "a b",
                                 "\xE4rger.ksp",
                                 "\x80uro",
                                 "ab:c",
                                 "1:",
                                 ":",
                                 "name-with_all.sorts~of#bytes!",
                                 std::string(300, 'n')};
    for (const std::string& name : names)
        EXPECT_TRUE(plain_file_name(name)) << name;
}

TEST(PlainName, NamesThatLeadElsewhere) {
    // Besides the empty name and the dot folders, these hold separators, drive forms, control
    // bytes or one of the five bytes CP1252 leaves undefined. The NUL case needs its length, or it
    // would shrink to the plain name a.
    const std::string names[] = {"",        ".",
                                 "..",      "../x",
                                 "..\\x",   "a/b",
                                 "a\\b",    "/etc/passwd",
                                 "\\x",     "x/",
                                 "C:",      "c:x",
                                 "C:\\x",   std::string("a\0b", 3),
                                 "a\tb",    "line\n",
                                 "\x7F",    "\x81",
                                 "\x8D",    "\x8F",
                                 "\x90",    "\x9D",
                                 "a\x1B[0m"};
    for (const std::string& name : names)
        EXPECT_FALSE(plain_file_name(name)) << name;
}

} // namespace
