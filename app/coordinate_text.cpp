/*
 * Turns WGS 84 positions into two texts in a chosen datum, as degrees or as metres on the user's
 * grid. The constructor reads the options, resolves the datum and settles on one of three modes;
 * Format then only checks the position and follows that mode. Where a conversion is needed, the
 * datum and grid numbers become a PROJ definition string, from which one transform is built and
 * kept. A formatter therefore does not notice options that change after it was made.
 */
#include "app/coordinate_text.h"

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/options_store.h"
#include "store/values/coord_value.h"
#include "store/values/datum_table.h"
#include "store/values/lat_long_text.h"

namespace {

// The index in this array is the slot, so its order must match the order in which
// Opt_GetDefinedCoorDatum fills the stored datums.
constexpr int kDatumSlotCodes[3] = {kDatumUserDefined, 33, 225};

// Widens each char on its own, so the format may yield ASCII only; "%.2f" with 1234.5 gives
// "1234.50". Output beyond 63 characters is cut off.
std::u16string Text(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

// A number as PROJ reads it: the C locale's point, enough digits to give it back.
std::string Number(double value) {
    char buffer[64];
    // Twelve significant digits keep 298.257223563 whole and write 6378137 without a decimal
    // point.
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    return buffer;
}

bool Finite(const double* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

struct ContextDeleter {
    void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};
struct PjDeleter {
    void operator()(PJ* pj) const { proj_destroy(pj); }
};

// The PROJ definition of the position's target: geographic or the grid, on the datum's
// ellipsoid with its shift. Empty when the numbers describe none.
std::string TargetDefinition(const double* grid, const wivDatumParams& datum) {
    std::string definition;
    if (grid) {
        // Finite has to come first: a NaN makes both comparisons false and would otherwise pass as
        // a valid grid.
        if (!Finite(grid, 5) || grid[kGridScale] <= 0 || std::fabs(grid[kGridStartLat]) > 90)
            return {};
        definition = "+proj=tmerc +lat_0=" + Number(grid[kGridStartLat]) +
                     " +lon_0=" + Number(grid[kGridCentralMeridian]) +
                     " +k=" + Number(grid[kGridScale]) + " +x_0=" + Number(grid[kGridEast]) +
                     " +y_0=" + Number(grid[kGridNorth]);
    } else {
        definition = "+proj=longlat";
    }
    // An inverse flattening of 0 is a sphere.
    if (!std::isfinite(datum.a) || !std::isfinite(datum.rf) || !Finite(datum.towgs84, 7) ||
        datum.a <= 0 || datum.rf < 0 || (datum.rf > 0 && datum.rf < 1))
        return {};
    definition += " +a=" + Number(datum.a);
    // A sphere is written by two equal axes instead of a flattening: a = 6371000 with rf = 0 gives
    // "+a=6371000 +b=6371000".
    definition += datum.rf > 0 ? " +rf=" + Number(datum.rf) : " +b=" + Number(datum.a);
    // PROJ reads the seven numbers by position: three shifts, three rotations, then the scale
    // difference.
    definition += " +towgs84=" + Number(datum.towgs84[0]);
    for (int i = 1; i < 7; ++i) definition += "," + Number(datum.towgs84[i]);
    // With +type=crs PROJ takes the string as a coordinate system, which proj_create_crs_to_crs
    // needs, and not as a bare operation.
    return definition + " +no_defs +type=crs";
}

// The datum of a code: a stored one of the user's for its slot, else the table's.
bool DatumOfCode(int code, wivDatumParams* params) {
    const int slot = DefinedDatumSlot(code);
    if (slot < 0) return GetDatumParams(code, params);
    double grid[5] = {};
    double datum[5] = {};
    GetDefinedCoordParams(grid, datum, slot);
    // A stored datum has only the three shifts; the other four towgs84 numbers stay as the
    // caller's record holds them.
    params->a = datum[kDatumA];
    params->rf = datum[kDatumF];
    params->towgs84[0] = datum[kDatumDx];
    params->towgs84[1] = datum[kDatumDy];
    params->towgs84[2] = datum[kDatumDz];
    return true;
}

}  // namespace

void GetDefinedCoordParams(double grid[5], double datum[5], int slot) {
    Opt_GetDefinedCoorFormat(grid[kGridCentralMeridian], grid[kGridStartLat], grid[kGridEast],
                             grid[kGridNorth], grid[kGridScale]);
    // Tested only after the grid has been read, so that a caller can pass -1 to get the grid
    // alone.
    if (slot < 0 || slot > 2) return;
    CProjectMgr::CoorDatumData datums[3];
    Opt_GetDefinedCoorDatum(datums);
    const CProjectMgr::CoorDatumData& d = datums[slot];
    datum[kDatumA] = d.A;
    datum[kDatumF] = d.F;
    datum[kDatumDx] = d.Dx;
    datum[kDatumDy] = d.Dy;
    datum[kDatumDz] = d.Dz;
}

int DefinedDatumSlot(int datumCode) {
    for (int slot = 0; slot < 3; ++slot) {
        if (kDatumSlotCodes[slot] == datumCode) return slot;
    }
    return -1;
}

struct CoordinateTextFormatter::Impl {
    enum class Mode { kWgs84Degrees, kFailed, kConverted };
    // Starts as failed, so each early return of the constructor leaves a formatter that refuses
    // positions.
    Mode mode = Mode::kFailed;
    bool grid = false;
    int latLongUnit = 0;
    // Declared before the transform, so that it is destroyed after it: a PJ must not outlive its
    // context.
    std::unique_ptr<PJ_CONTEXT, ContextDeleter> context;
    std::unique_ptr<PJ, PjDeleter> transform;

    // The transform from WGS 84 into the target (axes as longitude, latitude or east, north).
    bool Build(const std::string& target) {
        // A context of its own keeps the network and log settings below away from other uses of
        // PROJ in the process.
        context.reset(proj_context_create());
        if (!context) return false;
        // Only the definitions given: no grid files, no network.
        proj_context_set_enable_network(context.get(), 0);
        proj_log_level(context.get(), PJ_LOG_NONE);
        std::unique_ptr<PJ, PjDeleter> raw(
            proj_create_crs_to_crs(context.get(), "+proj=longlat +datum=WGS84 +no_defs +type=crs",
                                   target.c_str(), nullptr));
        if (!raw) return false;
        // Fixes the axis order to longitude before latitude and east before north, which Format
        // relies on. The result is a new object, so raw may be freed on return.
        transform.reset(proj_normalize_for_visualization(context.get(), raw.get()));
        return transform != nullptr;
    }

    // Degrees in the Lat/Long option's form: degrees, minutes and seconds, or decimal degrees.
    void Degrees(double latitude, double longitude, std::u16string& latText,
                 std::u16string& lonText) const {
        if (latLongUnit == 0) {
            latText = LatLongText(latitude, CCoordValue::kLatitude, latLongUnit);
            lonText = LatLongText(longitude, CCoordValue::kLongitude, latLongUnit);
        } else {
            latText = Text("%f", latitude);
            lonText = Text("%f", longitude);
        }
    }
};

CoordinateTextFormatter::CoordinateTextFormatter(const std::u16string& datumName)
    : m_impl(std::make_unique<Impl>()) {
    int32_t format = 0;
    std::u16string unusedDatum;
    Opt_GetCoorFormat(format, unusedDatum);
    m_impl->grid = format == kCoorFormatUserGrid;
    m_impl->latLongUnit = Opt_GetLatLongUnit();
    const int code = FindDatumIndex(datumName);
    wivDatumParams datum;
    if (code < 0 || !DatumOfCode(code, &datum)) return;
    // WGS 84 degrees need no transform. With the user's grid even WGS 84 positions still have to
    // be projected.
    if (code == kDatumWgs1984 && !m_impl->grid) {
        m_impl->mode = Impl::Mode::kWgs84Degrees;
        return;
    }
    double grid[5] = {};
    double unused[5] = {};
    GetDefinedCoordParams(grid, unused, -1);
    const std::string target = TargetDefinition(m_impl->grid ? grid : nullptr, datum);
    // An empty target or a transform that PROJ cannot make leaves the mode at failed.
    if (!target.empty() && m_impl->Build(target)) m_impl->mode = Impl::Mode::kConverted;
}

// Defined here because unique_ptr can delete an Impl only where its type is complete.
CoordinateTextFormatter::~CoordinateTextFormatter() = default;

bool CoordinateTextFormatter::Format(double latitude, double longitude, std::u16string& latText,
                                     std::u16string& lonText) const {
    // Cleared before the checks, so that a false return leaves no text from an earlier position.
    latText.clear();
    lonText.clear();
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 ||
        std::fabs(longitude) > 180 || m_impl->mode == Impl::Mode::kFailed)
        return false;
    if (m_impl->mode == Impl::Mode::kWgs84Degrees) {
        m_impl->Degrees(latitude, longitude, latText, lonText);
        return true;
    }
    // PROJ takes x first, so longitude comes before latitude; height and time are passed as 0.
    const PJ_COORD out =
        proj_trans(m_impl->transform.get(), PJ_FWD, proj_coord(longitude, latitude, 0, 0));
    if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y) || out.xy.x == HUGE_VAL) return false;
    if (m_impl->grid) {
        // On the grid the latitude text carries the northing (y) and the longitude text the
        // easting (x).
        latText = Text("%.2f", out.xy.y);
        lonText = Text("%.2f", out.xy.x);
    } else {
        m_impl->Degrees(out.xy.y, out.xy.x, latText, lonText);
    }
    return true;
}

// Reads the options and builds the transform anew on each call; a loop over many positions should
// keep one formatter instead.
bool FormatCoordinateText(double latitude, double longitude, std::u16string& latText,
                          std::u16string& lonText, const std::u16string& datumName) {
    return CoordinateTextFormatter(datumName).Format(latitude, longitude, latText, lonText);
}
