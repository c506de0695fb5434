// The drawing view record: formatting, and reading an info text from a drawing file.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "app/model/view_record.h"

using namespace velmar;

namespace {

const char* const kValid = "100 -10.50 0.00 420.00 297.25 12.50 0.13 1 0 2";

void expect_valid_fields(const ViewRecord& r) {
    EXPECT_EQ(r.sheet_x_min, -10.5);
    EXPECT_EQ(r.sheet_y_min, 0.0);
    EXPECT_EQ(r.sheet_x_max, 420.0);
    EXPECT_EQ(r.sheet_y_max, 297.25);
    EXPECT_EQ(r.grid_step_x, 12.5);
    EXPECT_EQ(r.grid_step_y, 0.13);
    EXPECT_EQ(r.grid_snap, 1);
    EXPECT_EQ(r.grid_shown, 0);
    EXPECT_EQ(r.unit, 2);
}

// A valid record of exactly n characters: x-min padded with leading zeros.
std::string padded_record(std::size_t n) {
    const std::string tail = " 0.00 1.00 1.00 10.00 10.00 0 1 0";
    const std::string head = "100 ";
    const std::string number = "1.00";
    return head + std::string(n - head.size() - number.size() - tail.size(), '0') + number + tail;
}

void check_formats() {
    struct Case {
        double value;
        const char* text;
    };
    // Two decimals round the binary value: 0.125 is exact and ties to even, 2.675 and -0.005 lie
    // just below and above their halves.
    const Case cases[] = {
        {0.125, "0.12"}, {2.675, "2.67"}, {-0.005, "-0.01"}, {1e15, "1000000000000000.00"},
        {0.126, "0.13"}, {-0.0, "-0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ViewRecord r;
        r.sheet_x_min = c.value;
        r.grid_step_x = 10.0;
        r.grid_step_y = 5.0;
        EXPECT_EQ(FormatViewRecord(r),
                  "100 " + std::string(c.text) + " 0.00 0.00 0.00 10.00 5.00 0 0 0");
    }
    ViewRecord r;
    r.grid_snap = 1;
    r.grid_shown = 1;
    r.unit = 1;
    EXPECT_EQ(FormatViewRecord(r), "100 0.00 0.00 0.00 0.00 20.00 20.00 1 1 1");
}

void check_parses() {
    const auto r = ParseViewRecord(kValid);
    ASSERT_TRUE(r.has_value());
    expect_valid_fields(*r);
    // "1,5" in a German locale would be the same number; here the comma ends the field.
    EXPECT_FALSE(ParseViewRecord("100 1,50 0.00 1.00 1.00 10.00 10.00 0 1 0").has_value());
}

} // namespace

TEST(ViewRecord, AcceptsWellFormedRecords) {
    const char* const cases[] = {
        kValid,
        // Any white space separates; text after the tenth field is ignored, as the scan stops.
        "  100\t-10.5\n0 420 297.25 12.5 0.13 1 0 2",
        "100 -10.50 0.00 420.00 297.25 12.50 0.13 1 0 2 trailing text",
        "100 -10.50 0.00 420.00 297.25 12.50 0.13 1 0 2\n",
        "100 -1.05e1 0 4.2e2 297.25 12.5 0.13 1 0 2",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const auto r = ParseViewRecord(text);
        ASSERT_TRUE(r.has_value());
        expect_valid_fields(*r);
    }
}

TEST(ViewRecord, RefusesAnythingElse) {
    const char* const cases[] = {
        "",
        "99 0.00 0.00 1.00 1.00 10.00 10.00 0 1 0", // marker 99
        "100 junk",
        "100 0.00 0.00 1.00 1.00 10.00 10.00 0 1",   // nine fields
        "100 0.00 0.00 1.00 1.00 0.00 10.00 0 1 0",  // step 0
        "100 0.00 0.00 1.00 1.00 10.00 -0.00 0 1 0", // step -0
        "100 0.00 0.00 1.00 1.00 -1.00 10.00 0 1 0", // step -1
        "100 0.00 0.00 1.00 1.00 10.00 nan 0 1 0",
        "100 0.00 0.00 1.00 1.00 inf 10.00 0 1 0",
        "100 0.00 0.00 1.00 1.00 1e999 10.00 0 1 0",
        "100 0.00 0.00 1.00 1.00 1e-999 10.00 0 1 0", // a step that reads as 0
        "100 nan 0.00 1.00 1.00 10.00 10.00 0 1 0",   // extents must be finite too
        "100 0.00 0.00 -inf 1.00 10.00 10.00 0 1 0",
        "100 0.00 0.00 1.00 1e999 10.00 10.00 0 1 0",
        "100 0.00 0.00 1.00 1.00 10.00 10.00 2 1 0",          // snap 2
        "100 0.00 0.00 1.00 1.00 10.00 10.00 -1 1 0",         // snap -1
        "100 0.00 0.00 1.00 1.00 10.00 10.00 0 2 0",          // shown 2
        "100 0.00 0.00 1.00 1.00 10.00 10.00 0 1 3",          // unit 3
        "100 0.00 0.00 1.00 1.00 10.00 10.00 0 1 -1",         // unit -1
        "4294967396 0.00 0.00 1.00 1.00 10.00 10.00 0 1 0",   // marker 100 beyond int
        "100 0.00 0.00 1.00 1.00 10.00 10.00 0 1 4294967296", // unit 0 beyond int
        "DXF converted by mtl10",                             // the converter's info text
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseViewRecord(text).has_value());
    }
}

