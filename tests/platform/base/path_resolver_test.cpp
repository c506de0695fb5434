/*
 * Checks that engine paths, with backslashes, a drive letter, CP1252 bytes and other letter cases,
 * are matched to the names really on disk. resolve_existing answers nothing when a component is
 * missing, while resolve_for_create keeps the given spelling for the missing part. A FolderListing
 * passed to either remembers the folders already read, and a base folder takes the place of the
 * current directory. The fixture makes its tree the current directory, which is state of the whole
 * process, so these tests cannot share a process in parallel.
 */
#include "platform/base/path_resolver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::resolve_existing;
using platform::resolve_for_create;

// A tree with names in other letter cases than the engine paths use; the current directory is
// its root while the test runs.
class PathResolver : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        // The system reports the current directory without links, so root_ must be free of them
        // too for the expected paths to match.
        root_ = fs::canonical(dir_.path());
        fs::create_directories(root_ / "Symbole");
        fs::create_directories(root_ /
                               "\xC3\x9C"
                               "bung" /
                               "Teil"); // "Übung"
        // Three spellings of haus.vlm stand side by side, so the tree needs a file system that
        // tells letter cases apart.
        for (const char* f :
             {"Symbole/baum.VLM", "Symbole/Haus.vlm", "Symbole/haus.vlm", "Symbole/HAUS.VLM",
              "\xC3\x9C"
              "bung/Teil/Plan.KLV"})
            std::ofstream(root_ / f) << "x";
        fs::current_path(root_);
    }
    // Leaves the tree before dir_ goes, as members are destroyed after TearDown.
    void TearDown() override { fs::current_path(old_cwd_); }

    // The engine form of an absolute path below the tree: drive letter and backslashes.
    std::string windows_form(const std::string& below) const {
        // A root of /tmp/t and SYMBOLE\baum.vlm give C:\tmp\t\SYMBOLE\baum.vlm.
        std::string s = "C:" + root_.string() + "/" + below;
        for (char& c : s)
            if (c == '/')
                c = '\\';
        return s;
    }

    velmar_test::TempDir dir_;
    fs::path root_;
    fs::path old_cwd_;
};

TEST_F(PathResolver, FindsNamesOfAnotherCase) {
    EXPECT_EQ(resolve_existing("symbole\\BAUM.vlm"), root_ / "Symbole/baum.VLM");
    EXPECT_EQ(resolve_existing("./SYMBOLE/Baum.Vlm"), root_ / "Symbole/baum.VLM");
    EXPECT_EQ(resolve_existing(windows_form("SYMBOLE\\baum.vlm")), root_ / "Symbole/baum.VLM");
    // CP1252 "übung" (0xFC) finds the UTF-8 folder "Übung".
    EXPECT_EQ(resolve_existing("\xFC"
                               "BUNG\\teil\\plan.klv"),
              root_ / "\xC3\x9C"
                      "bung/Teil/Plan.KLV");
    EXPECT_EQ(resolve_existing("\\"), fs::path("/"));
}

TEST_F(PathResolver, ExactMatchFirstThenByteOrder) {
    EXPECT_EQ(resolve_existing("Symbole/haus.vlm"), root_ / "Symbole/haus.vlm");
    EXPECT_EQ(resolve_existing("Symbole/Haus.vlm"), root_ / "Symbole/Haus.vlm");
    // Three names fit and none exactly; HAUS.VLM also goes before Haus.vlm, as 'A' is below 'a'.
    EXPECT_EQ(resolve_existing("Symbole/hAUS.vlm"), root_ / "Symbole/HAUS.VLM"); // 'H' < 'h'
}

