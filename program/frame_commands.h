// The main window's own menu and tool-bar commands: photos and media, exports, tracks, the
// project archive commands, the view tabs, the planner, the bar toggles, the display time zone,
// and the items kept for their place in the menus that do nothing. Each handler opens the dialog
// concerned or calls a named command, which records itself.
#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class CMainFrame;

// Plugs the handlers and their enable rules into the frame, and connects its time-zone box and
// daylight-saving box.
void AddMainFrameCommands(CMainFrame& frame);

// The handler under every id, enabled while the rule holds (always, without a rule).
void AddFrameCommand(CMainFrame& frame, std::initializer_list<int> ids,
                     std::function<void()> handler, std::function<bool()> enabled);
// A project is open and holds photos or media.
bool ProjectHasPhotos();

// The planner program the command starts: the installation's stored path of it, else the
// program of the same name in the folder beside the tracker's own.
QString PlannerProgramPath(int commandId);
