// Model detection: who the device is, and how it wants to be greeted.
#include <cstring>

#include "logger/link/logger_family.h"
#include "logger/link/logger_link.h"

namespace {

constexpr int kNewModelVersion = 200;
const char kQuorinPartNumber[] = "58302-04";

bool BeginsWith(const quvoAStr_C& text, const char* prefix) {
    return std::strncmp(text.GetBuffer(), prefix, std::strlen(prefix)) == 0;
}

}  // namespace

// Type 1 is the starting assumption and stays when the model query fails or its answer matches no
// prefix. The type is set before the greeting, so it remains set even when false is returned.
bool LoggerLink::DetectModel() {
    m_modelType = 1;
    m_subModel = 0;
    quvoAStr_C id;
    if (QueryModel(id) == 0) {
        quvoAStr_C answer;
        if (BeginsWith(id, "TQ610")) {
            m_modelType = 2;
            // Version 199 stays type 2 and 200 becomes 7; without a version answer it stays 2.
            if (QueryModelVersion(answer) == 0 && answer.ToInt() >= kNewModelVersion)
                m_modelType = 7;
        } else if (BeginsWith(id, "TQ720") || BeginsWith(id, "LV83Daze") ||
                   BeginsWith(id, "LV83Dual")) {
            // Kept in a flag because the version query below reuses answer.
            const bool quorin =
                QueryPartNumber(answer) == 0 && BeginsWith(answer, kQuorinPartNumber);
            // Stands if the version query fails, whatever the part number said.
            m_modelType = 5;
            if (BeginsWith(id, "LV83Daze")) m_subModel = 13;
            if (BeginsWith(id, "LV83Dual")) m_subModel = 15;
            if (QueryModelVersion(answer) == 0) {
                if (answer.ToInt() >= kNewModelVersion)
                    m_modelType = quorin ? 10 : 6;
                else
                    m_modelType = quorin ? 9 : 5;
            }
        } else if (BeginsWith(id, "LV40C")) {
            m_modelType = 3;
        } else if (BeginsWith(id, "LV55E")) {
            m_modelType = 4;
        } else if (BeginsWith(id, "BNX70Daze")) {
            // Must be tested before the shorter "BNX70", which would match this model too.
            m_modelType = 5;
            m_subModel = 14;
        } else if (BeginsWith(id, "BNX70")) {
            m_modelType = 12;
        } else if (BeginsWith(id, "TQ580")) {
            m_modelType = QueryModelVariant(answer) == 0 && BeginsWith(answer, "TQ580VX") ? 11 : 8;
        }
    }
    // The row is used directly below, so a new type number needs its own LoggerFamily row.
    const LoggerFamily* family = LoggerFamily::Get(m_modelType);
    if ((m_modelType == 1 ? SendHelloTavik() : SendHello()) != 0) return false;
    if (family->pauseAfterHelloMs > 0) m_clock.Pause(family->pauseAfterHelloMs);
    // The speed changes only after the greeting was answered at the current one.
    if (family->sportGroup) return SetBaudRate(LoggerFamily::SportBaudRate(m_subModel)) == 0;
    return true;
}