TEST(ViewRecord, TextsOf300CharactersOrMoreAreNoRecord) {
    const std::string ok = padded_record(kViewRecordLimit - 1);
    ASSERT_EQ(ok.size(), 299u);
    const auto r = ParseViewRecord(ok);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->sheet_x_min, 1.0);
    EXPECT_EQ(r->grid_shown, 1);
    EXPECT_FALSE(ParseViewRecord(padded_record(kViewRecordLimit)).has_value());
    EXPECT_FALSE(ParseViewRecord(padded_record(kViewRecordLimit) + "0").has_value());

    // Extents of 1e300 are written whole, and the written record reads back as none.
    ViewRecord big;
    big.sheet_x_max = 1e300;
    const std::string text = FormatViewRecord(big);
    EXPECT_GE(text.size(), kViewRecordLimit);
    EXPECT_FALSE(ParseViewRecord(text).has_value());
}

TEST(ViewRecord, CutOrPatchedRecordsAreRefused) {
    const std::string valid = kValid;
    for (std::size_t n = 0; n < valid.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(ParseViewRecord(valid.substr(0, n)).has_value()) << "cut at " << n;
        std::string patched = valid;
        patched[n] = '#'; // not 'x': "0x13" is a hexadecimal 19

        EXPECT_FALSE(ParseViewRecord(patched).has_value()) << patched;
    }
    ASSERT_TRUE(ParseViewRecord(valid).has_value());
}

TEST(ViewRecord, FormatsAndReadsBackToTwoDecimals) {
    check_formats();
    check_parses();
    ViewRecord r;
    r.sheet_x_min = -3.14159;
    r.sheet_y_max = 1e15;
    r.grid_step_x = 0.126;
    r.grid_step_y = 2.675;
    r.grid_snap = 1;
    r.unit = 2;
    const std::string text = FormatViewRecord(r);
    const auto back = ParseViewRecord(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->sheet_x_min, -3.14);
    EXPECT_EQ(back->sheet_y_max, 1e15);
    EXPECT_EQ(back->grid_step_x, 0.13);
    EXPECT_EQ(back->grid_step_y, 2.67);
    EXPECT_EQ(back->grid_snap, 1);
    EXPECT_EQ(back->unit, 2);
    EXPECT_EQ(FormatViewRecord(*back), text);
}

TEST(ViewRecord, SameUnderAGermanLocale) {
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    check_formats();
    check_parses();
    std::setlocale(LC_ALL, old.c_str());
}
