// The command line of tarvik-replay, its arguments split at NUL bytes: accepted means
// every number lies in its range and every file option names a file; refused means a
// message says why.
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "tools/replay/ReplayOptions.h"

using tarvik::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all = tarvik::fuzz::text(data, size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t end = std::min(all.find('\0', start), all.size());
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    const tarvik::replay::ParsedOptions parsed = tarvik::replay::parseReplayOptions(args);
    if (!parsed.error.empty()) return 0;
    const tarvik::replay::ReplayOptions& o = parsed.options;
    check(o.fontSize == 9 || o.fontSize == 12 || o.fontSize == 14);
    check(o.fg >= 1 && o.fg <= 7);
    check(o.dim >= 0 && o.dim <= 2);
    // A file option given on the line names a file; one not given stays empty.
    for (const std::string* file : {&o.textPng, &o.gfxPng, &o.capture}) {
        if (!file->empty()) check(all.find(*file) != std::string_view::npos);
    }
    if (!o.file.empty()) check(all.find(o.file) != std::string_view::npos);
    // Accepted again as the same line, with the same result.
    const tarvik::replay::ParsedOptions again = tarvik::replay::parseReplayOptions(args);
    check(again.error.empty() && again.options.fontSize == o.fontSize && again.options.fg == o.fg);
    return 0;
}
