// tarvik-replay's outputs: one that is the input itself is refused before anything is
// read or written, and one that cannot be written whole fails the run with its name and
// the reason.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ReplayFixture.h"

namespace tarvik::testing {
namespace {

// The program under /bin/sh, so that a case can redirect or close its standard output
// with `redirect`.
ProgramResult runRedirected(const std::string& workDir, const std::vector<std::string>& args,
                            const std::string& redirect) {
    // After -c and the command text, sh takes the next argument as $0 and the rest as "$@", so the
    // quoted arguments reach the program unchanged. `redirect` is pasted in as shell syntax, so a
    // path in it must hold no spaces or special characters. exec puts the program in the shell's
    // place, so the status that comes back is its own.
    std::vector<std::string> shArgs = {"-c", "exec \"$0\" \"$@\" " + redirect,
                                       TARVIK_REPLAY_PROGRAM};
    shArgs.insert(shArgs.end(), args.begin(), args.end());
    return RunProgram("/bin/sh", shArgs, "", workDir);
}

TEST_F(ReplayProgram, AnOutputThatIsTheInputIsRefusedAndTheInputKept) {
    const std::string recording = "Hi\r\n" + esc("[6n") + std::string(300, 'x');
    const std::string input = path("rec.bin");
    const std::string link = path("link.bin");
    const std::string hardLink = path("hard.bin");
    // The cases reach one file in different ways: by the same path, a symbolic link, a hard link,
    // and redirections in which the program is given no name for one side. Comparing path strings
    // would catch only the first two.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string redirect;  // of the program's standard input or output
        std::string named;     // the output the message names
    } cases[] = {
        {.name = "capture",
         .args = {"--capture", input, input},
         .redirect = "",
         .named = "--capture '" + input + "'"},
        {.name = "text picture",
         .args = {"--text-png", input, input},
         .redirect = "",
         .named = "--text-png '" + input + "'"},
        {.name = "overlay picture through a link",
         .args = {"--gfx-png", link, input},
         .redirect = "",
         .named = "--gfx-png '" + link + "'"},
        {.name = "capture through a hard link, input on standard input",
         .args = {"--capture=" + hardLink},
         .redirect = "<" + input,
         .named = "--capture '" + hardLink + "'"},
        {.name = "report appended to the input",
         .args = {"--json", input},
         .redirect = ">>" + input,
         .named = "standard output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is written first because the hard link needs an existing target. Both links are
        // removed before being made again, since creating over an existing name fails; removing a
        // name that is not there, as in the first round, is no error.
        writeWholeFile(input, recording);
        std::filesystem::remove(link);
        std::filesystem::remove(hardLink);
        std::filesystem::create_symlink(input, link);
        std::filesystem::create_hard_link(input, hardLink);
        // path(".") names the scratch folder itself, as `dir_` is private to the fixture.
        const ProgramResult r = runRedirected(path("."), c.args, c.redirect);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "tarvik-replay: " + c.named +
                             " is the input file; nothing was read or written\n");
        EXPECT_EQ(r.out, "");
        // This is the check that matters for the appended report: there standard output goes to
        // the input, so `r.out` would be empty even if the report had been written.
        EXPECT_EQ(readWholeFile(input), recording);
    }
}

TEST_F(ReplayProgram, OutputThatIsLostFailsTheRunWithItsNameAndTheReason) {
    const std::string input = writeInput("Hi" + esc("[6n"));
    // On Linux, opening this device works and every write to it fails with ENOSPC, so these cases
    // test the writing and not the opening.
    const std::string full = "/dev/full";
    const std::string noSpace = "No space left on device";
    // ">&-" closes descriptor 1 before the program starts, so writing to it gives EBADF, a
    // different reason from the full device.
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string redirect;
        std::string message;
    } cases[] = {
        {.name = "report on a full device",
         .args = {"--json", input},
         .redirect = ">" + full,
         .message = "cannot write standard output: " + noSpace},
        {.name = "screen on a full device",
         .args = {input},
         .redirect = ">" + full,
         .message = "cannot write standard output: " + noSpace},
        {.name = "report on a closed standard output",
         .args = {"--json", input},
         .redirect = ">&-",
         .message = "cannot write standard output: Bad file descriptor"},
        {.name = "help on a full device",
         .args = {"--help"},
         .redirect = ">" + full,
         .message = "cannot write standard output: " + noSpace},
        {.name = "text picture on a full device",
         .args = {"--text-png", full, input},
         .redirect = "",
         .message = "cannot write '" + full + "': " + noSpace},
        {.name = "capture on a full device",
         .args = {"--capture", full, input},
         .redirect = "",
         .message = "cannot write '" + full + "': " + noSpace},
        {.name = "overlay picture on a full device",
         .args = {"--gfx-png=" + full, "--json", input},
         .redirect = "",
         .message = "cannot write '" + full + "': " + noSpace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramResult r = runRedirected(path("."), c.args, c.redirect);
        // Status 1 marks an output that failed, as against 2 for a refused command line.
        EXPECT_EQ(r.status, 1);
        // Comparing the whole text also shows that the failure is reported once, with nothing else
        // on standard error.
        EXPECT_EQ(r.err, "tarvik-replay: " + c.message + "\n");
    }
}

}  // namespace
}  // namespace tarvik::testing
