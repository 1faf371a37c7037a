// Runs a long plan operation (an import or export of a file) on a thread of its own while the
// planner's window waits: after a moment the progress dialog shows, its bar following the
// operation and its Cancel button asking it to stop (greyed once the operation can no longer
// stop). The window stays painted meanwhile; the dialog keeps the user's hands off the plans,
// which the operation owns until it ends (PlanJobRunning).
#pragma once

#include <QString>
#include <functional>

class PlanJobState;
class QWidget;

// Returns once work has returned. cancelText is the Cancel button's text. The owner's window
// is not painted anew meanwhile: its panes draw from the plans.
void RunPlanJob(QWidget* owner, const QString& title, const QString& text,
                const QString& cancelText, const std::function<void(PlanJobState&)>& work);

// Runs what a page asked at once, or, while a plan operation runs, once it has ended (in the
// order asked), as long as context lives.
void RunWhenNoPlanJob(QObject* context, std::function<void()> run);
