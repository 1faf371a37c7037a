// Positions in the user's own datum and coordinate format: the stored user-defined grid and
// datums as the main window hands them out, and the two texts of a WGS 84 position converted
// into them.
#pragma once

#include <memory>
#include <string>

// The user-defined grid as five numbers, in this order.
enum CoordGridParam { kGridCentralMeridian = 0, kGridStartLat, kGridEast, kGridNorth, kGridScale };
// A user-defined datum as five numbers: semi-major axis (m), inverse flattening, and the shift
// of its centre from WGS 84's (m).
enum CoordDatumParam { kDatumA = 0, kDatumF, kDatumDx, kDatumDy, kDatumDz };

// The coordinate format code of the user-defined grid (a transverse Mercator projection).
constexpr int kCoorFormatUserGrid = 13;

// Fills grid from the stored grid and, for slot 0, 1 or 2, datum from that stored datum; slot -1
// leaves datum untouched.
void GetDefinedCoordParams(double grid[5], double datum[5], int slot);

// The stored datum slot of a datum code (228, 33, 225 give 0, 1, 2), or -1.
int DefinedDatumSlot(int datumCode);

// Converts WGS 84 positions into the texts of the datum named and the stored coordinate format,
// as FormatCoordinateText does, reading the options and making the conversion once for many
// positions.
class CoordinateTextFormatter {
  public:
    explicit CoordinateTextFormatter(const std::u16string& datumName);
    ~CoordinateTextFormatter();
    CoordinateTextFormatter(const CoordinateTextFormatter&) = delete;
    CoordinateTextFormatter& operator=(const CoordinateTextFormatter&) = delete;

    bool Format(double latitude, double longitude, std::u16string& latText,
                std::u16string& lonText) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Writes the WGS 84 position's latitude and longitude texts in the datum named and the stored
// coordinate format (Opt_GetCoorFormat): every datum of the datum table is converted through
// PROJ with its ellipsoid and shift, the three user-defined ones (slots of DefinedDatumSlot)
// with the stored numbers; the user-defined grid gives northing and easting in metres ("%.2f"),
// any other format degrees in the form of the Lat/Long option (LatLongText for degrees, minutes
// and seconds; "%f" for decimal degrees). A datum the table does not know, a stored datum or grid
// whose numbers describe none, or a position off the globe gives empty texts and false: never
// the WGS 84 values under another datum's name.
bool FormatCoordinateText(double latitude, double longitude, std::u16string& latText,
                          std::u16string& lonText, const std::u16string& datumName);
