/*
 * Decodes a compiled terminfo description into numbers and strings and looks them up by name. The
 * parser walks the bytes once, front to back, so each section must be consumed before the next can
 * be reached. A short read, a negative count or a text outside its table makes the whole result
 * absent, not partial. Standard capabilities are kept by position and found through the small
 * tables; extended ones are kept under the names that the file gives them.
 */
#include "runner/report/terminfo_entry.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace vesk::runner {

namespace {

// Octal: 0432 is 0x011A, so such a file starts with the bytes 1A 01.
constexpr std::uint16_t kMagic16BitNumbers = 0432;
constexpr std::uint16_t kMagic32BitNumbers = 01036;

// Positions of the standard capabilities in the compiled arrays, which are fixed by the
// database's format. Only the capabilities that the runner reads, plus a few for diagnosis.
constexpr std::array<std::pair<std::string_view, std::size_t>, 4> kStandardNumbers{{
    {"cols", 0},
    {"lines", 2},
    {"colors", 13},
    {"pairs", 14},
}};
constexpr std::array<std::pair<std::string_view, std::size_t>, 5> kStandardStrings{{
    {"sgr0", 39},
    {"sgr", 131},
    {"op", 297},
    {"setaf", 359},
    {"setab", 360},
}};

template <std::size_t N>
std::optional<std::size_t> standard_index(
    const std::array<std::pair<std::string_view, std::size_t>, N>& table, std::string_view name) {
  for (const auto& [known, index] : table) {
    if (known == name) return index;
  }
  return std::nullopt;
}

// A cursor over the file that refuses every read past the end.
class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}

  bool at_end() const { return position_ >= data_.size(); }

  std::optional<std::int32_t> read_i16() {
    if (data_.size() - position_ < 2) return std::nullopt;
    const auto low = static_cast<std::uint8_t>(data_[position_]);
    const auto high = static_cast<std::uint8_t>(data_[position_ + 1]);
    position_ += 2;
    // The signed cast extends the sign, so the bytes FF FF become -1 and callers can tell absent
    // entries by a negative value.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }

  std::optional<std::int32_t> read_i32() {
    if (data_.size() - position_ < 4) return std::nullopt;
    std::uint32_t value = 0;
    // Goes from the highest byte down, as the file stores the lowest first: 00 01 00 00 gives 256.
    for (int i = 3; i >= 0; --i) {
      value =
          (value << 8) | static_cast<std::uint8_t>(data_[position_ + static_cast<std::size_t>(i)]);
    }
    position_ += 4;
    return static_cast<std::int32_t>(value);
  }

  std::optional<std::string_view> take(std::size_t count) {
    if (data_.size() - position_ < count) return std::nullopt;
    const std::string_view piece = data_.substr(position_, count);
    position_ += count;
    return piece;
  }

  // Sections after the names and the booleans start on an even offset.
  void align_even() {
    // At an odd end of the data there is no padding byte to skip, so the position stays and
    // at_end() holds.
    if (position_ % 2 != 0 && position_ < data_.size()) ++position_;
  }

 private:
  std::string_view data_;
  // Never exceeds the size of `data_`, as each move is checked first; the unsigned subtractions in
  // the readers rely on this.
  std::size_t position_ = 0;
};

std::optional<std::size_t> read_count(ByteReader& reader) {
  const auto value = reader.read_i16();
  // A negative count must stop here: cast to size_t, -1 would become an enormous one.
  if (!value || *value < 0) return std::nullopt;
  return static_cast<std::size_t>(*value);
}

// The NUL-terminated text at `offset` of `table`; absent when it does not lie inside the table.
std::optional<std::string_view> text_at(std::string_view table, std::size_t offset) {
  if (offset >= table.size()) return std::nullopt;
  const std::size_t end = table.find('\0', offset);
  // A text without its NUL is refused, not cut off at the table's end. An offset that points at a
  // NUL gives an empty text, which is not the same as absent.
  if (end == std::string_view::npos) return std::nullopt;
  return table.substr(offset, end - offset);
}

}  // namespace

// Good for one parse() only, since the cursor is not rewound and the finished entry is moved out.
class TerminfoParser {
 public:
  explicit TerminfoParser(std::string_view bytes) : reader_(bytes) {}

  std::optional<TerminfoEntry> parse() {
    const auto magic = reader_.read_i16();
    if (!magic) return std::nullopt;
    const auto magic_value = static_cast<std::uint16_t>(*magic);
    if (magic_value == kMagic16BitNumbers) {
      wide_numbers_ = false;
    } else if (magic_value == kMagic32BitNumbers) {
      wide_numbers_ = true;
    } else {
      return std::nullopt;
    }
    const auto names_size = read_count(reader_);
    const auto flag_count = read_count(reader_);
    const auto number_count = read_count(reader_);
    const auto string_count = read_count(reader_);
    const auto table_size = read_count(reader_);
    if (!names_size || !flag_count || !number_count || !string_count || !table_size) {
      return std::nullopt;
    }
    // Names and flags are not kept, but must be stepped over for the numbers to be read from the
    // right place.
    if (!reader_.take(*names_size)) return std::nullopt;
    if (!reader_.take(*flag_count)) return std::nullopt;
    reader_.align_even();
    for (std::size_t i = 0; i < *number_count; ++i) {
      const auto number = read_number();
      if (!number) return std::nullopt;
      // An absent number still takes a slot, so that the index remains the capability's position:
      // after 80, -1, 24 the value of "lines" is found at index 2.
      entry_.numbers_.push_back(*number >= 0 ? std::optional(*number) : std::nullopt);
    }
    std::vector<std::int32_t> offsets;
    if (!read_offsets(*string_count, offsets)) return std::nullopt;
    const auto table = reader_.take(*table_size);
    if (!table) return std::nullopt;
    for (const std::int32_t offset : offsets) {
      if (offset < 0) {  // absent or cancelled
        entry_.strings_.emplace_back();
        continue;
      }
      const auto text = text_at(*table, static_cast<std::size_t>(offset));
      if (!text) return std::nullopt;
      entry_.strings_.emplace_back(std::string(*text));
    }
    reader_.align_even();
    // The extended section is optional, so a file may end here; if one follows, it must parse or
    // the whole description is refused.
    if (!reader_.at_end() && !parse_extended()) return std::nullopt;
    // The move is spelled out because a member, unlike a local, is copied on return.
    return std::move(entry_);
  }

