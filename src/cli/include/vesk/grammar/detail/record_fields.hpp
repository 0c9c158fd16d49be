// How a record lists its fields: as (identifier, member) pairs in declaration order, in a constant
// that the compiler can read, made from the members' names by VESK_RECORD_FIELDS. The conversion,
// the text form and the check against the command table all walk this one list.
#pragma once

#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

// The library is built with hidden symbols; what this header declares is its interface.
#pragma GCC visibility push(default)
namespace vesk::cli {

// One field of `Record`: the identifier of the argument that fills it, and the member it names.
template <class Record, class Member>
struct Field {
  std::string_view id;
  Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> field(std::string_view id, Member Record::*member) {
  return {id, member};
}

// Declares the field list `fields` of `Record` from the names of its members, each written once:
// `VESK_RECORD_FIELDS(Start, id, period);` lists ("id", &Start::id) and ("period", &Start::period).
// A field's identifier is its member's name, so the two cannot disagree; the list follows the
// command table's order (table_agreement.hpp proves it) and names every member (checked there).
#define VESK_RECORD_FIELDS(Record, ...)                                     \
  static constexpr std::tuple fields {                                      \
    __VA_OPT__(VESK_DETAIL_EXPAND(VESK_DETAIL_FIELDS(Record, __VA_ARGS__))) \
  }
// One `field` per name, by repeated rescanning (up to 64 names).
#define VESK_DETAIL_FIELDS(Record, member, ...) \
  ::vesk::cli::field(#member, &Record::member)  \
      __VA_OPT__(, VESK_DETAIL_FIELDS_AGAIN VESK_DETAIL_PARENS(Record, __VA_ARGS__))
#define VESK_DETAIL_PARENS ()
#define VESK_DETAIL_FIELDS_AGAIN() VESK_DETAIL_FIELDS
#define VESK_DETAIL_EXPAND(...) \
  VESK_DETAIL_EXPAND3(VESK_DETAIL_EXPAND3(VESK_DETAIL_EXPAND3(VESK_DETAIL_EXPAND3(__VA_ARGS__))))
#define VESK_DETAIL_EXPAND3(...) \
  VESK_DETAIL_EXPAND2(VESK_DETAIL_EXPAND2(VESK_DETAIL_EXPAND2(VESK_DETAIL_EXPAND2(__VA_ARGS__))))
#define VESK_DETAIL_EXPAND2(...) \
  VESK_DETAIL_EXPAND1(VESK_DETAIL_EXPAND1(VESK_DETAIL_EXPAND1(VESK_DETAIL_EXPAND1(__VA_ARGS__))))
#define VESK_DETAIL_EXPAND1(...) __VA_ARGS__

// Calls `f(identifier, member)` for each field of `record` in declaration order; `record` may be
// const, and the member is then const too.
template <class Record, class F>
constexpr void for_each_field(Record& record, F&& f) {
  using Fields = decltype(std::remove_const_t<Record>::fields);
  // Each field is read into a constant, so that its identifier and member are known where they
  // are used and the list itself need not be kept in the program.
  [[maybe_unused]] const auto visit =
      [&]<std::size_t Index>(std::integral_constant<std::size_t, Index>) {
        constexpr auto each = std::get<Index>(std::remove_const_t<Record>::fields);
        f(each.id, record.*each.member);
      };
  const auto visit_all = [&]<std::size_t... Index>(std::index_sequence<Index...>) {
    (visit(std::integral_constant<std::size_t, Index>{}), ...);
  };
  visit_all(std::make_index_sequence<std::tuple_size_v<Fields>>{});
}

}  // namespace vesk::cli
#pragma GCC visibility pop
