// Resources need a library to live in; this file gives it a translation unit.