 private:
  // The magic sets the width of numbers in both sections; counts and string offsets have 16 bits
  // either way.
  std::optional<std::int32_t> read_number() {
    return wide_numbers_ ? reader_.read_i32() : reader_.read_i16();
  }

  bool read_offsets(std::size_t count, std::vector<std::int32_t>& offsets) {
    for (std::size_t i = 0; i < count; ++i) {
      const auto offset = reader_.read_i16();
      if (!offset) return false;
      offsets.push_back(*offset);
    }
    return true;
  }

  // The extended section: its own header, values, then a table holding first the string values
  // and then the names of all extended capabilities (flags, numbers, strings, in that order).
  bool parse_extended() {
    const auto flag_count = read_count(reader_);
    const auto number_count = read_count(reader_);
    const auto string_count = read_count(reader_);
    const auto item_count = read_count(reader_);  // not needed: the three counts say it all
    const auto table_size = read_count(reader_);
    if (!flag_count || !number_count || !string_count || !item_count || !table_size) {
      return false;
    }
    const auto flags = reader_.take(*flag_count);
    if (!flags) return false;
    reader_.align_even();
    std::vector<std::int32_t> numbers;
    for (std::size_t i = 0; i < *number_count; ++i) {
      const auto number = read_number();
      if (!number) return false;
      numbers.push_back(*number);
    }
    std::vector<std::int32_t> value_offsets;
    std::vector<std::int32_t> name_offsets;
    // The two lists lie back to back, so the order of these calls matters. With 1 flag, 2 numbers
    // and 3 strings, 3 value offsets come first and then 6 name offsets, absent values having
    // names too.
    if (!read_offsets(*string_count, value_offsets) ||
        !read_offsets(*flag_count + *number_count + *string_count, name_offsets)) {
      return false;
    }
    const auto table = reader_.take(*table_size);
    if (!table) return false;

    std::vector<std::optional<std::string_view>> values;
    std::size_t names_start = 0;  // the names follow the last string value
    for (const std::int32_t offset : value_offsets) {
      if (offset < 0) {
        values.emplace_back();
        continue;
      }
      const auto text = text_at(*table, static_cast<std::size_t>(offset));
      if (!text) return false;
      values.emplace_back(text);
      // The maximum is taken because offsets need not ascend. Values "ab" at 0 and "c" at 3 end at
      // 3 and 5, so names start at 5 and a name offset of 4 means position 9 of the table.
      names_start = std::max(names_start, static_cast<std::size_t>(offset) + text->size() + 1);
    }
    std::vector<std::string_view> names;
    for (const std::int32_t offset : name_offsets) {
      // Unlike a value, a name cannot be absent.
      if (offset < 0) return false;
      const auto name = text_at(*table, names_start + static_cast<std::size_t>(offset));
      if (!name) return false;
      names.push_back(*name);
    }

    // The flags' names come first.
    std::size_t next_name = flags->size();
    // `next_name` advances past absent values too, which keeps names and values paired: with 1
    // flag and 2 numbers, the numbers take names 1 and 2 and the strings go on from 3.
    for (const std::int32_t number : numbers) {
      if (number >= 0) entry_.extended_numbers_.emplace(names[next_name], number);
      ++next_name;
    }
    for (const auto& value : values) {
      if (value) entry_.extended_strings_.emplace(names[next_name], *value);
      ++next_name;
    }
    return true;
  }

  ByteReader reader_;
  bool wide_numbers_ = false;
  TerminfoEntry entry_;
};

std::optional<TerminfoEntry> TerminfoEntry::parse(std::string_view bytes) {
  return TerminfoParser(bytes).parse();
}

std::optional<std::int32_t> TerminfoEntry::number(std::string_view name) const {
  if (const auto index = standard_index(kStandardNumbers, name)) {
    // A file may hold fewer numbers than the standard positions reach, hence the size check. A
    // standard name with no value here is still looked for among the extended ones.
    if (*index < numbers_.size() && numbers_[*index]) return numbers_[*index];
  }
  const auto found = extended_numbers_.find(name);
  if (found != extended_numbers_.end()) return found->second;
  return std::nullopt;
}

std::optional<std::string> TerminfoEntry::string(std::string_view name) const {
  if (const auto index = standard_index(kStandardStrings, name)) {
    // Tests for presence, not for content: a capability stored as an empty text is returned as an
    // empty string.
    if (*index < strings_.size() && strings_[*index]) return strings_[*index];
  }
  const auto found = extended_strings_.find(name);
  if (found != extended_strings_.end()) return found->second;
  return std::nullopt;
}

}  // namespace vesk::runner
