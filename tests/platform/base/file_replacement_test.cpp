/*
 * Checks that a file is replaced as a whole or not at all. The helper replace() runs the full
 * course: begin() makes a new file beside the target, BinaryFile writes into it and closes it, and
 * commit() puts it in the target's place. The tests then look at the folder from outside, at
 * contents, modes and names, to see what links, refused targets, parallel saves and a killed save
 * leave behind.
 */
#include "platform/base/file_replacement.h"

#include "platform/base/binary_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "killed_save.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::FileReplacement;

// A file that cannot be opened reads as empty, so a missing target shows up as wrong contents and
// not as an error.
std::string raw_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_raw(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Replaces target with bytes; answers the errno of a failure, 0 on success.
int replace(const fs::path& target, const std::string& bytes) {
    FileReplacement r;
    if (!r.begin(target))
        return r.error();
    auto out = platform::BinaryFile::write_to(r.writer());
    // close() comes before commit() so that the bytes are in the file before it takes the target's
    // name. A failure here is answered as EIO whatever its cause.
    if (!out || !out->write_bytes(bytes.data(), bytes.size()) || !out->close())
        return EIO;
    return r.commit() ? 0 : r.error();
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator gives no fixed order, so only sorted lists can be compared.
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Keeps the permission, set-id and sticky bits and drops the file type. stat follows links, so
    // a link answers with the mode of the file behind it.
    return st.st_mode & 07777;
}

TEST(FileReplacementTest, ReplacesWholeFileKeepsItsModeAndLeavesNothingBeside) {
    velmar_test::TempDir dir;
    const fs::path target = dir / "plan.vlm";
    write_raw(target, "old contents, longer than the new ones");
    ::chmod(target.c_str(), 0640);
    ASSERT_EQ(replace(target, "new"), 0);
    EXPECT_EQ(raw_bytes(target), "new");
    // Under a umask of 022 a new file would get 0644, so 0640 here comes from the old file.
    EXPECT_EQ(mode_of(target), 0640u);
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"plan.vlm"});

    // A new target gets the mode a created file gets.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(replace(dir / "neu.vlm", "x"), 0);
    ::umask(mask);
    EXPECT_EQ(mode_of(dir / "neu.vlm"), 0644u);
}

TEST(FileReplacementTest, NewFilesAreMadeBesideTheTargetUnderUnforeseeableNames) {
    velmar_test::TempDir dir;
    const fs::path target = dir / "plan.vlm";
    FileReplacement a;
    FileReplacement b;
    // Both are open on one target at once, so their names must differ. dir is declared first and
    // so outlives both.
    ASSERT_TRUE(a.begin(target));
    ASSERT_TRUE(b.begin(target));
    EXPECT_NE(a.temporary(), b.temporary());
    const std::string name = a.temporary().filename().string();
    // rfind with position 0 tests for a prefix. The name is 10 characters of prefix and 8 varying
    // ones, 18 in all; the clearing of leftovers goes by this form.
    EXPECT_EQ(name.rfind("plan.vlm.~", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string("plan.vlm.~").size() + 8);
    EXPECT_EQ(a.temporary().parent_path(), dir.path());
    struct stat st {};
    // lstat does not follow links, so a link at that name would fail the check below.
    ASSERT_EQ(::lstat(a.temporary().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(FileReplacementTest, ALinkedTargetReplacesTheFileItLeadsToAndStaysALink) {
    velmar_test::TempDir dir;
    fs::create_directory(dir / "real");
    const fs::path real = dir / "real" / "plan.vlm";
    write_raw(real, "old");
    ::chmod(real.c_str(), 0600);
    fs::create_symlink(real, dir / "plan.vlm");
    // Putting the new file at the link's own path would turn the link into a plain file and leave
    // the real one old.
    ASSERT_EQ(replace(dir / "plan.vlm", "new"), 0);
    EXPECT_TRUE(fs::is_symlink(dir / "plan.vlm"));
    EXPECT_EQ(raw_bytes(real), "new");
    EXPECT_EQ(mode_of(real), 0600u);
    // The new file was made beside the real file, and nothing stays there.
    EXPECT_EQ(names_in(dir / "real"), std::vector<std::string>{"plan.vlm"});
}

TEST(FileReplacementTest, RefusedTargetsKeepEverythingAndSayWhy) {
    velmar_test::TempDir dir;
    write_raw(dir / "fest.vlm", "read only");
    ::chmod((dir / "fest.vlm").c_str(), 0444);
    fs::create_directory(dir / "ordner");
    fs::create_symlink(dir / "nirgends" / "plan.vlm", dir / "lose.vlm");
    struct Case {
        fs::path target;
        int error;
    };
    // The kinds of refusal have their own errno, so a link to nowhere (ELOOP) can be told from a
    // missing folder (ENOENT).
    const std::vector<Case> cases = {
        {dir / "fest.vlm", EACCES},          // 0444: not replaced, also not by root
        {dir / "kein" / "plan.vlm", ENOENT}, // the folder is missing
        {dir / "ordner", EISDIR},
        {dir / "lose.vlm", ELOOP}, // a link that leads nowhere
        {"/dev/null", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        EXPECT_EQ(replace(c.target, "new"), c.error);
    }
    EXPECT_EQ(raw_bytes(dir / "fest.vlm"), "read only");
    EXPECT_EQ(mode_of(dir / "fest.vlm"), 0444u);
    // A refusal leaves neither a new file beside the targets nor a freshly made folder kein.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"fest.vlm", "lose.vlm", "ordner"}));
    EXPECT_TRUE(fs::is_empty(dir / "ordner"));
}

TEST(FileReplacementTest, ParallelSaversEachLeaveACompleteFile) {
    velmar_test::TempDir dir;
    const fs::path target = dir / "plan.vlm";
    // Length and letter both differ, so a mix of the two saves or a cut file equals neither
    // string.
    const std::string contents[2] = {std::string(300000, 'a'), std::string(200000, 'b')};
    write_raw(target, contents[0]);
    std::atomic<int> failures{0};
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            const std::string seen = raw_bytes(target);
            // A moment without a target would count here as well, as it reads as an empty string.
            if (seen != contents[0] && seen != contents[1])
                ++torn;
        }
    });
    std::vector<std::thread> savers;
    for (int i = 0; i < 2; ++i)
        savers.emplace_back([&, i] {
            for (int n = 0; n < 40; ++n)
                if (replace(target, contents[i]) != 0)
                    ++failures;
        });
    for (auto& t : savers)
        t.join();
    // Set only after both savers have ended, so the reader keeps looking until all 80 replacements
    // are over.
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0);
    const std::string last = raw_bytes(target);
    EXPECT_TRUE(last == contents[0] || last == contents[1]);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"plan.vlm"});
}

