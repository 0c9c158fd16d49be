/*
 * Expands one capability string in a single left-to-right pass over its bytes. Plain bytes are
 * copied to the output, and each percent sign hands the next byte to an operator that works on a
 * stack of numbers and texts. Operators report failure by returning false, which ends the pass and
 * drops whatever was already written. Conditions build no tree: their operators only move the read
 * position forward past the part that must not run. Stack, variables and output belong to one
 * object made for one call, so nothing carries over between expansions.
 */
#include "runner/report/terminfo_expand.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vesk::runner {

namespace {

constexpr std::size_t kParamCount = 9;
constexpr std::size_t kVariableCount = 26;

// Numbers wrap like the 32-bit integers of the database's own expander, without undefined
// behaviour: every result is computed in 64 bits and cut back.
std::int32_t wrap(std::int64_t value) {
  // Going through unsigned types keeps the low 32 bits: 2147483647 + 1 arrives as 2147483648 and
  // leaves as -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// Good for one run, since run moves the output away and leaves the read position where it stopped.
// The position never passes the end of the text, and the bounds checks below rely on that. The
// text is only viewed, so it must outlive the object.
class Expander {
 public:
  Expander(std::string_view capability, std::span<const TerminfoParam> params) : text_(capability) {
    // Parameters past the ninth are ignored, as a single digit selects them. Slots that are not
    // filled keep the variant's first alternative, the number 0.
    for (std::size_t i = 0; i < params.size() && i < kParamCount; ++i) params_[i] = params[i];
  }

  std::optional<std::string> run() {
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c != '%') {
        out_ += c;
        continue;
      }
      if (!step()) return std::nullopt;
    }
    return std::move(out_);
  }

 private:
  // One operator after a '%'.
  bool step() {
    if (at_ >= text_.size()) return false;
    const char op = text_[at_++];
    switch (op) {
      case '%':
        out_ += '%';
        return true;
      case 'c':
        return output_char();
      case 's':
        return output_text();
      case 'd':
      case 'o':
      case 'x':
      case 'X':
        return output_number(op);
      case 'p':
        return push_param();
      case 'P':
        return store_variable();
      case 'g':
        return load_variable();
      case '\'':
        return push_char_constant();
      case '{':
        return push_int_constant();
      case 'l':
        return push_length();
      case 'i':
        increment_first_params();
        return true;
      case '!':
      case '~':
        return unary(op);
      // The start and end of a condition need no action when reached in normal flow: the choice is
      // made at 't' and 'e', and these two only serve as landmarks for the skipping scan.
      case '?':
      case ';':
        return true;
      case 't':
        return then_part();
      case 'e':
        skip_to_end_of_condition(false);  // the then-part ran: skip the else-part
        return true;
      // Whatever is left is taken as a two-operand operator, and a byte that is none of those
      // fails there.
      default:
        return binary(op);
    }
  }

  // A text on top is removed as well before the failure is reported. That loses nothing, because
  // every caller then fails the whole expansion.
  std::optional<std::int32_t> pop_number() {
    if (stack_.empty()) return std::nullopt;
    const TerminfoParam top = std::move(stack_.back());
    stack_.pop_back();
    if (const auto* number = std::get_if<std::int32_t>(&top)) return *number;
    return std::nullopt;
  }

  std::optional<std::string> pop_text() {
    if (stack_.empty()) return std::nullopt;
    TerminfoParam top = std::move(stack_.back());
    stack_.pop_back();
    if (auto* text = std::get_if<std::string>(&top)) return std::move(*text);
    return std::nullopt;
  }

  bool output_char() {
    const auto value = pop_number();
    if (!value) return false;
    // Only the low byte is written, so 321 gives the byte 65, 'A'.
    out_ += static_cast<char>(static_cast<std::uint8_t>(*value));
    return true;
  }

  bool output_text() {
    const auto value = pop_text();
    if (!value) return false;
    out_ += *value;
    return true;
  }

  bool output_number(char format) {
    const auto value = pop_number();
    if (!value) return false;
    if (format == 'd') {
      out_ += std::to_string(*value);
      return true;
    }
    const char* digits = format == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    const unsigned base = format == 'o' ? 8 : 16;
    // Octal and hexadecimal show the 32-bit pattern instead of a sign: -1 in 'x' form gives
    // ffffffff.
    auto bits = static_cast<std::uint32_t>(*value);
    std::string reversed;
    // Digits come out lowest first and are reversed afterwards. The test stands at the end so that
    // 0 still yields one digit.
    do {
      reversed += digits[bits % base];
      bits /= base;
    } while (bits != 0);
    out_.append(reversed.rbegin(), reversed.rend());
    return true;
  }

  bool push_param() {
    if (at_ >= text_.size()) return false;
    const char digit = text_[at_++];
    if (digit < '1' || digit > '9') return false;
    // The stack gets a copy, so a later 'i' changes what the next push sees but not a value
    // already pushed.
    stack_.push_back(params_[static_cast<std::size_t>(digit - '1')]);
    return true;
  }

  // Lower-case names are the dynamic variables, upper-case the static ones; both only live as
  // long as this expansion, so one colour switch never leaks into the next.
  TerminfoParam* variable(char name) {
    if (name >= 'a' && name <= 'z') return &dynamic_[static_cast<std::size_t>(name - 'a')];
    if (name >= 'A' && name <= 'Z') return &static_[static_cast<std::size_t>(name - 'A')];
    return nullptr;
  }

