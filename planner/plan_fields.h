// The plan model's persistence: every link and setting of a plan, route or placemark is the
// text of a user field value under the store object's type, its definition found by name with
// the plan field code (made when missing). Numbers are written with "%d", several separated by
// one blank, and read back the lenient way: leading blanks, a sign and the digits up to the
// first other unit, no digits giving 0 and a number beyond 32 bits the nearest end of the range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct wivFieldDef_C;
struct wivObject_C;
struct wivType_C;

// The field code of every definition the planner makes.
constexpr uint8_t kPlanFieldCode = 12;

// The definition of the name under the type (made, as a system definition, when missing); null
// without a type or an open project.
wivFieldDef_C* PlanField_Def(wivType_C* type, const char16_t* name);

// The object's text under the definition; "" without the object, the definition or a value.
std::u16string PlanField_GetText(const wivObject_C* obj, const wivFieldDef_C* def);
// Updates the object's value record, or creates one; nothing without object or definition.
void PlanField_SetText(const wivObject_C* obj, const wivFieldDef_C* def, const char16_t* text);

// The same by name under the type.
std::u16string PlanField_Get(const wivObject_C* obj, wivType_C* type, const char16_t* name);
void PlanField_Set(const wivObject_C* obj, wivType_C* type, const char16_t* name,
                   const std::u16string& text);

// The number a field text starts with (see the top of this file).
int PlanField_ToInt(const std::u16string& text);
// Up to count numbers separated by blanks, stopping at the first text that is no number; the
// numbers not found are 0. Returns how many were read.
int PlanField_ReadInts(const std::u16string& text, int* values, int count);
// "%d" of each value, separated by one blank.
std::u16string PlanField_FormatInts(const int* values, int count);
std::u16string PlanField_FormatInt(int value);
// "%s_%d": the key of a numbered field ("ArriveTimeField_1").
std::u16string PlanField_Key(const char16_t* prefix, int number);

// Hexadecimal digits (either case), at most eight, as a number; false, with value unchanged,
// for an empty text or any other character.
bool PlanField_ReadHex(std::u16string_view text, uint32_t& value);
