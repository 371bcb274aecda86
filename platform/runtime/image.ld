/* An image's three parts, each on pages of its own. The first page is left for the PE headers. */
ENTRY(_start)

PHDRS {
  code PT_LOAD FLAGS(5);
  constants PT_LOAD FLAGS(4);
  data PT_LOAD FLAGS(6);
  /* Not loaded: the PE conversion reads the relocations from here and writes the image's own table. */
  relocations PT_NULL;
}

SECTIONS {
  . = 0x1000;
  .text : { *(.text .text.*) } :code

  /* The firmware's loader relocates before it protects, so tables of pointers can be read-only too. */
  . = ALIGN(0x1000);
  .rodata : { *(.rodata .rodata.*) *(.data.rel.ro .data.rel.ro.*) *(.got .got.*) } :constants
  .init_array : {
    gFirstConstructor = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    gEndOfConstructors = .;
  } :constants

  . = ALIGN(0x1000);
  .data : { *(.data .data.*) } :data
  .bss : { *(.bss .bss.* COMMON) } :data

  .rela.dyn : { *(.rela.*) } :relocations
  .dynsym : { *(.dynsym) } :relocations
  .dynstr : { *(.dynstr) } :relocations
  .dynamic : { *(.dynamic) } :relocations

  /DISCARD/ : { *(.eh_frame .eh_frame_hdr .fini_array .fini_array.* .hash .gnu.hash) }
}
