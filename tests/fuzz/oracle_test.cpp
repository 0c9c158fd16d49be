// The oracles of the fuzz targets: a reader that accepts too much would let every fault through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_oracles.hpp"
#include "fuzz_input.hpp"

namespace vesk::fuzz {
namespace {

using namespace std::literals;

// One row serves both suites below. The name becomes part of a gtest test name, so it must be
// unique within its suite and hold nothing but letters, digits and underscores.
struct OracleRow {
  const char* name;
  // Raw bytes, which need not be valid UTF-8: some rows are there to be rejected for exactly that.
  std::string text;
  bool valid;
};

// Found by gtest through argument-dependent lookup, so it has to stay in the namespace of
// OracleRow. Printing the name alone keeps control bytes and broken UTF-8 out of the test output.
void PrintTo(const OracleRow& row, std::ostream* out) {
  *out << row.name;
}

class JsonOracle : public ::testing::TestWithParam<OracleRow> {};

TEST_P(JsonOracle, JudgesLikeTheGrammar) {
  const OracleRow& row = GetParam();
  // An oracle returns an error text or nothing, so no value means accepted. The text shown helps
  // when a valid row is rejected; for an invalid row that got through it is empty.
  EXPECT_EQ(!json_error(row.text).has_value(), row.valid) << json_error(row.text).value_or("");
}

// JSON forbids raw characters below 0x20 in a string, hence 0x0A fails and 0x7F passes. ED A0 80
// would decode to the surrogate U+D800, which UTF-8 excludes.
INSTANTIATE_TEST_SUITE_P(
    Rows, JsonOracle,
    ::testing::Values(
        OracleRow{"WriterEvent",
                  R"({ "type": "test", "name": "a", "stdout": "x\n\u001b\"\\", "exec_time": 0.5 })",
                  true},
        OracleRow{"NumbersAndLiterals", R"([0, -1.5e+3, 2E-2, true, false, null, {}])", true},
        OracleRow{"Utf8InString", "\"\xE2\x80\x94\"", true},
        OracleRow{"RawLineFeedInString", "\"a\nb\"", false},
        OracleRow{"RawDeleteIsAllowed", "\"\x7F\"", true},
        OracleRow{"InvalidUtf8InString", "\"\xC3\x28\"", false},
        OracleRow{"SurrogateEncodedInUtf8", "\"\xED\xA0\x80\"", false},
        OracleRow{"UnknownEscape", R"("\x41")", false},
        OracleRow{"ShortUnicodeEscape", R"("\u00e")", false}, OracleRow{"LeadingZero", "01", false},
        OracleRow{"TrailingComma", R"({"a": 1,})", false},
        OracleRow{"UnquotedKey", "{a: 1}", false}, OracleRow{"TwoValues", "{} {}", false},
        OracleRow{"Unterminated", R"({"a": "b)", false}, OracleRow{"Empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Separate from JsonOracle despite the same parameter type: gtest runs each row through every
// TEST_P of its fixture class.
class XmlOracle : public ::testing::TestWithParam<OracleRow> {};

TEST_P(XmlOracle, JudgesLikeTheGrammar) {
  const OracleRow& row = GetParam();
  EXPECT_EQ(!xml_document_error(row.text).has_value(), row.valid)
      << xml_document_error(row.text).value_or("");
}

const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// A CDATA section cannot contain its own end mark, so WriterDocument splits it: "a]]" closes one
// section and ">" opens the next. EF BF BE is U+FFFE, which XML excludes.
INSTANTIATE_TEST_SUITE_P(
    Rows, XmlOracle,
    ::testing::Values(
        OracleRow{"WriterDocument",
                  kDeclaration +
                      R"(<testsuites><testsuite name="test" failures="1" >)"
                      R"(<testcase classname="integration" name="a" time="0"><failure )"
                      R"(message="x &amp; &#xA;" type="assert"/><system-out><![CDATA[a]]]]>)"
                      R"(<![CDATA[>]]>&#xA;<![CDATA[<]]><![CDATA[?b]]></system-out></testcase>)"
                      R"(<system-out/><system-err/></testsuite></testsuites>)"
                      "\n"s,
                  true},
        OracleRow{"NoDeclaration", "<a/>", true},
        OracleRow{"CdataEndInText", "<a>x]]>y</a>", false},
        OracleRow{"UnterminatedCdata", "<a><![CDATA[x</a>", false},
        OracleRow{"MismatchedEndTag", "<a><b></a></b>", false},
        OracleRow{"UnclosedRoot", "<a><b/>", false}, OracleRow{"TwoRoots", "<a/><b/>", false},
        OracleRow{"LessThanInAttribute", R"(<a b="<"/>)", false},
        OracleRow{"DuplicateAttribute", R"(<a b="1" b="2"/>)", false},
        OracleRow{"AttributesWithoutSpace", R"(<a b="1"c="2"/>)", false},
        OracleRow{"BareAmpersand", "<a>x & y</a>", false},
        OracleRow{"UndeclaredEntity", "<a>&nbsp;</a>", false},
        OracleRow{"ReferenceToForbiddenCharacter", "<a>&#x1b;</a>", false},
        OracleRow{"RawEscapeCharacter", "<a>\x1b</a>", false},
        OracleRow{"RawNonCharacter", "<a>\xEF\xBF\xBE</a>", false},
        OracleRow{"InvalidUtf8", "<a>\xC3\x28</a>", false},
        OracleRow{"ProcessingInstructionInContent", "<a><?x y?></a>", false},
        OracleRow{"DeclarationWithoutVersion", R"(<?xml encoding="UTF-8"?><a/>)", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FuzzInput, SplitsAtEveryNulKeepingEmptyPieces) {
  EXPECT_EQ(split_at_nul(""), std::vector<std::string_view>{});
  EXPECT_EQ(split_at_nul("setup"), std::vector<std::string_view>{"setup"});
  // The sv suffix keeps the length; a plain literal would end at the first NUL. Two NULs give
  // three pieces, the last one empty.
  EXPECT_EQ(split_at_nul("setup\0id\0"sv), (std::vector<std::string_view>{"setup", "id", ""}));
}

}  // namespace
}  // namespace vesk::fuzz
