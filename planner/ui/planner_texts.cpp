#include "planner/ui/planner_texts.h"

#include "app/ui/ui_prompts.h"
#include "base/x_message_box_params.h"

int DeviceNameLimitExceeded(const QString& name) {
    int limit = 14;
    for (const QChar c : name) {
        if (c.unicode() >= 128) {
            limit = 7;
            break;
        }
    }
    return name.size() > limit ? limit : 0;
}

void WarnDeviceNameLength(QWidget* owner, const QString& name) {
    const int limit = DeviceNameLimitExceeded(name);
    if (limit == 0) return;
    QString text = QString::fromLatin1(plannertext::kNameTruncated);
    // The number goes in first, so that a name holding "%d" is shown as typed.
    text.replace(QLatin1String("%d"), QString::number(limit)).replace(QLatin1String("%s"), name);
    Prompts().Message(owner, text, kXmbOk | kXmbIconExclamation);
}
