// Drains one stream once under callgrind, with collection switched on for that drain
// only, so that instructions per byte can be read off the profile:
//   valgrind --tool=callgrind --collect-atstart=no drain_profile <stream> [tarvik|libvterm]
// A count after the terminal drains the stream that many times (still after one untimed
// pass); the difference between two counts under `perf stat` is the drains' own share.
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "bench/drain/Rigs.h"
#include "bench/drain/Streams.h"

namespace {

using tarvik::bench::StreamKind;

bool findStream(std::string_view name, StreamKind& kind) {
    for (StreamKind k : tarvik::bench::kAllStreams) {
        if (tarvik::bench::StreamName(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

template <typename Rig>
void profile(std::span<const std::uint8_t> bytes, int drains) {
    Rig rig;
    rig.Drain(bytes);  // warm-up, not collected
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < drains; ++i) rig.Drain(bytes);
    CALLGRIND_TOGGLE_COLLECT;
}

}  // namespace

int main(int argc, char** argv) {
    StreamKind kind{};
    if (argc < 2 || !findStream(argv[1], kind)) {
        std::fprintf(stderr, "usage: drain_profile <stream> [tarvik|libvterm [drains]]\nstreams:");
        for (StreamKind k : tarvik::bench::kAllStreams)
            std::fprintf(stderr, " %.*s", static_cast<int>(tarvik::bench::StreamName(k).size()),
                         tarvik::bench::StreamName(k).data());
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::string_view which = argc >= 3 ? argv[2] : "tarvik";
    const int drains = argc >= 4 ? std::max(std::atoi(argv[3]), 1) : 1;
    const auto bytes = tarvik::bench::GetStream(kind);
    if (which == "tarvik") {
        profile<tarvik::bench::TarvikRig>(bytes, drains);
    } else if (which == "libvterm") {
        profile<tarvik::bench::VtermRig>(bytes, drains);
    } else {
        std::fprintf(stderr, "drain_profile: unknown terminal %s\n", argv[2]);
        return 2;
    }
    std::printf("%s %s: %zu bytes drained %d times\n", argv[1], std::string(which).c_str(),
                bytes.size(), drains);
    return 0;
}