  bool store_variable() {
    if (at_ >= text_.size() || stack_.empty()) return false;
    TerminfoParam* slot = variable(text_[at_++]);
    if (slot == nullptr) return false;
    *slot = std::move(stack_.back());
    stack_.pop_back();
    return true;
  }

  bool load_variable() {
    if (at_ >= text_.size()) return false;
    const TerminfoParam* slot = variable(text_[at_++]);
    if (slot == nullptr) return false;
    stack_.push_back(*slot);
    return true;
  }

  bool push_char_constant() {
    // Needs the character and its closing quote. The subtraction cannot wrap, as the position is
    // at most the size.
    if (text_.size() - at_ < 2 || text_[at_ + 1] != '\'') return false;
    stack_.emplace_back(static_cast<std::int32_t>(static_cast<std::uint8_t>(text_[at_])));
    at_ += 2;
    return true;
  }

  bool push_int_constant() {
    std::int64_t value = 0;
    bool any_digit = false;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      value = value * 10 + (text_[at_] - '0');
      // Checked after every digit, so that a long run of digits is refused before the 64-bit value
      // could overflow.
      if (value > INT32_MAX) return false;
      any_digit = true;
      ++at_;
    }
    if (!any_digit || at_ >= text_.size() || text_[at_] != '}') return false;
    ++at_;
    stack_.emplace_back(static_cast<std::int32_t>(value));
    return true;
  }

  bool push_length() {
    const auto value = pop_text();
    if (!value) return false;
    stack_.emplace_back(wrap(static_cast<std::int64_t>(value->size())));
    return true;
  }

  void increment_first_params() {
    for (std::size_t i = 0; i < 2; ++i) {
      // Applies to the first two parameters only, for sequences that count from 1: parameters 4
      // and 9 become 5 and 10. A text parameter is left as it is.
      if (auto* number = std::get_if<std::int32_t>(&params_[i])) *number = wrap(*number + 1LL);
    }
  }

  bool unary(char op) {
    const auto value = pop_number();
    if (!value) return false;
    stack_.emplace_back(op == '!' ? static_cast<std::int32_t>(*value == 0) : ~*value);
    return true;
  }

  bool binary(char op) {
    // The right operand was pushed last and so comes off first: with parameters 7 and 2,
    // "%p1%p2%-" gives 5, not -5.
    const auto right = pop_number();
    const auto left = pop_number();
    if (!right || !left) return false;
    const std::int64_t x = *left;
    const std::int64_t y = *right;
    std::int64_t result = 0;
    switch (op) {
      case '+':
        result = x + y;
        break;
      case '-':
        result = x - y;
        break;
      case '*':
        result = x * y;
        break;
      case '/':
        // Division by zero gives 0 instead of trapping, and so does the remainder below. The
        // 64-bit operands also make -2147483648 / -1 harmless: the quotient 2147483648 fits and
        // wraps back to -2147483648.
        result = y == 0 ? 0 : x / y;
        break;
      case 'm':
        result = y == 0 ? 0 : x % y;
        break;
      case '&':
        result = x & y;
        break;
      case '|':
        result = x | y;
        break;
      case '^':
        result = x ^ y;
        break;
      case '=':
        result = x == y;
        break;
      case '<':
        result = x < y;
        break;
      case '>':
        result = x > y;
        break;
      case 'A':
        result = x != 0 && y != 0;
        break;
      case 'O':
        result = x != 0 || y != 0;
        break;
      default:
        return false;
    }
    stack_.emplace_back(wrap(result));
    return true;
  }

  bool then_part() {
    const auto condition = pop_number();
    if (!condition) return false;
    // On zero, reading resumes just after the matching 'e', where either the else-part or the next
    // test of an else-if chain stands. In "%?%p1%{8}%<%t3%p1%d%e9%;", parameter 1 gives 1 < 8, so
    // "31" is written and the 'e' then skips the 9; parameter 8 gives 0, and only "9" is written.
    if (*condition == 0) skip_to_end_of_condition(true);
    return true;
  }

  // Skips to just after the "%;" that closes the current condition, or, when `stop_at_else`,
  // to just after its own "%e" if that comes first. Nested conditions are stepped over whole;
  // an unclosed condition simply runs to the end of the string.
  void skip_to_end_of_condition(bool stop_at_else) {
    int depth = 0;
    while (at_ < text_.size()) {
      // Operators are consumed as pairs, so the second sign of "%%" cannot be mistaken for the
      // start of another operator: "%%;" closes nothing.
      if (text_[at_++] != '%' || at_ >= text_.size()) continue;
      const char op = text_[at_++];
      if (op == '?') {
        ++depth;
      } else if (op == ';') {
        // At depth 0 this end belongs to the condition being skipped; a deeper one only closes a
        // nested condition.
        if (depth == 0) return;
        --depth;
      } else if (op == 'e' && depth == 0 && stop_at_else) {
        return;
      } else if (op == '\'' && at_ < text_.size()) {
        at_ = std::min(text_.size(), at_ + 2);  // a quoted character may be '%' itself
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::array<TerminfoParam, kParamCount> params_{};
  std::array<TerminfoParam, kVariableCount> dynamic_{};
  std::array<TerminfoParam, kVariableCount> static_{};
  std::vector<TerminfoParam> stack_;
  std::string out_;
};

}  // namespace

std::optional<std::string> expand_terminfo_string(std::string_view capability,
                                                  std::span<const TerminfoParam> params) {
  return Expander(capability, params).run();
}

}  // namespace vesk::runner
