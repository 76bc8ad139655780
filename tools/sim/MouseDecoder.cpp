/*
 * A small state machine holds back bytes from an ESC onwards until they form a mouse report or can
 * no longer be one. Finished reports come out of feed as clicks; everything else moves to passed_
 * in its original order and waits for takePassed. State is kept between calls, so a report may be
 * split over several reads.
 */
#include "tools/sim/MouseDecoder.h"

#include <charconv>
#include <vector>

namespace tarvik::sim {
namespace {

constexpr char kEsc = 27;
// A text report has at most three numbers of a few digits each.
constexpr std::size_t kLongestReport = 32;

// The ";"-separated numbers of `text`; empty when any field is not a number.
std::vector<int> numbers(std::string_view text) {
    std::vector<int> out;
    while (true) {
        const std::size_t semi = text.find(';');
        const std::string_view field = text.substr(0, semi);
        int v = 0;
        const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        // One bad field voids the whole list: "1;;2" and "1;2x" both give an empty vector.
        if (field.empty() || ec != std::errc() || ptr != field.data() + field.size()) return {};
        out.push_back(v);
        if (semi == text.npos) return out;
        text.remove_prefix(semi + 1);
    }
}

}  // namespace

std::string_view FormName(MouseForm form) {
    switch (form) {
        case MouseForm::X10:
            return "X10";
        case MouseForm::Sgr:
            return "SGR";
        case MouseForm::Urxvt:
            return "URXVT";
    }
    return "?";
}

std::optional<MouseClick> MouseDecoder::feed(char byte) {
    if (pending_.empty() && byte != kEsc) {
        passed_ += byte;
        return std::nullopt;
    }
    pending_ += byte;
    const std::size_t n = pending_.size();
    // A lone ESC cannot be judged yet, so it waits for the next byte.
    if (n == 1) return std::nullopt;
    if (pending_[1] != '[' ||
        (n == 3 && byte != 'M' && byte != '<' && (byte < '0' || byte > '9'))) {
        reject();
        return std::nullopt;
    }
    if (n < 3) return std::nullopt;
    // This form ends by length, not by a final letter: its three data bytes can have any value, so
    // it must be handled before the text checks below.
    if (pending_[2] == 'M') return n == 6 ? finishX10() : std::nullopt;
    if (byte == 'M' || byte == 'm') return finishText(byte);
    const bool inReport = (byte >= '0' && byte <= '9') || byte == ';' || (n == 3 && byte == '<');
    if (!inReport || n > kLongestReport) reject();
    return std::nullopt;
}

std::string MouseDecoder::takePassed() {
    std::string out;
    out.swap(passed_);
    return out;
}

std::optional<MouseClick> MouseDecoder::finishX10() {
    // Each value is sent with 32 added, so the bytes 32, 33, 34 mean button 0, column 1, row 2.
    // The unsigned cast keeps columns and rows above 95 from turning negative.
    MouseClick click{MouseForm::X10, static_cast<unsigned char>(pending_[3]) - 32,
                     static_cast<unsigned char>(pending_[4]) - 32,
                     static_cast<unsigned char>(pending_[5]) - 32, false};
    pending_.clear();
    return click;
}

std::optional<MouseClick> MouseDecoder::finishText(char final) {
    const bool sgr = pending_[2] == '<';
    // Cuts off the introducer and the final letter: "ESC [ < 0;5;7M" has 9 bytes, so 5 are taken
    // from index 3, giving "0;5;7".
    const std::string_view body =
        std::string_view(pending_).substr(sgr ? 3 : 2, pending_.size() - (sgr ? 4 : 3));
    const std::vector<int> v = numbers(body);
    if (v.size() != 3 || (!sgr && final == 'm')) {
        reject();
        return std::nullopt;
    }
    pending_.clear();
    if (sgr) return MouseClick{MouseForm::Sgr, v[0], v[1], v[2], final == 'm'};
    // Only the button carries the offset of 32 here; column and row are plain numbers.
    return MouseClick{MouseForm::Urxvt, v[0] - 32, v[1], v[2], false};
}

void MouseDecoder::reject() {
    passed_ += pending_;
    pending_.clear();
}

}  // namespace tarvik::sim
