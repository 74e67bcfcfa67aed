// Little-endian writing and bounds-checked reading of the drawing file's fields.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "contract/dcal.h"

namespace arvena::wb::files {

// Fields are appended back to back, with no padding or type marks, so a reader has to ask for the
// same fields in the same order. Shifting the bytes out of the value keeps the result independent
// of the host's byte order: u32(0x0102) appends 02 01 00 00.
class ByteWriter {
 public:
  void u8(uint8_t v) { buf_.push_back(static_cast<char>(v)); }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void f64(double v) { u64(std::bit_cast<uint64_t>(v)); }
  void point(const Point& p) {
    f64(p.x);
    f64(p.y);
    f64(p.z);
  }
  // No length is written here, so the reader must learn n some other way.
  void bytes(const void* p, std::size_t n) { buf_.append(static_cast<const char*>(p), n); }
  // A text of at most 2^32 - 1 bytes, with its length in front.
  void text(std::string_view s) {
    u32(static_cast<uint32_t>(s.size()));
    bytes(s.data(), s.size());
  }
  const std::string& data() const { return buf_; }
  std::string take() { return std::move(buf_); }

 private:
  std::string buf_;
};

// Every read fails (and keeps failing) once the data runs out.
class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}

  bool u8(uint8_t& v) {
    if (!need(1)) return false;
    v = static_cast<uint8_t>(data_[pos_++]);
    return true;
  }
  bool u32(uint32_t& v) {
    if (!need(4)) return false;
    v = 0;
    // The inner cast to uint8_t matters where char is signed: a byte 0xFF would otherwise widen to
    // 0xFFFFFFFF and overwrite the higher bytes.
    for (int i = 0; i < 4; ++i)
      v |= static_cast<uint32_t>(static_cast<uint8_t>(data_[pos_++])) << (8 * i);
    return true;
  }
  bool i32(int32_t& v) {
    uint32_t u;
    if (!u32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
  }
  bool u64(uint64_t& v) {
    if (!need(8)) return false;
    v = 0;
    for (int i = 0; i < 8; ++i)
      v |= static_cast<uint64_t>(static_cast<uint8_t>(data_[pos_++])) << (8 * i);
    return true;
  }
  bool f64(double& v) {
    uint64_t u;
    if (!u64(u)) return false;
    v = std::bit_cast<double>(u);
    return true;
  }
  bool point(Point& p) { return f64(p.x) && f64(p.y) && f64(p.z); }
  bool bytes(void* p, std::size_t n) {
    if (!need(n)) return false;
    // Passing a null p to memcpy is undefined even for zero bytes, and an empty string or vector
    // may give one.
    if (n) std::memcpy(p, data_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  // The length is checked against maxLen and the remaining data before s is assigned, so a damaged
  // length cannot cause a huge allocation. A text over the limit also puts the reader in its
  // failed state.
  bool text(std::string& s, std::size_t maxLen) {
    uint32_t n;
    if (!u32(n) || n > maxLen || !need(n)) {
      ok_ = false;
      return false;
    }
    s.assign(data_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool skip(std::size_t n) {
    if (!need(n)) return false;
    pos_ += n;
    return true;
  }
  std::size_t remaining() const { return data_.size() - pos_; }
  std::size_t position() const { return pos_; }
  bool ok() const { return ok_; }

 private:
  // Comparing with what is left avoids computing pos_ + n, which could wrap for a huge n.
  bool need(std::size_t n) {
    if (!ok_ || data_.size() - pos_ < n) {
      ok_ = false;
      return false;
    }
    return true;
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace arvena::wb::files
