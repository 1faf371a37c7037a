// The pictures of rating and price-rating values on the information pages. A value is the
// text a rating field stores: one of the rating texts of the string table ("Excellent" ...
// "None", or "Very Expensive" ... "None") or a digit 5 to 0, compared exactly and with case;
// anything else counts as 0.
#pragma once

#include <string>

// "Rating_0.png" to "Rating_5.png".
std::u16string GetRatingImageFile(const char16_t* value);
// "PriceRating_0.png" to "PriceRating_5.png".
std::u16string GetPriceRatingImageFile(const char16_t* value);
// Whether a rating field holds no rating at all: the text "None" or "0". Such a field gets an
// empty row.
bool IsNoRating(const char16_t* value);
