// Replaces a file as a whole, so that a reader only ever finds the old file or the complete new
// one.
//
// The new contents go to a file made beside the target under an unpredictable name (created
// exclusively, never through a link), which is flushed to the disk and then renamed over the
// target (a file made where none was is renamed without the flush: it replaces nothing). Two
// replacements of one file at the same time each make their own new file; the one renamed last
// stays, complete. A replacement that is killed leaves its new file behind under a name no
// reader takes for data (`<name>.~` and eight random letters and digits); the next replacement
// of that target removes such files once no living writer holds them (each writer keeps a lock
// on its new file until it is renamed).
//
// A target that is a symbolic link is followed: the file the link leads to is replaced, in its
// own folder, and the link stays a link (as text editors do). A link that leads nowhere, a
// folder, a device or a pipe is refused, and so is a target without write permission: a file
// whose mode grants nobody writing (0444) is not replaced, whoever saves it.
#pragma once

#include <filesystem>
#include <sys/types.h>

#include "platform/base/posix_file.h"

namespace platform {

class FileReplacement {
public:
    FileReplacement() = default;
    // Removes a new file that was not committed; the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Starts replacing target: checks it may be replaced, clears stale new files that killed
    // replacements of an existing target left, and makes the new empty file. False with error() set
    // when the target is refused or the new file cannot be made.
    bool begin(const std::filesystem::path& target);
    // The new file for a stream that writes it (a descriptor of its own, which the stream
    // closes); not open before begin() succeeded.
    PosixFile writer() const;
    // Flushes the new file to the disk, gives it the target's permission bits and renames it over
    // the target (a new target: renames it). False with error() set when a step fails: the target
    // stays as it was and the new file is removed.
    bool commit();
    // Removes the new file; the target stays as it was.
    void discard();

    // The errno value of the failure (0 while none happened).
    int error() const { return error_; }
    // The file that is replaced: the target with a link followed.
    const std::filesystem::path& target() const { return target_; }
    // The name of the new file (empty when there is none).
    const std::filesystem::path& temporary() const { return temporary_; }

private:
    bool fail(int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    int error_ = 0;
    bool target_exists_ = false;
    mode_t target_mode_ = 0;
};

} // namespace platform
