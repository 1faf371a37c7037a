// A settings file of its own for each test, the fake secret service and the system's time
// zones installed, and sqlite3 as a second program that reads and writes the file.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/settings_files.h"
#include "platform/time_zone/qt_time_zones.h"
#include "platform/utf16.h"
#include "tests/app/fake_secret_store.h"
#include "tests/support/run_tool.h"
#include "tests/support/test_files.h"

class OptionsTest : public testing::Test {
  protected:
    static constexpr const char* kOptionsKey =
        "SOFTWARE\\VANTORO-RUVE APPLICATIONS\\GPSSORVEL\\OPTIONSSETTING";

    void SetUp() override {
        platform::UseSettingsFiles(db_, "");
        platform::SetSecretStore(&secrets_);
        platform::SetTimeZoneSource(&zones_);
        setenv("TZ", "Europe/Berlin", 1);
    }
    void TearDown() override {
        platform::UseSettingsFiles("", "");
        platform::SetSecretStore(nullptr);
        platform::SetTimeZoneSource(nullptr);
        unsetenv("TZ");
    }

    std::string Sql(const std::string& statement) {
        std::string out;
        EXPECT_EQ(testsupport::RunTool({"sqlite3", db_, statement}, &out), 0) << statement;
        return out;
    }

    // The values of a key under the options key as sqlite3 reads them: name -> "type:data",
    // texts and numbers as they are, other data in hexadecimal.
    std::map<std::string, std::string> Stored(const std::string& subKey = "") {
        const std::string rows =
            Sql("SELECT v.name, v.type, CASE WHEN v.type IN (1, 4) THEN v.data ELSE hex(v.data)"
                " END FROM settings_value v JOIN settings_key k ON k.id = v.key_id"
                " WHERE k.folded = '" +
                Folded(subKey) + "';");
        std::map<std::string, std::string> values;
        size_t pos = 0;
        while (pos < rows.size()) {
            size_t end = rows.find('\n', pos);
            const std::string row = rows.substr(pos, end - pos);
            pos = end == std::string::npos ? rows.size() : end + 1;
            const size_t a = row.find('|'), b = row.find('|', a + 1);
            values[row.substr(0, a)] = row.substr(a + 1, b - a - 1) + ":" + row.substr(b + 1);
        }
        return values;
    }

    // Writes a value behind the program's back, as the planner would: type 1 a text, 4 a
    // number, 3 bytes, 7 a text list; data as an SQL literal.
    void WriteRaw(const std::string& name, int type, const std::string& data,
                  const std::string& subKey = "") {
        const std::string path = Folded(subKey);
        Sql("INSERT OR IGNORE INTO settings_key(path, folded) VALUES('" + path + "', '" + path +
            "'); INSERT OR REPLACE INTO settings_value(key_id, name, folded, type, data)"
            " SELECT id, '" +
            name + "', '" + Upper(name) + "', " + std::to_string(type) + ", " + data +
            " FROM settings_key WHERE folded = '" + path + "';");
    }
    void WriteRawText(const std::string& name, const std::string& text,
                      const std::string& subKey = "") {
        WriteRaw(name, 1, "'" + text + "'", subKey);
    }

    // UTF-16LE in hexadecimal, as bytes and text lists hold text.
    static std::string HexOfText(const std::string& utf8) {
        static const char* digits = "0123456789ABCDEF";
        std::string hex;
        for (char16_t u : platform::FromUtf8(utf8)) {
            for (unsigned byte : {unsigned(u) & 0xFF, unsigned(u) >> 8}) {
                hex += digits[byte >> 4];
                hex += digits[byte & 15];
            }
        }
        return hex;
    }

    static std::string Upper(std::string text) {
        for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return text;
    }
    static std::string Folded(const std::string& subKey) {
        return Upper(subKey.empty() ? kOptionsKey : std::string(kOptionsKey) + "\\" + subKey);
    }

    testsupport::TempFolder tmp_;
    std::string db_ = tmp_.File("settings.db");
    FakeSecretStore secrets_;
    platform::QtTimeZones zones_;
};