TEST(FileReplacementTest, AKilledSaveKeepsTheOldFileAndItsLeftoverIsClearedLater) {
    velmar_test::TempDir dir;
    const fs::path target = dir / "plan.vlm";
    write_raw(target, "old");
    velmar_test::kill_a_save_of(target, "partial");

    EXPECT_EQ(raw_bytes(target), "old");
    ASSERT_EQ(names_in(dir.path()).size(), 2u);

    // A save that runs meanwhile keeps its own new file; the next save clears the leftover.
    FileReplacement living;
    ASSERT_TRUE(living.begin(target));
    EXPECT_EQ(names_in(dir.path()).size(), 2u); // the leftover is gone, the living one is there
    ASSERT_EQ(replace(target, "new"), 0);
    EXPECT_TRUE(fs::exists(living.temporary()));
    // living never commits, so discarding it removes its own file and the target keeps the text of
    // the other save.
    living.discard();
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"plan.vlm"});
    EXPECT_EQ(raw_bytes(target), "new");
}

TEST(FileReplacementTest, ClearingLeavesAlikeNamedFilesThatAreNotLeftovers) {
    velmar_test::TempDir dir;
    const fs::path target = dir / "plan.vlm";
    // Not of the pattern (another length or alphabet), or a link: never removed.
    write_raw(dir / "plan.vlm.~new", "user data");
    write_raw(dir / "plan.vlm.~abcdefg", "user data");
    write_raw(dir / "plan.vlm.~abcdef-h", "user data");
    write_raw(dir / "elsewhere", "kept");
    fs::create_symlink(dir / "elsewhere", dir / "plan.vlm.~abcdefgh");
    // Leftovers are known by the form of their names, and the entries above each miss it in one
    // way: three characters, seven, a hyphen among eight, and a fitting name that is a link.
    ASSERT_EQ(replace(target, "new"), 0);
    EXPECT_EQ(
        names_in(dir.path()),
        (std::vector<std::string>{"elsewhere", "plan.vlm", "plan.vlm.~abcdef-h",
                                  "plan.vlm.~abcdefg", "plan.vlm.~abcdefgh", "plan.vlm.~new"}));
    EXPECT_EQ(raw_bytes(dir / "elsewhere"), "kept");
}

} // namespace
