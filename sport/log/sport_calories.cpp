#include "sport/log/sport_calories.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <vector>

#include "platform/utf16.h"
#include "sport/log/sport_values.h"
#include "store/values/track_profile.h"

namespace {

// No name is this long: a longer piece is garbage and skipped, so that a damaged file cannot
// take the memory.
constexpr size_t kMaxPiece = 64 * 1024;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

constexpr double kJoulesPerCalorie = 4.184;
// The share of the energy a body burns that a rider's legs turn into work.
constexpr double kMuscleEfficiency = 0.24;
// The heart-rate regression of energy (kJ a minute): a constant and the factors of the heart
// rate (beats a minute), the weight (kg) and the age (years), for men and for women.
struct HeartRateRegression {
    double constant, heartRate, weight, age;
};
constexpr HeartRateRegression kMen = {-55.0969, 0.6309, 0.1988, 0.2017};
constexpr HeartRateRegression kWomen = {-20.4022, 0.4472, -0.1263, 0.074};
// Ages beyond these are no ages: a birth date typed wrong.
constexpr double kYoungest = 0;
constexpr double kOldest = 120;

bool Positive(double value) {
    return std::isfinite(value) && value > 0;
}

}  // namespace

SportCalorieEstimate EstimateSportCalories(const SportCalorieFigures& f) {
    SportCalorieEstimate estimate;
    if (f.movingTime <= 0) return estimate;
    const double seconds = static_cast<double>(f.movingTime) / kTicksPerSecond;
    if (Positive(f.averagePower)) {
        const double kilojoules = f.averagePower * seconds / 1000;
        estimate.kcal = kilojoules / (kJoulesPerCalorie * kMuscleEfficiency);
        estimate.source = SportCalorieSource::kPower;
    } else if (Positive(f.averageHeartRate) && Positive(f.weightKg)) {
        const HeartRateRegression& r = f.female ? kWomen : kMen;
        const double age =
            std::isfinite(f.ageYears) ? std::clamp(f.ageYears, kYoungest, kOldest) : kYoungest;
        // A heart rate far below exercise gives less than nothing: none.
        const double perMinute = std::max(0.0, r.constant + r.heartRate * f.averageHeartRate +
                                                   r.weight * f.weightKg + r.age * age) /
                                 kJoulesPerCalorie;
        estimate.kcal = perMinute * seconds / 60;
        estimate.source = SportCalorieSource::kHeartRate;
    }
    if (!std::isfinite(estimate.kcal) || estimate.kcal <= 0) return {};
    return estimate;
}

std::string SportCaloriesCache::EncodeName(const std::u16string& name) {
    std::string out;
    for (char c : platform::ToUtf8(name)) {
        if (c == '%')
            out += "%25";
        else if (c == ',')
            out += "%2C";
        else if (c == ';')
            out += "%3B";
        else
            out += c;
    }
    return out;
}

std::u16string SportCaloriesCache::DecodeName(const std::string& bytes) {
    std::string raw;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size()) {
            const int high = HexDigit(bytes[i + 1]);
            const int low = HexDigit(bytes[i + 2]);
            const char c = static_cast<char>(high * 16 + low);
            if (high >= 0 && low >= 0 && (c == '%' || c == ',' || c == ';')) {
                raw += c;
                i += 2;
                continue;
            }
        }
        raw += bytes[i];
    }
    const std::u16string decoded = platform::FromUtf8(raw);
    if (decoded.find(u'\uFFFD') == std::u16string::npos ||
        raw.find("\xEF\xBF\xBD") != std::string::npos)
        return decoded;
    // Not UTF-8: one character a byte.
    std::u16string bytewise;
    for (char c : raw) bytewise += static_cast<char16_t>(static_cast<unsigned char>(c));
    return bytewise;
}

bool SportCaloriesCache::Append(const std::u16string& name, double kcal) {
    std::ofstream file(platform::ToUtf8(m_path), std::ios::binary | std::ios::app);
    if (!file) return false;
    const std::u16string value = SportFormatReal(kcal);
    file << EncodeName(name) << ',' << std::string(value.begin(), value.end()) << ';';
    file.close();
    return !file.fail();
}

std::map<std::u16string, double> SportCaloriesCache::Find(
    const std::set<std::u16string>& names) const {
    std::map<std::u16string, double> found;
    if (names.empty()) return found;
    std::ifstream file(platform::ToUtf8(m_path), std::ios::binary);
    if (!file) return found;
    // The names as UTF-8, so that a plain name in the file is looked up as it is written.
    std::map<std::string, std::u16string, std::less<>> wanted;
    for (const std::u16string& name : names) wanted.emplace(platform::ToUtf8(name), name);
    std::string piece;
    bool overlong = false;
    // One entry: the name up to its first comma and the whole number after it.
    auto take = [&]() {
        const size_t comma = piece.find(',');
        if (overlong || comma == std::string::npos) return;
        const std::string_view raw(piece.data(), comma);
        const bool plain = std::all_of(raw.begin(), raw.end(), [](char c) {
            return c != '%' && static_cast<unsigned char>(c) < 0x80;
        });
        const auto name =
            plain ? wanted.find(raw) : wanted.find(platform::ToUtf8(DecodeName(std::string(raw))));
        if (name == wanted.end() || found.count(name->second)) return;
        std::u16string rest;
        for (size_t i = comma + 1; i < piece.size() && i < comma + 32; ++i)
            rest += static_cast<char16_t>(static_cast<unsigned char>(piece[i]));
        found[name->second] = SportParseInt(rest);
    };
    std::vector<char> buffer(64 * 1024);
    while (file && found.size() < names.size()) {
        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = file.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            const char c = buffer[static_cast<size_t>(i)];
            // The entries are on the first line; an empty entry ends them.
            if (c == '\n' || c == '\r') return found;
            if (c == ';') {
                if (piece.empty() && !overlong) return found;
                take();
                piece.clear();
                overlong = false;
            } else if (piece.size() < kMaxPiece) {
                piece += c;
            } else {
                overlong = true;
            }
        }
    }
    if (!piece.empty()) take();
    return found;
}
