// The mode text of a connect: an error leaves the settings as they were; success leaves
// every field in its range, and the fields the text does not name untouched.
#include <cerrno>

#include "fuzz/FuzzCheck.h"
#include "serial/ModeText.h"

using tarvik::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view mode = tarvik::fuzz::text(data, size);
    const tarvik::LineSettings before{.baud = 9600, .parity = 'e', .dataBits = 7, .stopBits = 2};
    tarvik::LineSettings settings = before;
    const int rc = tarvik::parseLineSettings(mode, settings);
    check(rc == 0 || rc == EINVAL);
    if (rc != 0) {
        check(settings == before);
        return 0;
    }
    check(settings.baud > 0);
    check(std::string_view("neoms").find(settings.parity) != std::string_view::npos);
    check(settings.dataBits >= 5 && settings.dataBits <= 8);
    check(settings.stopBits == 1 || settings.stopBits == 2);
    // A field that changed was named: its key appears in the text, in some case.
    std::string lower(mode);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (settings.baud != before.baud) check(lower.find("baud=") != std::string::npos);
    if (settings.parity != before.parity) check(lower.find("parity=") != std::string::npos);
    if (settings.dataBits != before.dataBits) check(lower.find("data=") != std::string::npos);
    if (settings.stopBits != before.stopBits) check(lower.find("stop=") != std::string::npos);
    // The same text read again into its own result changes nothing more.
    tarvik::LineSettings again = settings;
    check(tarvik::parseLineSettings(mode, again) == 0 && again == settings);
    return 0;
}
