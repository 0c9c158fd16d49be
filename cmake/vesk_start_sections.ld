/* Added to the default layout (INSERT): the start-up code of .init and .fini, and the stubs by
   which a static program calls the C library's processor-specific string functions (.iplt),
   go in front of .text, beside the ordered functions, instead of behind all the program's
   code in a 64 KiB window of their own. */
SECTIONS
{
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .iplt : { *(.iplt) }
}
INSERT BEFORE .text;
