/*
 * Turns the stored text of a rating into the name of its picture. Both picture functions pass
 * their own text table to RatingOf, which returns 0 to 5, and ImageFile puts that digit into the
 * name. IsNoRating tests the text itself, because an unknown text or null also ends as 0.
 */
#include "webmap/rating_image_file.h"

#include <cstdint>

#include "app/localized_strings.h"
#include "app/resource_ids.h"

namespace {

// The texts of ratings 5 down to 1; 0 is "None" for both.
constexpr uint32_t kRatingTexts[] = {kStrRatingExcellent, kStrRatingVeryGood, kStrRatingGood,
                                     kStrRatingFair, kStrRatingPoor};
constexpr uint32_t kPriceTexts[] = {kStrPriceVeryExpensive, kStrPriceExpensive, kStrPriceModerate,
                                    kStrPriceCheap, kStrPriceVeryCheap};

bool IsText(const char16_t* value, uint32_t id) {
    // A text that loads empty matches nothing, so an empty value is not taken for a rating.
    std::u16string text;
    LoadLocalizedString(id, text);
    return !text.empty() && text == value;
}

int RatingOf(const char16_t* value, const uint32_t (&texts)[5]) {
    if (!value) return 0;
    // The tables start with the text of 5, hence the index 5 - rating: "3" or the text at index 2
    // gives 3.
    for (int rating = 5; rating >= 1; --rating) {
        const char16_t digit[] = {static_cast<char16_t>(u'0' + rating), 0};
        if (IsText(value, texts[5 - rating]) || std::u16string(digit) == value) return rating;
    }
    return 0;
}

std::u16string ImageFile(const char16_t* prefix, int rating) {
    return prefix + std::u16string(1, static_cast<char16_t>(u'0' + rating)) + u".png";
}

}  // namespace

std::u16string GetRatingImageFile(const char16_t* value) {
    return ImageFile(u"Rating_", RatingOf(value, kRatingTexts));
}

std::u16string GetPriceRatingImageFile(const char16_t* value) {
    return ImageFile(u"PriceRating_", RatingOf(value, kPriceTexts));
}

bool IsNoRating(const char16_t* value) {
    return value && (IsText(value, kStrRatingNone) || std::u16string(u"0") == value);
}
