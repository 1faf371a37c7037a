// Placemarks of projects made in another UI language keep their description under that
// language's word for "Description"; the program's pages and writers look for "Description".
#pragma once

#include <string>

class wivProjectDB;

// The value type of a field of several lines of text.
constexpr unsigned char kMultilineFieldType = 12;

// For every type of the project's placemarks whose first own field named localName holds a
// value of a placemark: that field becomes the multi-line field "Description" in its place,
// with every value of it (a field that already is that is left alone). The number of fields
// turned.
int ConvertDescriptionFields(wivProjectDB* db, const std::u16string& localName);
