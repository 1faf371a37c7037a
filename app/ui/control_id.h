// Controls, actions and timers carry their ids (app/resource_ids.h, the planner's
// planner/ui/planner_ids.h) as their object names, so that they are found by the id alone.
#pragma once

#include <QString>

inline QString IdName(int id) {
    return QString::number(id);
}

// The widget, named by its id.
template <class Widget>
Widget* Named(Widget* widget, int id) {
    widget->setObjectName(IdName(id));
    return widget;
}
