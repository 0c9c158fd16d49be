// Which characters the text form of records hides behind a "\u{...}" escape.
#pragma once

namespace vesk::cli {

// True for characters a reader could not see or tell apart when written as themselves: those
// with the property Grapheme_Extend or of the general categories Cc, Cf, Cs, Co, Cn, Zl, Zp or Zs
// (the ASCII space excepted). Characters with a short escape of their own, such as the tab, are
// control characters too; the text form checks for those first.
bool needs_unicode_escape(char32_t code_point);

}  // namespace vesk::cli
