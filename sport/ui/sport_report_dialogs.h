// The sport log's report dialogs as the program installs them: each runs modally over the
// window in front.
#pragma once

#include "sport/log/sport_db.h"

class SportReportDialogs : public SportReports_A {
  public:
    void OpenTrackReport(wivLine_C* line) override;
    void OpenRouteReport(wivLine_C* route) override;
};
