// Controls, actions and timers carry their ids (app/resource_ids.h, the planner's
// planner/ui/planner_ids.h) as their object names, so that they are found by the id alone.
#pragma once

#include <QString>
#include <cstdint>

inline QString IdName(int id) {
    return QString::number(id);
}
// A text's id (an unsigned one) names no control: texts and controls are numbered apart, and a
// text may share its number with a control of the window that shows it.
QString IdName(uint32_t textId) = delete;

// The widget, named by its id.
template <class Widget>
Widget* Named(Widget* widget, int id) {
    widget->setObjectName(IdName(id));
    return widget;
}
template <class Widget>
Widget* Named(Widget* widget, uint32_t textId) = delete;
