// JSON text written as it goes, laid out byte for byte as nlohmann's dump(2)
// lays out the same value, for the values written once per diagnostic:
// building each as a library value cost ten times what writing it does.
// Strings are escaped as dump escapes them with invalid UTF-8 replaced: '"',
// '\\' and the bytes below 0x20 escaped, other UTF-8 as it is, and each
// ill-formed piece as U+FFFD.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace talint {

// Writes into `buffer` from its start, growing it as needed and never
// shrinking it, so that a buffer kept for many values is allocated and
// cleared only while it grows; `text()` is what was written.
class JsonText {
 public:
  // `depth` is how deep the value written stands: members and elements are
  // indented one level more.
  JsonText(std::string& buffer, int depth)
      : buffer_(buffer), at_(buffer.data()), end_(buffer.data() + buffer.size()), depth_(depth) {}

  std::string_view text() const {
    return {buffer_.data(), static_cast<std::size_t>(at_ - buffer_.data())};
  }
  int depth() const { return depth_; }

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }

  // The place of the next element of the open array.
  void element() {
    const std::size_t indent = static_cast<std::size_t>(depth_) * 2;
    room(indent + 2);
    if (!empty_) *at_++ = ',';
    *at_++ = '\n';
    spaces(indent);
    empty_ = false;
  }

  // The place of the next member of the open object, and its key, which
  // needs no escape.
  void key(std::string_view key) {
    element();
    room(key.size() + 4);
    *at_++ = '"';
    std::memcpy(at_, key.data(), key.size());
    at_ += key.size();
    std::memcpy(at_, "\": ", 3);
    at_ += 3;
  }

  void string(std::string_view text);
  // A text from outside (a file name, a token) as the outputs show one:
  // each control byte and each byte that is not UTF-8 as "<1b>".
  void shown_string(std::string_view text);
  void number(int64_t n) {
    room(20);
    at_ = std::to_chars(at_, at_ + 20, n).ptr;
  }
  void boolean(bool value) { raw(value ? std::string_view("true") : std::string_view("false")); }
  void null() { raw("null"); }

  void raw(std::string_view text) {
    room(text.size());
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }

 private:
  void room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n) grow(n);
  }
  void grow(std::size_t n);
  void spaces(std::size_t n) {
    std::memset(at_, ' ', n);
    at_ += n;
  }
  void open(char bracket) {
    room(1);
    *at_++ = bracket;
    ++depth_;
    empty_ = true;
  }
  // A container that had nothing yet closes on the same line. Its parent
  // has had something once it closes (the container itself), so no stack
  // of these is needed.
  void close(char bracket) {
    --depth_;
    if (!empty_) {
      const std::size_t indent = static_cast<std::size_t>(depth_) * 2;
      room(indent + 1);
      *at_++ = '\n';
      spaces(indent);
    }
    room(1);
    *at_++ = bracket;
    empty_ = false;
  }

  std::string& buffer_;
  char* at_;
  char* end_;
  int depth_;
  bool empty_ = true;  // the innermost open container has had nothing yet
};

// `text` as a JSON string, quotes included.
void append_json_string(std::string& out, std::string_view text);

}  // namespace talint
