// Paths, name lists, angles and string functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "app/model/angle.h"
#include "app/model/file_path.h"
#include "app/model/name_list.h"
#include "app/model/point2d.h"
#include "app/model/safe_string.h"
#include "model_support.h"

using namespace velmar;

TEST(FilePath, SplitsComposesAndComparesExtensions) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // The extension starts at the first dot after the folder, so plan.alt.pic has the name plan
    // and the extension alt.pic. FileTitleOf, tested below, cuts at the last dot instead.
    const Case cases[] = {
        {"C:\\CAD\\PLAN.PIC", "C:\\CAD\\", "PLAN", "PIC"},
        {"plan.alt.pic", "", "plan", "alt.pic"},
        {"/home/user/zeichnungen/", "/home/user/zeichnungen/", "", ""},
        // Linux names pass 20 characters; a cut one would name another file.
        {"/data/Grundriss_Erdgeschoss_Variante.vlm", "/data/", "Grundriss_Erdgeschoss_Variante",
         "vlm"},
        {"a\\b/c.d", "a\\b/", "c", "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const CFilePath p(c.path);
        EXPECT_EQ(p.GetDirectory(), c.dir);
        EXPECT_EQ(p.GetName(), c.name);
        EXPECT_EQ(p.GetExtension(), c.ext);
        EXPECT_EQ(p.GetFullPath(), c.path);
    }

    CFilePath p("C:\\CAD\\PLAN.PIC");
    // 0 means equal. The second argument set to 1 makes upper and lower case differ, and a mere
    // beginning such as pi is not a match.
    EXPECT_EQ(p.CompareExtension("pic", 0), 0);
    EXPECT_EQ(p.CompareExtension("pic", 1), 1);
    EXPECT_EQ(p.CompareExtension("PIC", 1), 0);
    EXPECT_EQ(p.CompareExtension("pi", 0), 1);
    CFilePath umlaut("x.\xC4\xD6\xDC"); // CP1252
    EXPECT_EQ(umlaut.CompareExtension("\xE4\xF6\xFC", 0), 0);

    // Setting the path it already has answers 1, a new path 0.
    EXPECT_EQ(p.SetFullPath("C:\\CAD\\PLAN.PIC"), 1);
    EXPECT_EQ(p.SetFullPath("D:\\X\\Y.Z"), 0);
    EXPECT_EQ(p.GetName(), "Y");
    // The folder is given without a separator and gets a backslash in the full path. With an empty
    // extension the dot is left out as well.
    p.SetDirectory("D:\\DATA");
    p.SetName("NEU");
    p.SetExtension("");
    EXPECT_EQ(p.GetFullPath(), "D:\\DATA\\NEU");
}

