// The members of the planner map page's commands, read as the page sends them. The argument is a
// JSON object: a missing number reads 0 and a missing text empty, but a member of another type
// than the one asked for is no value. Positions are in degrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class quvoJsonValue_C;
struct wivGeoPos;

// The member of that name; null when there is none or the argument is no object.
const quvoJsonValue_C* PageMember(const quvoJsonValue_C& arg, const char16_t* name);
// A finite number; 0 when the member is missing; false when it is no number.
bool PageNumber(const quvoJsonValue_C& arg, const char16_t* name, double& value);
// "Id": a whole store id from 1 to 4294967295.
bool PageId(const quvoJsonValue_C& arg, uint32_t& id);
// The text of the member; empty when it is missing or no text.
std::u16string PageText(const quvoJsonValue_C& arg, const char16_t* name);
// "Lat" and "Lng", each a number within the range of its kind.
bool PageLatLng(const quvoJsonValue_C& arg, double& lat, double& lng);

// The points of a page array [{"Lat":..,"Lng":..},...] in order, altitude -5000 (none); false,
// with no points, when it is no array, an item is no such object, a value is not a finite
// latitude or longitude, or it holds more points than a drawn line can.
bool ReadPagePoints(const quvoJsonValue_C* array, std::vector<wivGeoPos>& points);
