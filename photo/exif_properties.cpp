/*
 * Pulls shot time, position and camera values out of a JPEG's EXIF block with libexif. The entry
 * point at the end resets the result, fetches the raw block, lets the library parse it, then
 * passes a Block wrapper to the position and camera readers. Lookups check format, count and size
 * before a value is decoded, so an entry that is missing or has another shape leaves its field at
 * the default. The wrapper borrows the parsed data, which must outlive it.
 */
#include "photo/exif_properties.h"

#include <libexif/exif-data.h>

#include <memory>
#include <string_view>

#include "photo/camera_values.h"
#include "photo/exif_date_time.h"
#include "photo/jpeg_exif_block.h"

namespace {

struct ExifDataDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

class Block {
  public:
    // The byte order is read once here, so the wrapper must be built after the data is loaded.
    explicit Block(ExifData* data) : m_data(data), m_order(exif_data_get_byte_order(data)) {}

    // An entry of the main image (its first IFD and its EXIF IFD) with exactly that format and
    // at least that many values.
    const ExifEntry* Main(ExifTag tag, ExifFormat format, unsigned long count = 1) const {
        // The first IFD is asked first, so its entry wins when both hold a fitting one.
        for (ExifIfd ifd : {EXIF_IFD_0, EXIF_IFD_EXIF}) {
            if (const ExifEntry* e = Typed(ifd, tag, format, count)) return e;
        }
        return nullptr;
    }
    const ExifEntry* Gps(ExifTag tag, ExifFormat format, unsigned long count = 1) const {
        return Typed(EXIF_IFD_GPS, tag, format, count);
    }

    std::string_view Text(const ExifEntry* e) const {
        // The view points into the entry's own bytes. Without a NUL, find gives npos and the whole
        // entry is taken.
        std::string_view text(reinterpret_cast<const char*>(e->data), e->size);
        return text.substr(0, text.find('\0'));
    }
    int32_t Short(const ExifEntry* e) const { return exif_get_short(e->data, m_order); }
    // numerator / denominator of the i-th value; false for a zero denominator.
    bool Rational(const ExifEntry* e, int i, double* value) const {
        // A rational takes 8 bytes, so i = 2 reads bytes 16 to 23; the lookup must have asked for
        // more than i values.
        const ExifRational r = exif_get_rational(e->data + 8 * i, m_order);
        if (r.denominator == 0) return false;
        *value = static_cast<double>(r.numerator) / r.denominator;
        return true;
    }
    bool SRational(const ExifEntry* e, double* value) const {
        const ExifSRational r = exif_get_srational(e->data, m_order);
        if (r.denominator == 0) return false;
        *value = static_cast<double>(r.numerator) / r.denominator;
        return true;
    }

  private:
    const ExifEntry* Typed(ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned long count) const {
        const ExifEntry* e = exif_content_get_entry(m_data->ifd[ifd], tag);
        if (!e || e->format != format || e->components < count || !e->data) return nullptr;
        // The component count alone does not prove that the bytes are there: three rationals need
        // 24.
        if (e->size < count * exif_format_get_size(format)) return nullptr;
        return e;
    }

    ExifData* m_data;
    ExifByteOrder m_order;
};

std::u16string Widened(std::string_view text) {
    std::u16string wide;
    // Without the cast, a signed char holding 0xE9 would widen to 0xFFE9 instead of 0x00E9.
    for (char c : text) wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

// Degrees, minutes and seconds; false when a denominator is 0.
bool Coordinate(const Block& block, ExifTag tag, double* value) {
    const ExifEntry* e = block.Gps(tag, EXIF_FORMAT_RATIONAL, 3);
    if (!e) return true;  // a missing coordinate counts 0
    // 48, 30 and 36 give 48 + 0.5 + 0.01 = 48.51.
    double d = 0, m = 0, s = 0;
    if (!block.Rational(e, 0, &d) || !block.Rational(e, 1, &m) || !block.Rational(e, 2, &s)) {
        return false;
    }
    *value = d + m / 60 + s / 3600;
    return true;
}

bool FirstChar(const Block& block, ExifTag tag, char c) {
    const ExifEntry* e = block.Gps(tag, EXIF_FORMAT_ASCII);
    return e && !block.Text(e).empty() && block.Text(e)[0] == c;
}

void ReadPosition(const Block& block, ExifProperties* v) {
    // The latitude reference alone decides whether a position is read. The casts are needed
    // because libexif defines the GPS tags as plain numbers outside the ExifTag enum.
    if (!block.Gps(static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF), EXIF_FORMAT_ASCII)) return;
    v->hasPosition = true;
    if (!Coordinate(block, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE), &v->latitude) ||
        !Coordinate(block, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE), &v->longitude)) {
        v->hasPosition = false;
        v->badPosition = true;
        // The latitude may already be stored when the longitude fails, so both go back to 0.
        v->latitude = v->longitude = 0;
        return;
    }
    // The rationals are unsigned, so the hemisphere supplies the sign: 33.5 with 'S' becomes
    // -33.5.
    if (FirstChar(block, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF), 'S')) {
        v->latitude = -v->latitude;
    }
    if (FirstChar(block, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF), 'W')) {
        v->longitude = -v->longitude;
    }
}

