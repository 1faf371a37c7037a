/*
 * Builds the shown texts of effort figures, paces and climb rates from the descriptions in the
 * header. A figure's value gets its decimals in EffortFigureNumber, and EffortFigureText adds the
 * unit or puts the mark for none in its place. Descriptions are found by using the enum value as
 * an index, so the build stops if a row stands out of order.
 */
#include "sport/figures/effort_figures.h"

#include <cmath>

#include "platform/utf16.h"
#include "sport/figures/training_texts.h"
#include "store/values/c_locale_number.h"

namespace {

// Compares the rows present, so a new last enum value needs its row added along with it.
constexpr bool InTheirOrder() {
    for (size_t i = 0; i < kEffortFigureCount; ++i)
        if (static_cast<size_t>(kEffortFigureDescriptions[i].figure) != i) return false;
    return true;
}
static_assert(InTheirOrder(), "the descriptions stand in the order of their figures");

constexpr bool PacesInTheirOrder() {
    for (size_t i = 0; i < std::size(kPaceFigureDescriptions); ++i)
        if (static_cast<size_t>(kPaceFigureDescriptions[i].figure) != i) return false;
    return true;
}
static_assert(PacesInTheirOrder(), "the paces stand in the order of their figures");

// A column's title: the figure's name with the unit its column is in ("VAM (m/h)").
std::u16string ColumnTitle(uint32_t label, const char16_t* unit) {
    return training_texts::Label(label) + u" (" + unit + u')';
}

}  // namespace

std::u16string EffortFigureNumber(EffortFigure figure, double value) {
    return platform::FromUtf8(FormatFixedC(value, EffortFigureDescriptionOf(figure).decimals));
}

std::u16string EffortFigureText(EffortFigure figure, double value) {
    // A weighted power of 0 reads as none, while 0 matches or a balance of -1.5 kJ is shown as a
    // number.
    const bool none =
        !std::isfinite(value) || (!EffortFigureDescriptionOf(figure).signedValues && !(value > 0));
    if (none) return training_texts::kNone;
    const std::u16string unit = EffortFigureDescriptionOf(figure).unit;
    const std::u16string number = EffortFigureNumber(figure, value);
    // Without a unit the blank goes too, so an intensity ends at its last digit.
    return unit.empty() ? number : number + u' ' + unit;
}

std::u16string EffortFigureLabel(EffortFigure figure) {
    return training_texts::Label(EffortFigureDescriptionOf(figure).label);
}

std::u16string PaceFigureText(PaceFigure figure, double seconds) {
    return training_texts::Clock(seconds) + u' ' + PaceFigureDescriptionOf(figure).unit;
}

std::u16string EffortFigureColumnTitle(EffortFigure figure) {
    // Only figures with a columnLabel have a title here; the others hold 0 for it.
    const EffortFigureDescription& description = EffortFigureDescriptionOf(figure);
    return ColumnTitle(description.columnLabel, description.unit);
}

std::u16string PaceColumnTitle(PaceFigure figure) {
    // Both sports share one label, so the unit alone tells a run's column from a swim's.
    return ColumnTitle(kStrPace, PaceFigureDescriptionOf(figure).columnUnit);
}

std::u16string VamColumnTitle() {
    return ColumnTitle(kVamDescription.label, kVamDescription.unit);
}
