// How a record lists its fields: once, as (identifier, member) pairs in declaration order, in a
// constant that the compiler can read. The conversion, the text form and the check against the
// command table all walk this one list.
#pragma once

#include <string_view>
#include <tuple>
#include <type_traits>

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

// Calls `f(identifier, member)` for each field of `record` in declaration order; `record` may be
// const, and the member is then const too.
template <class Record, class F>
constexpr void for_each_field(Record& record, F&& f) {
  std::apply([&](const auto&... each) { (f(each.id, record.*each.member), ...); },
             std::remove_const_t<Record>::fields);
}

}  // namespace vesk::cli
