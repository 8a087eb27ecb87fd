/*
 * Cuts a stream of bytes into messages and puts the length header before outgoing bodies. `feed`
 * appends bytes to the reader's buffer, and `next_frame` takes a header block, remembers its
 * length, and hands out the body once enough bytes are there. What was learned between calls stays
 * in the `FrameReader`, so a message may arrive in pieces of whatever size. Call `next_frame`
 * until it returns `need_more`, and finish with each body before the next `feed`, which may move
 * the buffer.
 */
#include "src/lsp/framing.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace talint::lsp {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLengthField = "content-length";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_folded(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<uint64_t> decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, since unsigned overflow would wrap to a small, believable length.
    // After 1844674407370955161 a digit 5 still fits (the 64-bit maximum), while a 6 lowers the
    // limit to 1844674407370955160 and is refused.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// The body length the header block gives, or what is wrong with it.
std::optional<uint64_t> body_length_of(std::string_view block, std::string& problem) {
  std::optional<uint64_t> length;
  while (!block.empty()) {
    const std::size_t eol = block.find("\r\n");
    const std::string_view line = block.substr(0, eol);
    // The caller cuts the block before its blank line, so the last line has no "\r\n" and empties
    // the block here.
    block = eol == std::string_view::npos ? std::string_view() : block.substr(eol + 2);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      problem = "a header line without a colon";
      return std::nullopt;
    }
    if (!equal_folded(trim(line.substr(0, colon)), kLengthField)) continue;
    // With the field repeated, the last value wins: 5 and then 7 gives 7. A value that is no
    // number fails at once.
    length = decimal(trim(line.substr(colon + 1)));
    if (!length) {
      problem = "a Content-Length that is no number";
      return std::nullopt;
    }
  }
  if (!length) problem = "a header without Content-Length";
  return length;
}

// Where a later "Content-Length" begins in the block, or npos.
std::size_t later_length_field(std::string_view block) {
  // Searches from the back and stops at 1, never 0: resuming at offset 0 would read the same bad
  // header again forever. In "bcContent-Length: 1" it returns 2.
  for (std::size_t at = block.size(); at-- > 1;) {
    if (equal_folded(block.substr(at, kLengthField.size()), kLengthField)) return at;
  }
  return std::string_view::npos;
}

// Where "Content-Length" first begins in `s`, or npos.
std::size_t first_length_field(std::string_view s) {
  for (std::size_t at = 0; at + kLengthField.size() <= s.size(); ++at) {
    if (lower(s[at]) == 'c' && equal_folded(s.substr(at, kLengthField.size()), kLengthField)) {
      return at;
    }
  }
  return std::string_view::npos;
}

// Drops bytes up to the next "Content-Length"; false while none is there.
bool skip_to_length_field(FrameReader& reader) {
  const std::string_view pending = std::string_view(reader.buffer).substr(reader.start);
  const std::size_t found = first_length_field(pending);
  if (found == std::string_view::npos) {
    // Keeps the last 13 bytes, one less than the field name, because they may be its beginning. Of
    // 20 pending bytes 7 are dropped; of 5, none.
    reader.start += pending.size() - std::min(pending.size(), kLengthField.size() - 1);
    return false;
  }
  reader.start += found;
  reader.skipping = false;
  reader.scanned = 0;
  return true;
}

// `resume` counts from `start`. The bad header is reported here once; later calls return
// `need_more` until the next length field turns up.
Frame skipped(FrameReader& reader, std::size_t resume, std::string problem) {
  reader.start += resume;
  reader.scanned = 0;
  reader.skipping = true;
  return {FrameStatus::bad_header, {}, std::move(problem)};
}

}  // namespace

void feed(FrameReader& reader, std::string_view bytes) {
  // Taken bytes are dropped once they outweigh the rest, so the buffer stays
  // within twice what is pending and each byte is moved a bounded number of times.
  if (reader.start > 4096 && reader.start * 2 > reader.buffer.size()) {
    // This, like a growing append, invalidates bodies handed out earlier. `scanned` counts from
    // `start`, so it needs no change.
    reader.buffer.erase(0, reader.start);
    reader.start = 0;
  }
  reader.buffer.append(bytes);
}

Frame next_frame(FrameReader& reader) {
  if (reader.skipping && !skip_to_length_field(reader)) return {};
  const std::string_view pending = std::string_view(reader.buffer).substr(reader.start);
  if (!reader.have_header) {
    // Steps back three bytes, as a header end may be split between two feeds: with 10 bytes
    // scanned, the search begins at 7.
    const std::size_t from = reader.scanned >= 3 ? reader.scanned - 3 : 0;
    const std::size_t end = pending.find(kHeaderEnd, from);
    // `npos` is the largest value, so the minimum is the block's length if its end was found and
    // the pending size if not.
    if (std::min(end, pending.size()) > kMaxHeaderBlock) {
      // Resumes one byte on, or a block that itself begins with "Content-Length" would be found
      // again.
      return skipped(reader, 1,
                     "a header block over " + std::to_string(kMaxHeaderBlock) + " bytes");
    }
    if (end == std::string_view::npos) {
      reader.scanned = pending.size();
      return {};
    }
    const std::string_view block = pending.substr(0, end);
    reader.scanned = 0;
    Frame bad{FrameStatus::bad_header, {}, {}};
    const std::optional<uint64_t> length = body_length_of(block, bad.problem);
    if (!length) {
      const std::size_t resume = later_length_field(block);
      reader.start += resume == std::string_view::npos ? end + kHeaderEnd.size() : resume;
      return bad;
    }
    if (*length > kMaxBody) {
      return skipped(reader, end + kHeaderEnd.size(),
                     "a Content-Length of " + std::to_string(*length) + " bytes, over " +
                         std::to_string(kMaxBody));
    }
    reader.start += end + kHeaderEnd.size();
    reader.have_header = true;
    reader.body_length = *length;
  }
  const std::size_t available = reader.buffer.size() - reader.start;
  // Compared as 64-bit numbers; the bound on the body was checked when its header was taken.
  if (reader.body_length > available) return {};
  const auto length = static_cast<std::size_t>(reader.body_length);
  // The view points into the buffer; moving `start` past it leaves the bytes in place.
  Frame message{
      FrameStatus::message, std::string_view(reader.buffer).substr(reader.start, length), {}};
  reader.start += length;
  reader.have_header = false;
  return message;
}

// A header already taken counts even when no byte of its body has come.
bool inside_message(const FrameReader& reader) {
  return reader.have_header || reader.start < reader.buffer.size();
}

std::string frame(std::string_view body) {
  std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  framed += body;
  return framed;
}

}  // namespace talint::lsp
