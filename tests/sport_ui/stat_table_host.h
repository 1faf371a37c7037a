// A small host window holding the statistics table over a sport store of twelve daily rides in
// March 2009 with power, the English strings loaded and the prompts answered by the test.
#pragma once

#include <stdlib.h>

#include <QItemSelectionModel>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/localized_strings.h"
#include "app/program_resources.h"
#include "sport/ui/sport_stat_table_wnd.h"
#include "tests/app_ui/scripted_prompts.h"
#include "tests/sport/stat_fixture.h"
#include "tests/support/qt_app.h"

namespace sporttest {

// The table's twenty-two captions in their order: eight export captions, the label column's,
// thirteen.
const std::vector<std::u16string> kCaptions = {
    u"Distance",           u"Total Time",           u"Moving Time",
    u"Average Speed",      u"Average Moving Speed", u"Max Speed",
    u"Total Calories",     u"Total Ascent",         u"Date",
    u"Average Heart Rate", u"Maximum Heart Rate",   u"Average Intensity",
    u"Maximum Intensity",  u"Average Cadence",      u"Maximun Cadence",
    u"Average Power",      u"Maximum Power",        u"Weighted Power",
    u"Power Intensity",    u"Training Load",        u"Work",
    u"Heart-Rate Load"};

class StatTableWndTest : public StatStoreTest {
  protected:
    void SetUp() override {
        testsupport::QtApp();
        SetProgramResourceFolder(std::string(std::getenv("GTS_SOURCE_DIR")) + "/resources/");
        ReloadStringTables();
        store = OpenStore();
        CSportUser* ann = store->CreateUser(u"Ann", true);
        StatValues v;
        for (int day = 1; day <= 12; ++day) {
            v.km = day;
            v.maxSpeed = 20 + day;
            v.seconds = 600 * day;
            // Against a threshold power of 250 W; the load grows by the day.
            SetEffort(store.get(),
                      Add(ann, U("Ride " + std::to_string(day)), At({2009, 3, day}, 9), v),
                      {150, 400, 160, 0.64, 10.0 * day, 540, 0});
        }
        store = Reload(std::move(store));
        host = std::make_unique<QWidget>();
        host->resize(900, 400);
        table = new CSportStatTableWnd(host.get(), store.get());
        (new QVBoxLayout(host.get()))->addWidget(table);
        table->SetTexts(kCaptions);
        host->show();
    }

    void TearDown() override {
        SetProgramResourceFolder("");
        ReloadStringTables();
    }

    QString Cell(int row, int column) const {
        return table->model()->index(row, column).data().toString();
    }
    void SelectRows(std::initializer_list<int> rows) {
        for (int row : rows) {
            table->selectionModel()->select(
                table->model()->index(row, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    static bool* Flags(std::initializer_list<int> fields) {
        static bool flags[kSportExportFieldCount];
        std::fill(std::begin(flags), std::end(flags), false);
        for (int k : fields) flags[k] = true;
        return flags;
    }

    std::unique_ptr<CSportDB> store;
    std::unique_ptr<QWidget> host;
    CSportStatTableWnd* table = nullptr;
    ScriptedPrompts prompts;
};

}  // namespace sporttest
