#pragma once
// Marks a text of a table for the message catalogue without translating it:
// tables keep the Korean text, and whatever shows it translates it then
// (lang/language.hpp's `tr`). Header only, so the simulation core may mark
// its names and still use no library.
#define N_(text) text