void ReadCamera(const Block& block, ExifProperties* v) {
    if (const ExifEntry* e = block.Main(EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT)) {
        v->orientation = block.Short(e);
    }
    if (const ExifEntry* e = block.Main(EXIF_TAG_MAKE, EXIF_FORMAT_ASCII)) {
        v->make = Widened(block.Text(e));
    }
    if (const ExifEntry* e = block.Main(EXIF_TAG_MODEL, EXIF_FORMAT_ASCII)) {
        v->model = Widened(block.Text(e));
    }
    if (const ExifEntry* e = block.Main(EXIF_TAG_FLASH, EXIF_FORMAT_SHORT)) {
        // Only the two lowest bits count: 16 gives false, 25 (binary 11001) gives true.
        v->flashFired = (block.Short(e) & 3) != 0;
    }
    // Shared by the reads below; each uses it only after its own call succeeded, so no earlier
    // number slips in.
    double value = 0;
    if (const ExifEntry* e = block.Main(EXIF_TAG_FOCAL_LENGTH, EXIF_FORMAT_RATIONAL)) {
        if (block.Rational(e, 0, &value)) v->focalLength = value;
    }
    if (const ExifEntry* e = block.Main(EXIF_TAG_EXPOSURE_TIME, EXIF_FORMAT_RATIONAL)) {
        int32_t exposure = 0;
        if (block.Rational(e, 0, &value) && ExposureFromSeconds(value, &exposure)) {
            v->exposure = exposure;
        }
    }
    if (const ExifEntry* e = block.Main(EXIF_TAG_FNUMBER, EXIF_FORMAT_RATIONAL)) {
        if (block.Rational(e, 0, &value)) v->fNumber = value;
    }
    if (const ExifEntry* e = block.Main(EXIF_TAG_ISO_SPEED_RATINGS, EXIF_FORMAT_SHORT)) {
        v->iso = block.Short(e);
    }
    if (const ExifEntry* e = block.Main(EXIF_TAG_EXPOSURE_BIAS_VALUE, EXIF_FORMAT_SRATIONAL)) {
        if (block.SRational(e, &value)) v->exposureBias = value;
    }
}

}  // namespace

bool ReadExifProperties(const std::string& path, ExifProperties* values) {
    *values = ExifProperties();
    std::string bytes;
    if (!ReadJpegExifBlock(path, &bytes)) return false;
    std::unique_ptr<ExifData, ExifDataDeleter> data(exif_data_new());
    if (!data) return false;
    // Read the block as it is: following the standard would make the library add the entries
    // it finds missing, a date among them.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // Options act while the block is parsed, so they must be cleared before loading; this one
    // would drop unknown tags.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<unsigned int>(bytes.size()));
    const Block block(data.get());
    const ExifEntry* date = block.Main(EXIF_TAG_DATE_TIME_ORIGINAL, EXIF_FORMAT_ASCII);
    // The fallback depends on the entry, not its date: an original text that does not parse still
    // rules out the digitized one.
    if (!date) date = block.Main(EXIF_TAG_DATE_TIME_DIGITIZED, EXIF_FORMAT_ASCII);
    if (date) values->shotTime = ParseExifDateTime(block.Text(date));
    ReadPosition(block, values);
    ReadCamera(block, values);
    return true;
}
