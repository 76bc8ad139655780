// Just enough JSON for the replay report: objects, arrays, numbers, booleans and
// strings made of bytes, where each byte stands for the character with its code point.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::replay {

// `cp` in UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// `bytes` as a JSON string literal: byte b is the character U+00bb, in UTF-8; quote,
// backslash and control characters escaped.
void appendJsonBytes(std::string& out, std::string_view bytes);

// Lower-case hex pairs, no separators.
std::string hexBytes(std::span<const std::uint8_t> bytes);

class JsonWriter {
  public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);
    JsonWriter& number(long long n);
    JsonWriter& boolean(bool b);
    JsonWriter& bytes(std::string_view text);

    const std::string& text() const { return out_; }

  private:
    // Commas between the members of the innermost open object or array.
    void separate();

    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};

}  // namespace tarvik::replay
