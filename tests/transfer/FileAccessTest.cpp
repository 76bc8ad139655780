// The files of a capture or a paste as a user without special rights meets them: a folder
// without write permission, a read-only file and an unreadable one are refused with the
// system's reason. The process runs as root in some places, where the system refuses
// nothing, so the calls run in a child that has taken a plain user's identity.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "serial/TempFolder.h"
#include "transfer/FileAccess.h"

namespace tarvik::testing {
namespace {

constexpr uid_t kNobody = 65534;

// `check` run in a child process as user and group 65534 when this one is root; its
// result is the child's exit status: 0 for a pass, another number for the case that failed.
int asPlainUser(const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(100);
        }
        ::_exit(check());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(FileAccess, APlainUserIsRefusedWhatTheSystemRefuses) {
    TempFolder folder;
    const std::string shut = (folder.path() / "shut").string();
    const std::string readOnly = (folder.path() / "read-only.txt").string();
    const std::string secret = (folder.path() / "secret.txt").string();
    std::filesystem::create_directory(shut);
    std::ofstream(readOnly) << "kept";
    std::ofstream(secret) << "kept";
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(shut.c_str(), 0555);
    ::chmod(readOnly.c_str(), 0444);
    ::chmod(secret.c_str(), 0200);

    const int failed = asPlainUser([&] {
        const auto refused = [](const std::optional<FileError>& e) {
            return e && e->number == EACCES && e->text == "Permission denied";
        };
        if (!refused(createFile(shut + "/new.txt", FileTarget::RegularFileOnly).error)) return 1;
        if (!refused(createFile(readOnly, FileTarget::RegularFileOnly).error)) return 2;
        const FileBytes read = readRegularFile(secret, '\0');
        if (!refused(read.error) || !read.bytes.empty()) return 3;
        // What the plain user may do still works.
        const FileBytes allowed = readRegularFile(readOnly, '\0');
        if (allowed.error || allowed.bytes != "kept") return 4;
        return 0;
    });
    EXPECT_EQ(failed, 0) << "1: a shut folder, 2: a read-only file, 3: an unreadable file, "
                            "4: a readable file; 100: no plain user";
    EXPECT_FALSE(std::filesystem::exists(shut + "/new.txt"));
    std::ifstream in(readOnly);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept") << "a refused file is not emptied";
}

}  // namespace
}  // namespace tarvik::testing
