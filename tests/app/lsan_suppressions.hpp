#pragma once
// Include in exactly one source of a test program that starts the whole App.
// fontconfig keeps a small allocation (288 bytes, once per process) that it
// never frees; the leak checker of the sanitizer build would fail the program
// at exit for it. Nothing of the game's own is suppressed.

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