TEST(FilePath, FileTitleIsTheNameWithoutFolderDriveAndLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\SYMBOLE\\0\\MARKE.SYM", "MARKE"},
        {"/home/user/symbole/baum.sym", "baum"},
        {"C:baum.sym", "baum"},
        // Only the last dot starts the extension.
        {"a\\b/plan.alt.sym", "plan.alt"},
        {"ohne_endung", "ohne_endung"},
        {"ordner.neu/", ""},
        {"", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(FileTitleOf(path), title) << path;
}

TEST(FilePath, NormalizesDirectoriesAgainstTheStartDirectory) {
    model_test::StartDir start;
    std::string dir = ".";
    EXPECT_EQ(NormalizeDirectory(&dir), 0);
    EXPECT_EQ(dir, start.dir.path().string() + "/");
    std::string cur;
    EXPECT_EQ(CurrentDirWithSlash(&cur), 0);
    EXPECT_EQ(cur, dir);

    // The separator added follows the one in the path: /srv/plans gets a slash, while plans, which
    // has none, gets a backslash. An empty folder stays empty, since a separator alone would turn
    // it into the root.
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\DATA", "D:\\DATA\\"},
        {"D:\\DATA\\", "D:\\DATA\\"},
        {"/srv/plans", "/srv/plans/"},
        {"plans", "plans\\"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        std::string d = in;
        EXPECT_EQ(NormalizeDirectory(&d), 0);
        EXPECT_EQ(d, out) << in;
    }
    EXPECT_EQ(NormalizeDirectory(nullptr), 1);
    std::string full;
    EXPECT_EQ(ComposePath(&full, "D:\\DATA", "PLAN", "VLM"), 0);
    EXPECT_EQ(full, "D:\\DATA\\PLAN.VLM");
}

TEST(Angle, NormalisesAndRefusesNonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double in;
        double angle;   // CAngle
        double signed_; // CSignedAngle
    };
    // CAngle keeps 0 to 360 and CSignedAngle -360 to 360, and a full turn is not folded to 0: 720
    // becomes 360 in both, while -720 becomes 0 and -360. For -450 the remainder is -90, which
    // CAngle stores as 270. Infinite values and NaN leave the 10 set before.
    const Case cases[] = {
        {-90, 270, -90}, {720, 360, 360}, {360, 360, 360}, {-450, 270, -90},
        {-360, 0, -360}, {-720, 0, -360}, {45, 45, 45},    {1e300, 360, 360},
        {inf, 10, 10},   {-inf, 10, 10},  {nan, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        CAngle a(10);
        a.Set(c.in);
        EXPECT_DOUBLE_EQ(a.GetDegrees(), c.angle);
        CSignedAngle s(10);
        s.Set(c.in);
        EXPECT_DOUBLE_EQ(s.GetDegrees(), c.signed_);
    }
    CAngle a(30);
    // 1 reports that the angle was already 30, 0 that it changed.
    EXPECT_EQ(a.Set(30), 1);
    EXPECT_EQ(a.Set(31), 0);
    // Geodetic angles are in gon and run clockwise from north, so 100 gon points east, which is 0
    // degrees here, and 0 gon is 90 degrees.
    a.SetFromGeodetic(100);
    EXPECT_DOUBLE_EQ(a.GetDegrees(), 0);
    a.SetFromGeodetic(0);
    EXPECT_DOUBLE_EQ(a.GetDegrees(), 90);
    a.SetFromRadians(GetPi() / 2);
    EXPECT_DOUBLE_EQ(a.GetDegrees(), 90);
    EXPECT_EQ(GetPi(), 4 * std::atan(1.0));

    CSignedAngle s(-360);
    s.NormalizePositive();
    EXPECT_EQ(s.GetDegrees(), 0.0);
    // Minus zero compares equal to 0.0, so the line above would not notice it.
    EXPECT_FALSE(std::signbit(s.GetDegrees()));
    s.Set(100);
    s.NormalizeNegative();
    EXPECT_DOUBLE_EQ(s.GetDegrees(), -260);
    s.SetGon(400);
    EXPECT_EQ(s.IsFullCircle(), 1);
    EXPECT_DOUBLE_EQ(s.GetGon(), 400);
    CAngle& base = s; // the signed rule applies through the base
    // The plain CAngle above gave 0 for the same 100. The signed class only converts the unit, 100
    // * 0.9 = 90, and does so through a reference to the base too.
    base.SetFromGeodetic(100);
    EXPECT_DOUBLE_EQ(s.GetDegrees(), 90);
}

TEST(NameList, AddsUniqueNamesAndWalksThem) {
    CNameList list;
    std::string out;
    EXPECT_EQ(list.GetFirst(out), 0);
    EXPECT_EQ(list.AddUnique("A"), 1);
    EXPECT_EQ(list.AddUnique("A"), 0);
    EXPECT_EQ(list.Add("b"), 1);
    EXPECT_EQ(list.Contains("B"), 0);
    EXPECT_EQ(list.GetAt(1), "b");
    // An index past either end gives an empty name.
    EXPECT_EQ(list.GetAt(2), "");
    EXPECT_EQ(list.GetAt(-1), "");
    EXPECT_EQ(list.GetFirst(out), 1);
    EXPECT_EQ(out, "A");
    EXPECT_EQ(list.GetNext(out), 1);
    EXPECT_EQ(out, "b");
    EXPECT_EQ(list.GetNext(out), 0);
    // The walk stays at its end: asking again does not start over.
    EXPECT_EQ(list.GetNext(out), 0);
}

TEST(SafeString, HandlesNullsAndCp1252Case) {
    EXPECT_EQ(SafeStrLen(nullptr), 0);
    // A null string sorts before any other.
    EXPECT_EQ(SafeStrCmp(nullptr, "a"), -1);
    EXPECT_EQ(SafeStrCmp("a", nullptr), 1);
    EXPECT_EQ(SafeStrChr(nullptr, 'a'), nullptr);
    EXPECT_EQ(SafeStrCopy(nullptr, "x"), nullptr);
    const char* s = "a.b.c";
    EXPECT_EQ(SafeStrChr(s, '.'), s + 1);
    EXPECT_EQ(SafeStrRChr(s, '.'), s + 3);

    std::string d = "abcdef";
    // Overwrites the start and keeps the rest: two characters replace ab and cdef stays. A null
    // source empties the whole string instead.
    SafeStrCopyN(&d, "XY", 5);
    EXPECT_EQ(d, "XYcdef");
    SafeStrCopyN(&d, "123456789", 3);
    EXPECT_EQ(d, "123def");
    SafeStrCopyN(&d, nullptr, 3);
    EXPECT_EQ(d, "");
    SafeStrCopyLimited(&d, "abcdef", 3);
    EXPECT_EQ(d, "abc");
    // Here 0 means no limit, not an empty result.
    SafeStrCopyLimited(&d, "abcdef", 0);
    EXPECT_EQ(d, "abcdef");
    EXPECT_EQ(SafeStrTruncate(&d, 2), 2);
    EXPECT_EQ(d, "ab");
    SafeStrNCat(&d, "cdef", 2);
    SafeStrAppendChar(&d, '!');
    SafeStrCat(&d, nullptr);
    EXPECT_EQ(d, "abcd!");

    // äöüÿšœž and their capitals in CP1252.
    std::string lower = "\xE4\xF6\xFC\xFF\x9A\x9C\x9E\xDFx";
    SafeStrUpper(&lower);
    // The capital of \xFF is \x9F, far from the usual distance of 32, and the sharp s \xDF has no
    // capital in CP1252 and stays.
    EXPECT_EQ(lower, "\xC4\xD6\xDC\x9F\x8A\x8C\x8E\xDFX");
    SafeStrLower(&lower);
    EXPECT_EQ(lower, "\xE4\xF6\xFC\xFF\x9A\x9C\x9E\xDFx");

    unsigned char bytes[4] = {};
    FillBytes(bytes, 7, 3);
    CopyBytes(bytes + 3, bytes, 1);
    EXPECT_EQ(bytes[3], 7);
    CPoint2D p(5, 7);
    p -= CPoint2D(1, 2);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 5);
}