TEST_F(PathResolver, MissingComponentsFail) {
    EXPECT_EQ(resolve_existing("nichts\\baum.vlm"), std::nullopt);
    EXPECT_EQ(resolve_existing("symbole\\eiche.vlm"), std::nullopt);
    EXPECT_EQ(resolve_existing("symbole\\baum.vlm\\mehr"), std::nullopt); // a file is no folder
    EXPECT_EQ(resolve_existing(""), std::nullopt);
    // The length is given because a plain literal would end at the NUL: 16 characters of path, the
    // NUL and the x make 18.
    EXPECT_EQ(resolve_existing(std::string_view("symbole\\baum.vlm\0x", 18)),
              root_ / "Symbole/baum.VLM"); // nothing behind a NUL counts
}

TEST_F(PathResolver, CreatingReusesACaseVariant) {
    EXPECT_EQ(resolve_for_create("SYMBOLE\\BAUM.VLM"), root_ / "Symbole/baum.VLM");
    EXPECT_EQ(resolve_for_create("symbole\\Neu.vlm"), root_ / "Symbole/Neu.vlm");
    // A missing folder is no failure here; its name is passed on as given, where resolve_existing
    // would answer nothing.
    EXPECT_EQ(resolve_for_create("neuer Ordner\\Neu.vlm"), root_ / "neuer Ordner/Neu.vlm");
    EXPECT_EQ(resolve_for_create(windows_form("\xFC"
                                              "bung\\neu.klv")),
              root_ / "\xC3\x9C"
                      "bung/neu.klv");
}

TEST_F(PathResolver, AListingReadsEachFolderOnceAndAnswersAlike) {
    platform::FolderListing listing;
    const char* paths[] = {"symbole\\BAUM.vlm",
                           "Symbole/hAUS.vlm",
                           "Symbole/haus.vlm",
                           "SYMBOLE/eiche.vlm",
                           "nichts\\baum.vlm",
                           "\xFC"
                           "BUNG\\teil\\plan.klv",
                           "symbole\\baum.vlm\\mehr"};
    // Three rounds of seven paths with two calls each are 42 lookups through the listing, yet they
    // cost only the four folder reads checked below.
    for (int round = 0; round < 3; ++round)
        for (const char* path : paths) {
            EXPECT_EQ(resolve_existing(path, &listing), resolve_existing(path)) << path;
            EXPECT_EQ(resolve_for_create(path, &listing), resolve_for_create(path)) << path;
        }
    // The root, "Symbole", "Übung" and "Übung/Teil", each once.
    EXPECT_EQ(listing.folders_read(), 4u);

    // A file made since is found once noted; one gone since is not taken.
    std::ofstream(root_ / "Symbole/Eiche.vlm") << "x";
    listing.note_created(root_ / "Symbole/Eiche.vlm");
    EXPECT_EQ(resolve_existing("symbole/EICHE.VLM", &listing), root_ / "Symbole/Eiche.vlm");
    fs::remove(root_ / "Symbole/baum.VLM");
    // The listing was not told of the removal, so a name found in it still has to be checked
    // against the disk.
    EXPECT_EQ(resolve_existing("symbole/BAUM.vlm", &listing), std::nullopt);
    EXPECT_EQ(listing.folders_read(), 4u);
}

TEST_F(PathResolver, RelativePathsFollowABaseFolder) {
    const fs::path base = root_ / "Symbole";
    // Away from the tree, so that a relative path can only be found through base.
    fs::current_path(old_cwd_);
    EXPECT_EQ(resolve_existing("BAUM.vlm", base), base / "baum.VLM");
    // The two dots stay in the answer as a component; the path is not shortened.
    EXPECT_EQ(resolve_existing("..\\symbole\\baum.vlm", base), base / ".." / "Symbole/baum.VLM");
    EXPECT_EQ(resolve_for_create("BAUM.VLM", base), base / "baum.VLM");
    EXPECT_EQ(resolve_for_create("neu.vlm", base), base / "neu.vlm");
    EXPECT_EQ(resolve_existing(windows_form("symbole\\baum.vlm"), old_cwd_),
              root_ / "Symbole/baum.VLM"); // absolute paths ignore it
    // Counted from base, this would need a second Symbole inside the first.
    EXPECT_EQ(resolve_existing("Symbole\\baum.VLM", base), std::nullopt);
}

} // namespace
